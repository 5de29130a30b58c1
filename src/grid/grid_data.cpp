// Attaching a data source, and reading and storing the values of cells through it.
#include <algorithm>
#include <utility>

#include "framework/com/variant.h"
#include "framework/ui/message_box.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/cell_data_map.h"
#include "model/sheet.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// Gives each sheet its own settings record, filled from the grid's template. InitCellTypes takes
// no sheet argument, so the override makes each sheet the current one while its cell types are set
// up.
void StartSheetsFromTemplate(CQVGrid& grid) {
  for (int sheet = 0; sheet < grid.GetSheetCount(); ++sheet) {
    if (grid.GetGridSettings(sheet) == nullptr) {
      grid.SetGridSettings(std::make_unique<CQVGridSettings>(), sheet);
    }
    // The record is looked up again after the store, so a sheet that still has none is passed
    // over.
    if (CQVGridSettings* record = grid.GetGridSettings(sheet)) record->Copy(grid.Template());
    const CurrentSheetOverride onSheet(grid, sheet);
    grid.InitCellTypes();
  }
}

}  // namespace

// Takes one of three ways. A source that is attached already or loaded brings its own settings,
// which are restored from sheet 0. A fresh one reads the settings file if there is a path, and
// otherwise starts from the template. Null only detaches what was there.
void CQVGrid::AttachDataSource(CQVDataSource* source) {
  const auto keepAlive = KeepAlive();
  const auto onShownSheet = CurrentSheetOverride::Suspend(*this);
  cellCache_.Clear();  // Text still being typed must not reach another source or sheet.
  // Attaching the same source again must not detach it first: DetachDataSource destroys
  // defaultDataSource_, which may be this very source.
  const bool attachedAlready = source == dataSource_;
  if (!attachedAlready) DetachDataSource();
  if (source == nullptr) return;

  dataSource_ = source;
  source->SetGridWindow(Hwnd());
  shownSheet_ = 0;
  parkedSheets_.clear();
  MarkCacheForRebuild();
  if (attachedAlready || source->IsLoaded()) {
    RestoreGridSettings(GetGridSettings(0));
    if (!attachedAlready) TakeAutoSizeFlags(GetGridSettings(0));
  } else {
    source->SetGridSettings(template_);
    if (const std::string path = settingsFileDir_ + settingsFileName_; !path.empty()) {
      source->LoadGridSettings(path);
      ReloadSheet();
      TakeAutoSizeFlags(GetGridSettings(ShownSheet()));
    } else {
      StartSheetsFromTemplate(*this);
    }
  }
  RefreshValidStringObjects();
  // Reads the member again instead of `source`, which covers a source that was detached during the
  // loading above.
  if (dataSource_ != nullptr) SetShowTabs(dataSource_->ShowTabs(), false);
  SetAddRowState(false, AddRowPhase::Start);
}

// Drops the link to the source along with the state that described its sheets: the row order, the
// parked sheets, the add row and the cell error. Does nothing when no source is attached.
void CQVGrid::DetachDataSource() {
  if (dataSource_ == nullptr) return;
  // A grid that only copied another one's state leaves that one's link alone.
  if (dataSource_->GridWindow() == Hwnd()) dataSource_->SetGridWindow(nullptr);
  dataSource_ = nullptr;
  lineSizes_.rows.FollowOrder(nullptr, 0);
  // Comes after dataSource_ is cleared, so that pointer never refers to a destroyed default
  // source.
  defaultDataSource_.reset();
  shownSheet_ = 0;
  parkedSheets_.clear();
  addRow_ = {};
  cellError_ = {};
  MarkCacheForRebuild();
}

void CQVGrid::CreateDefaultDataSource() {
  // Has to come before the new map is made. AttachDataSource detaches too, and with an old source
  // still attached that would reset defaultDataSource_ and destroy the new map. With dataSource_
  // null, the second detach returns at once.
  DetachDataSource();
  defaultDataSource_ = std::make_unique<CCellDataMap>();
  AttachDataSource(defaultDataSource_.get());
}

bool CQVGrid::IsDesignMode() const { return dataSource_ != nullptr && dataSource_->IsDesignMode(); }

void CQVGrid::SetDesignMode(bool design) {
  if (dataSource_ != nullptr) dataSource_->SetDesignMode(design);
}

// The flag is held both here and in the source. AttachDataSource passes the source's own value
// back in without a redraw, so the two agree from the start.
void CQVGrid::SetShowTabs(bool show, bool redraw) {
  if (dataSource_ != nullptr) dataSource_->SetShowTabs(show);
  showTabs_ = show;
  if (redraw) RecalcAndRedraw();
}

// Like the getters below, this reads from CurrentSheet() and gives an empty or zero value when no
// source is attached.
std::string CQVGrid::FetchCellText(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellText(row, column, CurrentSheet())
                                : std::string();
}

std::string CQVGrid::GetCellTextForDisplay(int row, int column) {
  return FetchCellText(row, column);
}

