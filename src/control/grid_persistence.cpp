#include "control/grid_persistence.h"

#include <algorithm>
#include <exception>
#include <new>
#include <span>
#include <utility>

#include "control/archive_block.h"
#include "control/control_properties.h"
#include "control/ole_control.h"
#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "framework/ole/property_exchange.h"
#include "framework/ui/failure_message.h"
#include "model/cell_data_map.h"

namespace qv {
namespace {

constexpr const char* kPropertyFile = "PropertyFile";
constexpr const char* kGridSettings = "GridSettings";
constexpr const char* kLoadFailed = "Error loading grid settings";

// FNV-1a over the model's archive as it is written: a fingerprint to compare, not a check against
// tampering.
std::uint64_t Fingerprint(const CQVDataSource& model) {
  std::uint64_t hash = 14695981039346656037ULL;
  std::uint64_t size = 0;
  WriteDataModel(model, [&](ByteView piece) {
    for (const std::uint8_t byte : piece) hash = (hash ^ byte) * 1099511628211ULL;
    size += piece.size();
  });
  return hash ^ size;
}

std::uint64_t ArchiveLength(const CQVDataSource& model) {
  std::uint64_t length = 0;
  WriteDataModel(model, [&](ByteView piece) { length += piece.size(); });
  return length;
}

// A container may hand back numbers that somebody has typed.
void RaiseToZero(PerAxis<int>& counts) {
  for (const Axis axis : kAxes) counts[axis] = std::max(0, counts[axis]);
}

}  // namespace

std::unique_ptr<CQVDataSource> GridPersistence::ReadStoredModel(PropertyExchange& exchange) {
  if (!exchange.IsLoading()) return nullptr;
  std::string file;
  std::vector<std::byte> blob;
  exchange.Text(kPropertyFile, file);
  if (!file.empty() || !exchange.Blob(kGridSettings, blob) || blob.empty()) return nullptr;
  const std::optional<ByteView> archive = ArchiveIn(blob);
  if (!archive) throw ComError(STG_E_DOCFILECORRUPT, "The stored grid settings are cut short.");
  return ReadDataModel(*archive);
}

void GridPersistence::ExchangeGridProperties(PropertyExchange& exchange,
                                             std::unique_ptr<CQVDataSource> stored) {
  const bool hasModel = stored != nullptr;
  ExchangeNamedProperties(exchange);
  if (!hasModel) ExchangeSettingsBlob(exchange);
  ExchangeScrollBars(exchange, hasModel);
  if (!exchange.IsLoading()) return;

  control_.SetShowTabs(control_.Properties().storedShowTabs, !hasModel);
  if (hasModel) {
    // Each sheet has its own record, and the model's defaults hold over the named properties.
    control_.Properties().propertyFile.clear();
    control_.Template() = stored->GridSettings();
    control_.ReplaceModel(std::move(stored), /*activate=*/control_.Hwnd() != nullptr);
  } else {
    control_.SetOleDragAndDrop(control_.Template().oleDragAndDrop, false, kCurrentSheet);
    control_.SetSelectionMode(control_.Template().selectionMode, true, kCurrentSheet);
  }
  if (control_.DataSource() && control_.DataSource()->GridSettings().contextMenu.empty()) {
    control_.SetContextMenu(nullptr, true, kCurrentSheet);
  }
  OpenPropertyFile();
}

void GridPersistence::ExchangeNamedProperties(PropertyExchange& exchange) {
  ControlProperties& own = control_.Properties();
  CQVGridSettings& record = control_.Template();
  if (!exchange.IsLoading()) own.storedShowTabs = control_.GetShowTabs();

  exchange.Text(kPropertyFile, own.propertyFile);
  exchange.Bool("WantOnGetCellText", own.wantOnGetCellText);
  exchange.Bool("WantOnSetCellText", own.wantOnSetCellText);
  exchange.Long("Rows", record.count.rows);
  exchange.Long("Columns", record.count.columns);
  exchange.Bool("GridLines", record.gridLines);
  exchange.Bool("ColSelect", record.selectable.columns);
  exchange.Bool("RowSelect", record.selectable.rows);
  exchange.Bool("RowResize", record.resizable.rows);
  exchange.Bool("ColResize", record.resizable.columns);
  exchange.Long("GridLineColor", record.gridLineColor);
  exchange.Short("DisableNoScroll", record.disableNoScroll);
  exchange.Bool("AutoSizeColumns", record.autoSizeColumns);
  exchange.Bool("OLEDragAndDrop", record.oleDragAndDrop);
  exchange.Short("SizingRegionWidth", record.sizingRegionWidth);
  exchange.Bool("ThumbScroll", record.thumbScroll);
  exchange.Short("RowColUnits", record.rowColUnits);
  exchange.Bool("ShowTabs", own.storedShowTabs);
  exchange.Long("HeaderCellColor", record.fixedCellColor);
  exchange.Bool("AddRow", record.showAddRow);
  exchange.Text("DefaultCellType", record.defaultCellType);
  exchange.Short("DockedRows", record.docked.rows);
  exchange.Short("DockedColumns", record.docked.columns);
  exchange.Short("ColumnDragStyle", record.lineDragStyle.columns);
  exchange.Short("RowDragStyle", record.lineDragStyle.rows);
  exchange.Short("RangeDragStyle", record.rangeDragStyle);
  exchange.Long("HwndBackColor", record.hwndBackColor);
  exchange.Short("TabControlStyle", record.tabControlStyle);
  exchange.Bool("HiliteNoFocus", record.hiliteNoFocus);
  exchange.Bool("ClipHeadings", record.clipHeadings);
  exchange.Bool("ShowEditIndicators", record.showEditIndicators);
  exchange.Short("OLEDragMode", own.dragMode);
  exchange.Short("OLEDropMode", own.dropMode);

  RaiseToZero(record.count);
  RaiseToZero(record.docked);
}

// A blob that was passed over for PropertyFile is kept, and shown if the file cannot be read.
void GridPersistence::ExchangeSettingsBlob(PropertyExchange& exchange) {
  std::vector<std::byte> contents;
  if (!exchange.IsLoading() && control_.DataSource()) {
    // The archive goes out as it is made, once to learn its length and once to be written: a
    // model that fills the memory of a 32-bit host has no room beside it for the whole archive.
    const CQVDataSource& model = PreparedModel();
    const std::uint64_t length = ArchiveLength(model);
    if (length > UINT32_MAX) throw std::bad_alloc();
    exchange.BlobInPieces(kGridSettings, sizeof(std::uint32_t) + length,
                          [&model, length](const PropertyExchange::PieceSink& sink) {
                            const auto prefix = static_cast<std::uint32_t>(length);
                            sink(std::as_bytes(std::span(&prefix, 1)));
                            WriteDataModel(model,
                                           [&](ByteView piece) { sink(std::as_bytes(piece)); });
                          });
    return;
  }
  if (!exchange.IsLoading()) {
    if (const auto archive = ArchiveFromGlobal(blob_.Get())) contents = WithLength(*archive);
  }
  if (exchange.IsLoading()) blobStandsIn_ = false;
  if (!exchange.Blob(kGridSettings, contents) || !exchange.IsLoading()) return;
  if (const auto archive = ArchiveIn(contents)) {
    blob_ = ArchiveToGlobal(*archive);
    blobStandsIn_ = !control_.Properties().propertyFile.empty();
  }
}

// The form's own copy of the grid takes the place of a file that failed, so that the form neither
// opens empty nor loses its copy at the next save.
void GridPersistence::ShowStandIn() {
  if (!std::exchange(blobStandsIn_, false)) return;
  const std::optional<Bytes> archive = ArchiveFromGlobal(blob_.Get());
  if (!archive) return;
  std::unique_ptr<CQVDataSource> model;
  try {
    model = ReadDataModel(*archive);
  } catch (...) {
    return;  // It was read once already; a copy that fails now leaves the grid as it is.
  }
  control_.Template() = model->GridSettings();
  control_.ReplaceModel(std::move(model), /*activate=*/control_.Hwnd() != nullptr);
  control_.InvalidateControl();
  if (!control_.IsModified()) NoteCleanModel();
}

void GridPersistence::ExchangeScrollBars(PropertyExchange& exchange, bool modelFollows) {
  short bars = GetScrollBars(control_);
  try {
    if (!exchange.Short("ScrollBars", bars)) return;
  } catch (const ComError&) {
    return;  // The value is also in the model.
  }
  if (!exchange.IsLoading() || modelFollows) return;
  SetScrollBars(control_, bars);
  // The first sheet is still to be made, from the template.
  if (!control_.DataSource()) control_.Template().scrollBar = control_.Settings().scrollBar;
}

void GridPersistence::Reset() {
  propertyFile_.Cancel();
  blob_ = {};
  blobStandsIn_ = false;
}

const CQVDataSource& GridPersistence::PreparedModel() {
  CQVDataSource& model = *control_.DataSource();
  model.GridSettings() = control_.Template();
  return model;
}

void GridPersistence::SaveSettingsBlob() {
  if (!control_.DataSource()) return;
  const CQVDataSource& model = PreparedModel();
  blob_ =
      ArchiveToGlobal(ArchiveLength(model), [&](const auto& sink) { WriteDataModel(model, sink); });
}

void GridPersistence::NoteCleanModel() {
  cleanModel_.reset();
  if (control_.DataSource()) cleanModel_ = Fingerprint(PreparedModel());
}

// Writes the model as a save would; a container asks this seldom, before it saves or closes.
bool GridPersistence::ModelChangedSinceClean() {
  if (!control_.DataSource()) return false;
  return !cleanModel_ || Fingerprint(PreparedModel()) != *cleanModel_;
}

void GridPersistence::Show(std::unique_ptr<CQVDataSource> model) {
  control_.ReplaceModel(std::move(model), /*activate=*/true);
  control_.InvalidateControl();
}

VARIANT GridPersistence::GetGridSettings() {
  SaveSettingsBlob();
  VARIANT value{};
  value.vt = VT_BLOB;
  value.byref = blob_.Get();
  return value;
}

void GridPersistence::SetGridSettings(const VARIANT& value) {
  // The property page tags its block VT_VARIANT.
  const bool isBlock = value.vt == VT_BLOB || value.vt == VT_VARIANT;
  const std::optional<Bytes> archive = isBlock ? ArchiveFromGlobal(value.byref) : std::nullopt;
  if (!archive) {
    throw ComError(CTL_E_INVALIDPROPERTYVALUE,
                   "GridSettings takes a block of grid settings, as its value gives one.");
  }
  std::unique_ptr<CQVDataSource> model = ReadDataModel(*archive);
  control_.Template() = model->GridSettings();
  // Only here does the model say whether the tabs are shown: a file leaves that to the host.
  control_.Properties().storedShowTabs = model->ShowTabs();
  control_.SetShowTabs(model->ShowTabs(), false);
  Show(std::move(model));
  control_.RestoreGCOMappings(control_.GetGCOMappings(kCurrentSheet));
  control_.RecalcAndRedraw();
  control_.SetModified();
}

void GridPersistence::SaveGridSettings(const std::string& path) {
  try {
    if (!control_.DataSource()) {
      throw ComError(E_UNEXPECTED, "The control has no grid until it has been shown.");
    }
    // The file keeps the source's own record, which may have come from another control's file.
    // It is written as it is made: a model that fills the memory of a 32-bit host has no room
    // beside it for the whole archive.
    WriteFileStreamed(
        path, [&](const auto& writePiece) { WriteDataModel(*control_.DataSource(), writePiece); });
  } catch (...) {
    TellAndRaiseFailure(control_.Hwnd(), "Error storing grid settings");
  }
}

void GridPersistence::LoadGridSettings(const std::string& path) {
  std::unique_ptr<CQVDataSource> model = control_.CreateDataSource();
  try {
    model->LoadGridSettings(path);
  } catch (...) {
    TellAndRaiseFailure(control_.Hwnd(), kLoadFailed);
  }
  // New sheets take the file's settings, as they do a stored model's.
  control_.Template() = model->GridSettings();
  Show(std::move(model));
}

void GridPersistence::OpenPropertyFile() {
  const std::string path = control_.Properties().propertyFile;
  if (path.empty()) return propertyFile_.Cancel();
  if (!IsOpenablePath(path)) {
    propertyFile_.Cancel();
    try {
      throw FileException("Cannot open " + path, ERROR_BAD_PATHNAME);
    } catch (...) {
      TellFailure(control_.Hwnd(), kLoadFailed);
    }
    return ShowStandIn();
  }
  propertyFile_.Open(
      control_.Container().Site().Get(), path,
      [this](ByteView contents) { OnDataAvailable(contents); },
      [this, path](HRESULT why) {
        const auto alive = control_.KeepAlive();
        try {
          throw ComError(why, "Cannot read " + path + ": " + SystemErrorText(why));
        } catch (...) {
          TellFailure(control_.Hwnd(), kLoadFailed);
        }
        ShowStandIn();
      });
}

// A file that cannot be read changes nothing, and the control does not become ready.
void GridPersistence::OnDataAvailable(ByteView contents) {
  const auto alive = control_.KeepAlive();
  std::unique_ptr<CQVDataSource> model;
  try {
    model = ReadDataModel(contents);
  } catch (...) {
    TellFailure(control_.Hwnd(), kLoadFailed);
    return ShowStandIn();
  }
  blobStandsIn_ = false;
  Show(std::move(model));
  control_.SetReadyState(READYSTATE_COMPLETE);
}

}  // namespace qv
