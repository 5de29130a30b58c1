/*
 * Sets up a grid's default state, tears it down, and lets one grid take over another's view of a
 * data source. The constructor fills the working settings, registers the basic cell class and then
 * saves the result as the template for new sheets, so that order matters. A data source is held
 * here as a plain pointer, which CopyGridState and ShareDataSource copy without taking ownership.
 */
#include "grid/grid.h"

#include <algorithm>

#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "grid/cell_object.h"
#include "model/data_source.h"
#include "resources/resource.h"

namespace qv {
namespace {

// 15 is 1 + 2 + 4 + 8, so kDragOverlay, kDragInsert and kDragCopy are on, while kDragAlwaysInsert
// (32) and kDragAlwaysCopy (64) are off.
constexpr int kStandardDragStyle = 15;
constexpr int kStandardTabStyle = 7;
constexpr DWORD kStandardExtendedStyle = 6;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);

CQVGridSettings DefaultSettings() {
  CQVGridSettings settings;
  settings.count = {2, 2};
  settings.resizable = {true, true};
  settings.sizingRegionWidth = 4;
  settings.selectable = {true, true};
  settings.selectionMode = kSelectNormal | kSelectMultiple;
  settings.showSelection = true;
  settings.showCurrentCell = true;
  settings.showEditIndicators = true;
  settings.scrollBar = {true, true};
  settings.disableNoScroll = SB_BOTH;
  settings.tabControlStyle = kStandardTabStyle;
  settings.oleDragAndDrop = true;
  settings.rangeDragStyle = kStandardDragStyle;
  settings.lineDragStyle = {kStandardDragStyle, kStandardDragStyle};
  settings.font.lfCharSet = DEFAULT_CHARSET;
  // System colours are read once, when the grid is constructed, and stored as plain values.
  settings.backColor = GetSysColor(COLOR_WINDOW);
  settings.fixedCellColor = GetSysColor(COLOR_BTNFACE);
  settings.hwndBackColor = kWhite;
  settings.gridLineColor = kGray;
  settings.gridLines = true;
  settings.gridOutline = true;
  settings.gridLineWidth = {1, 1};
  settings.defaultEditEvent = EditEvent::OnLButtonUp;
  settings.extendedControlStyle = kStandardExtendedStyle;
  settings.dropDownRows = 4;
  settings.spareValues = {0, 0, 1};
  settings.reservedColor = kWhite;
  return settings;
}

bool HasResources() {
  // A text that is missing and one that is empty count alike as absent.
  const auto isPresent = [](UINT id) { return !LoadText(id).empty(); };
  return std::ranges::all_of(std::array{IDS_SAMPLE_TEXT, IDS_COLUMN_LETTERS, IDS_TRUE, IDS_FALSE},
                             isPresent) &&
         FindResource(ThisModule(), MAKEINTRESOURCE(IDB_SPIN_ARROWS), RT_BITMAP) != nullptr;
}

}  // namespace

CQVGrid::CQVGrid() : settings_(DefaultSettings()) {
  if (!HasResources()) {
    ShowMessage(nullptr,
                "Unable to load Quorvex resources. Make sure grid is included in your projects "
                "resource file.");
  }
  // Virtual calls do not reach a derived class from here, and the qualified name makes that plain.
  CQVGrid::InitCellTypes();
  SaveGridSettings(&template_);
}

CQVGrid::~CQVGrid() {
  // The derived grid is gone, and with it, perhaps, the data source.
  ready_ = false;
  // Cleared before the cache, so that cell objects going away find no source to call. The cache is
  // emptied here, while the other members still exist.
  dataSource_ = nullptr;
  cellCache_.Clear();
  DeleteCachedDCs();
}

void CQVGrid::InitCellTypes() {
  settings_.fixed = {};
  settings_.firstScrollable = {};
  settings_.scrollPos = {};
  const CellClass& readOnlyCell = CellClassOf<CQVGridCellObject>();
  RegisterCellClass(readOnlyCell);
  SetGridDefaultCellType(readOnlyCell, false);
  // Comes after RegisterCellClass, because SetDefaultCellType refuses a name that is not
  // registered. During construction there is no source yet, and this step is skipped.
  if (dataSource_ != nullptr) SetDefaultCellType(readOnlyCell.name, kCurrentSheet);
}

void CQVGrid::SetHostWindow(HWND window) {
  // The cached contexts belong to the old window, so they go while hostWindow_ still names it.
  DeleteCachedDCs();
  hostWindow_ = window;
  if (dataSource_ != nullptr) dataSource_->SetGridWindow(window);
}

void CQVGrid::CopyGridState(const CQVGrid& source) {
  // Copying a grid onto itself would clear its mappings and detach its source before they could be
  // read.
  if (&source == this) return;
  ClearCellTypeMappings();
  DetachDataSource();
  dataSource_ = source.dataSource_;
  shownSheet_ = source.shownSheet_;
  settings_ = source.settings_;
  ForgetLineIndex();
  cellTypes_ = source.cellTypes_;
  cellError_ = source.cellError_;
  selection_ = source.selection_;
  // Only records the position, so no editor opens and no host hook runs for the copy.
  PlaceCurrentCell(source.CurrentCell());
  current_.rowModified = source.IsRowModified();
  SetOverrideCursor(source.GetOverrideCursor());
}

void CQVGrid::ShareDataSource(const CQVGrid& source) {
  if (dataSource_ == source.dataSource_) return;
  // The one that was borrowed may be gone already.
  dataSource_ = source.dataSource_;
  lineSizes_.rows.FollowOrder(nullptr, 0);
}

// Writes the working copy alone and repaints nothing. The template was saved by the base
// constructor before a derived one can call this, so these values do not reach it from here.
void CQVGrid::SetCommonDefaults() {
  settings_.count = {2, 2};
  settings_.showAddRow = false;
  settings_.autoSizeColumns = false;
  settings_.selectionMode = kSelectNormal | kSelectMultiple;
  settings_.selectable = {true, true};
  settings_.resizable = {true, true};
  settings_.showSelection = true;
  settings_.showCurrentCell = true;
  settings_.backColor = RGB(255, 255, 255);
  settings_.textColor = RGB(0, 0, 0);
  settings_.fixedCellColor = RGB(192, 192, 192);
  settings_.gridLineColor = RGB(128, 128, 128);
  settings_.gridLines = true;
  settings_.gridOutline = true;
  settings_.printCaption = "Lumarex Print Caption";
}

}  // namespace qv