std::string CQVGrid::GetDefaultCellText(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetBoundCellText(row, column, CurrentSheet())
                                : std::string();
}

int CQVGrid::GetCellInt(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellInt(row, column, CurrentSheet()) : 0;
}

double CQVGrid::GetCellDouble(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellDouble(row, column, CurrentSheet()) : 0;
}

Variant CQVGrid::GetCellValue(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellValue(row, column, CurrentSheet())
                                : Variant();
}

std::shared_ptr<ArchiveObject> CQVGrid::GetCellExtraData(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellObject(row, column, CurrentSheet()) : nullptr;
}

CQVDateTime CQVGrid::GetCellDateTime(int row, int column) {
  return dataSource_ != nullptr ? dataSource_->GetCellDateTime(row, column, CurrentSheet())
                                : CQVDateTime{};
}

// Marks the cell that the error names, which need not be the one just stored. The result points
// into the source's own error record, so it must not be kept past the next change to that record.
// Unlike TellStoreRefusal, this neither counts the refusal nor shows a message.
const DataError* CQVGrid::NoteStoreError() {
  if (dataSource_ == nullptr || !dataSource_->GetLastDataError()) return nullptr;
  const DataError& error = *dataSource_->GetLastDataError();
  MarkCellInvalid(error.cell.row, error.cell.column);
  return &error;
}

// A hook: its caller keeps the grid alive, which spares every store an allocation.
void CQVGrid::StoreCellText(int row, int column, const std::string& text) {
  if (dataSource_ == nullptr) return;
  dataSource_->SetCellText(row, column, text, CurrentSheet());
  TellStoreRefusal({row, column});
}

// StoreCellText returns nothing, and during a batch the error is cleared before it comes back, so
// the outcome is read from the refusal counter: 4 before and 5 after means refused.
bool CQVGrid::StoreCellTextKept(int row, int column, const std::string& text) {
  if (dataSource_ == nullptr) return false;
  const std::uint64_t before = storesRefused_;
  // An error left by an earlier store would otherwise be counted against this one.
  dataSource_->ClearLastDataError();
  StoreCellText(row, column, text);
  return storesRefused_ == before;
}

// Counts the refusal first, whichever way it is told, because StoreCellTextKept depends on the
// count. During a batch it is collected for EndStoreBatch; otherwise it is shown at once.
void CQVGrid::TellStoreRefusal(CellPos cell) {
  if (dataSource_ == nullptr) return;
  const std::optional<DataError>& error = dataSource_->GetLastDataError();
  if (!error) return;
  ++storesRefused_;
  const auto [row, column] = cell;
  if (refusals_) {
    // One that the user has been shown already is not told again.
    if (!error->reported) refusals_->push_back({{row, column}, error->message});
    // The next store of the batch would otherwise find this error and be taken for refused as
    // well.
    dataSource_->ClearLastDataError();
    return;
  }
  // Only an editor can take the text back to be corrected. Without one the cell keeps what it
  // had, and the current cell stays free to move.
  const auto edited = GetActiveEditCell();
  if (edited && edited->IsEditing() && edited->Anchor() == CellPos{row, column}) {
    MarkCellInvalid(error->cell.row, error->cell.column);
  }
  // `error` refers to the source's own record, which may change while the box is open, so the
  // message is copied first.
  if (!error->reported) ShowMessage(Hwnd(), std::string(error->message));
}

// Batches nest. Only the outermost one starts the list of refusals, while each level holds its own
// sheet, so every call needs its EndStoreBatch.
void CQVGrid::BeginStoreBatch(int sheet) {
  if (storeBatchDepth_++ == 0) refusals_.emplace();
  batchSheets_.emplace_back(*this, sheet);
  if (dataSource_ != nullptr) dataSource_->HoldMessages(true);
}

// True once the sheet held by the innermost batch has no index any more, as when the host removes
// it midway.
bool CQVGrid::IsStoreBatchOrphaned() const {
  return !batchSheets_.empty() && !batchSheets_.back().Index();
}

void CQVGrid::EndStoreBatch(bool tell) {
  if (!batchSheets_.empty()) batchSheets_.pop_back();
  // The depth is tested before it is lowered, so a call without an open batch stops at 0. Inner
  // batches leave the refusals for the outermost to tell.
  if (storeBatchDepth_ == 0 || --storeBatchDepth_ > 0) return;
  if (dataSource_ != nullptr) dataSource_->HoldMessages(false);
  // Emptying refusals_ before the box opens means that a refusal from now on is told directly, not
  // collected into a finished batch.
  const std::vector<Refusal> refused =
      std::exchange(refusals_, std::nullopt).value_or(std::vector<Refusal>{});
  // Without a window of its own the grid still tells them, in a box that has no owner.
  if (!tell || refused.empty()) return;
  // Keeps the box to a readable height: of 15 refusals, 12 are listed, followed by "and 3 more."
  constexpr std::size_t kMostListed = 12;
  std::string text = "These changes were refused; the cells keep what they had:";
  for (std::size_t i = 0; i < refused.size() && i < kMostListed; ++i) {
    const auto [cell, message] = refused[i];
    text += "\r\nRow " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
    // With header rows present, the text in row 0 names the column.
    if (FixedCount(Axis::Row) > 0 && cell.column >= 0) {
      if (const std::string name = FetchCellText(0, cell.column); !name.empty()) {
        text += " (" + name + ")";
      }
    }
    text += message.empty() ? "" : ": " + message;
  }
  if (refused.size() > kMostListed) {
    text += "\r\nand " + std::to_string(refused.size() - kMostListed) + " more.";
  }
  ShowMessage(Hwnd(), text);
}

