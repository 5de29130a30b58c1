// Runs sort, seek and replace requests over the grid's sheets.
#include <optional>
#include <utility>

#include "framework/scope.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/pending_record.h"
#include "grid/search.h"
#include "model/sheet.h"

namespace qv {
namespace {

void FocusCell(CQVGrid& grid, CellPos cell) {
  const auto onShownSheet = CurrentSheetOverride::Suspend(grid);
  if (grid.Hwnd()) SetFocus(grid.Hwnd());
  grid.SetCurrentCell(cell.row, cell.column);
}

// One sheet as the grid and its host see it. The sheet is followed if the host moves it, and is
// blank once the host has removed it.
class GridSheetView : public SheetView {
 public:
  GridSheetView(CQVGrid& grid, int sheet, bool focusMatches)
      : grid_(grid), sheet_(grid.DataSource()->GetSheet(sheet)), focusMatches_(focusMatches) {}

  int Index() const {
    return sheet_ && grid_.DataSource() ? grid_.DataSource()->IndexOf(*sheet_) : kNoIndex;
  }
  bool IsShown() const { return Index() == grid_.ShownSheet(); }
  CellPos LastMatch() const { return lastMatch_; }

  std::string FetchText(CellPos cell) override {
    if (Index() == kNoIndex) return {};
    const CurrentSheetOverride onSheet(grid_, Index());
    return grid_.FetchCellText(cell.row, cell.column);
  }

  bool StoreText(CellPos cell, const std::string& text) override {
    if (Index() == kNoIndex) return false;
    const CurrentSheetOverride onSheet(grid_, Index());
    return grid_.StoreCellTextKept(cell.row, cell.column, text);
  }

  void OnRefused(CellPos cell) override {
    if (Index() == kNoIndex) return;
    const CurrentSheetOverride onSheet(grid_, Index());
    grid_.TellStoreRefusal(cell);
  }

  void OnMatch(CellPos cell) override {
    lastMatch_ = cell;
    if (focusMatches_ && IsShown()) FocusCell(grid_, cell);
  }

  void OnReplaced(CellPos cell) override {
    if (!IsShown()) return;
    // An open editor still holds the old text, and would put it back.
    if (const auto edited = grid_.GetActiveEditCell(); edited && grid_.CurrentCell() == cell) {
      edited->CancelEdit();
    }
    grid_.InvalidateCells(cell.row, cell.column, cell.row, cell.column);
  }