void CQVGrid::SetCellInt(int row, int column, int value) {
  const auto keepAlive = KeepAlive();
  if (dataSource_ != nullptr) dataSource_->SetCellInt(row, column, value, CurrentSheet());
  NoteStoreError();
}

void CQVGrid::SetCellDouble(int row, int column, double value) {
  const auto keepAlive = KeepAlive();
  if (dataSource_ != nullptr) dataSource_->SetCellDouble(row, column, value, CurrentSheet());
  NoteStoreError();
}

void CQVGrid::SetCellDateTime(int row, int column, const CQVDateTime& value) {
  const auto keepAlive = KeepAlive();
  if (dataSource_ != nullptr) dataSource_->SetCellDateTime(row, column, value, CurrentSheet());
  NoteStoreError();
}

void CQVGrid::SetCellExtraData(int row, int column, std::shared_ptr<ArchiveObject> object) {
  const auto keepAlive = KeepAlive();
  if (dataSource_ != nullptr)
    dataSource_->SetCellObject(row, column, std::move(object), CurrentSheet());
  NoteStoreError();
}

void CQVGrid::SetCellValue(int row, int column, const VARIANT& value) {
  if (dataSource_ != nullptr)
    dataSource_->SetCellValue(row, column, Variant(value), CurrentSheet());
}

bool CQVGrid::GetCellValidString(int row, int column, std::string& text, std::string& value,
                                 int index) {
  // An answer from the hook is final, even when it is false. Only no answer at all leads on to the
  // cell's own list.
  if (const auto more = OnGetCellValidString(row, column, text, value, index)) return *more;
  if (!IsCellVisible({row, column})) return false;
  // A list cell asks while it is being set up, before the cache can hand its object out.
  const auto cell = cellCache_.Find({row, column});
  const auto list = cell ? cell->Look().validStrings : nullptr;
  if (!list || index < 0 || index >= list->Count()) return false;
  // An entry without text or data gives empty strings and still returns true.
  text = list->GetValidString(index).value_or("");
  value = list->GetItemDataString(index).value_or("");
  return true;
}

int CQVGrid::GetDropDownRowCount(int requested) const {
  return std::min(requested, settings_.dropDownRows);
}

// Reads the last record again and again, each read prompting the sheet to fetch more, until `row`
// is there or nothing more comes. Returns whether rows were added, not whether `row` was reached.
bool CQVGrid::ReadRecordsThrough(int row, int sheet) {
  const auto alive = KeepAlive();
  if (!DataSource() || IsSwitchingSheet() || !HasSheet(ResolveSheet(sheet))) return false;
  // The add row of the moment is the last row, which the next read would take for a record.
  if (IsCurrentSheet(sheet) && addRow_.active) return false;
  // The host may move or remove the sheet while it fills it.
  const HeldSheet held(*this, ResolveSheet(sheet));
  if (!held.Sheet()) return false;
  bool grew = false;
  for (std::optional<int> index = held.Index(); index; index = held.Index()) {
    const CQVGridSettings* record = GetGridSettings(*index);
    if (!record || held.Sheet()->Fill().noMoreData) break;
    const int count = record->count.rows;
    // The add row is no record. With 101 rows including it, last is 101 - 1 - 1 = 99; if reading
    // row 99 brings the count to 201, last becomes 199.
    const int last = count - 1 - (record->showAddRow ? 1 : 0);
    // Below the fixed rows there is no record whose reading could bring more.
    if (last >= row || last < record->fixed.rows) break;
    // Reading the last row makes the sheet read the records or ask for the rows after it.
    DataSource()->GetCellText(last, std::max(0, record->fixed.columns), *index);
    // The read may have moved or removed the sheet, so neither the old index nor the old record
    // pointer may be used after it.
    index = held.Index();
    record = index && DataSource() ? GetGridSettings(*index) : nullptr;
    // Without this stop, a source that delivers nothing new would keep the loop running forever.
    if (!record || record->count.rows <= count) break;
    grew = true;
  }
  const std::optional<int> index = held.Index();
  const CQVGridSettings* record = index ? GetGridSettings(*index) : nullptr;
  // The grid's own row count is brought up to date once, after the loop, and only if the filled
  // sheet is current and the counts still differ.
  if (grew && record && IsCurrentSheet(*index) && record->count.rows != LineCount(Axis::Row)) {
    SetRecordRowCount(record->count.rows, false, *index);
  }
  return grew;
}

}  // namespace qv