 private:
  CQVGrid& grid_;
  std::shared_ptr<CSheet> sheet_;
  bool focusMatches_;
  CellPos lastMatch_;
};

}  // namespace

CQVSort::CQVSort(CQVGrid& grid, bool callBack, bool compareEmptyText) : grid_(grid) {
  const CQVGridSettings* record = grid.GetGridSettings(kCurrentSheet);
  options_.keys.front().column = (record ? *record : grid.Settings()).fixed.columns;
  options_.callBack = callBack;
  options_.compareEmptyText = compareEmptyText;
}

void CQVSort::SetMajorKey(int column, bool ascending, CompareType type) {
  options_.keys.front() = {column, ascending, type};
}

void CQVSort::SetMinorKey(int n, int column, bool ascending, CompareType type) {
  if (n >= 1 && n < std::ssize(options_.keys)) options_.keys[n] = {column, ascending, type};
}

bool CQVSort::DoSort() {
  // The rows are being put in order: a sort begun from a call-back would leave them in neither.
  if (!grid_.DataSource() || grid_.IsSorting()) return false;
  const auto alive = grid_.KeepAlive();
  grid_.SetSorting(true);
  const ScopeExit sorted([this] { grid_.SetSorting(false); });
  GridSheetView view(grid_, grid_.CurrentSheet(), false);
  const int sheet = grid_.CurrentSheet();
  const AddRowState adding = grid_.GetAddRowState();
  const int storedRecord = grid_.DataSource()->GetStoredRow(adding.row, sheet);
  grid_.DataSource()->Sort(options_, &view, sheet);
  if (adding.active && view.IsShown()) {
    FollowPendingRecord(grid_, grid_.DataSource()->GetDisplayedRow(storedRecord, view.Index()));
  }
  grid_.MarkCacheForRebuild();
  grid_.RecalcAndRedraw();
  return true;
}

int CQVSeekRequest::Run(bool next, Until until, const SheetStep& step) {
  if (!grid_.DataSource()) return 0;
  const auto alive = grid_.KeepAlive();
  if (sheet < 0) sheet = grid_.CurrentSheet();
  if (sheet >= grid_.GetSheetCount()) {
    sheet = 0;
    next = false;
  }
  if (selectionOnly) options.areas = grid_.GetSelection().Rects();

  int total = 0;
  // The position means nothing on another sheet, so each following one is searched afresh.
  for (; sheet < grid_.GetSheetCount(); ++sheet, next = false) {
    GridSheetView view(grid_, sheet, setFocus);
    total += step(*grid_.DataSource(), next, view);
    if (allSheets && (total == 0 || until == Until::LastSheet)) continue;

    if (total > 0 && view.Index() != kNoIndex && !view.IsShown()) {
      grid_.ActivateSheet(view.Index());
      if (setFocus && view.IsShown()) FocusCell(grid_, view.LastMatch());
    }
    break;
  }
  return total;
}

bool CQVSeekRequest::Find(bool next) {
  const auto seek = [this](CQVDataSource& source, bool goOn, SheetView& view) {
    return source.Seek(options, goOn, &view, sheet) ? 1 : 0;
  };
  return Run(next, Until::FirstMatch, seek) > 0;
}

bool CQVSeekRequest::Seek() { return Find(false); }

bool CQVSeekRequest::SeekNext() { return Find(true); }

int CQVReplaceRequest::Run(bool next, CQVSeekRequest::Until until) {
  if (!seek_) return 0;
  const auto alive = seek_->grid_.KeepAlive();
  // Refused replacements are told once, when the whole run is over.
  seek_->grid_.BeginStoreBatch();
  int replaced = 0;
  try {
    replaced = seek_->Run(next, until, [this](CQVDataSource& source, bool goOn, SheetView& view) {
      return source.Replace(seek_->options, options_, goOn, &view, seek_->sheet);
    });
  } catch (...) {
    seek_->grid_.EndStoreBatch(false);
    throw;
  }
  seek_->grid_.EndStoreBatch();
  return replaced;
}

int CQVReplaceRequest::Replace() {
  using Until = CQVSeekRequest::Until;
  return Run(false, options_.replaceAll ? Until::LastSheet : Until::FirstMatch);
}

int CQVReplaceRequest::ReplaceNext() { return Run(true, CQVSeekRequest::Until::FirstMatch); }

std::shared_ptr<CQVSort> CQVGrid::NewSort(bool callBack) {
  return requests_.sort = std::make_shared<CQVSort>(*this, callBack);
}

std::shared_ptr<CQVSeekRequest> CQVGrid::NewSeek(bool callBack) {
  return requests_.seek = std::make_shared<CQVSeekRequest>(*this, callBack);
}

std::shared_ptr<CQVReplaceRequest> CQVGrid::NewReplace(std::shared_ptr<CQVSeekRequest> seek,
                                                       ReplaceOptions options) {
  return requests_.replace =
             std::make_shared<CQVReplaceRequest>(std::move(seek), std::move(options));
}

bool CQVGrid::ReSort() {
  const auto request = requests_.sort;
  return request && request->DoSort();
}

bool CQVGrid::SeekNext() {
  const auto request = requests_.seek;
  return request && request->SeekNext();
}

int CQVGrid::ReplaceNext() {
  const auto request = requests_.replace;
  return request ? request->ReplaceNext() : 0;
}

}  // namespace qv
