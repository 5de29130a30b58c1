// The properties of a sheet as a whole. Each goes into the sheet's record and, for the sheet on
// display, into the grid's working copy.
#include <algorithm>
#include <cmath>

#include "grid/grid.h"
#include "model/context_menu.h"
#include "model/data_source.h"
#include "model/database_request.h"

namespace qv {
namespace {

// Changes sheet properties by handing a small change to UpdateSheet or a member pointer to
// SetSheetValue, with a recalculation if asked for. The font setters go through ChangeFont, which
// edits a copy of the sheet's font and passes it on to SetSheetFont, or just stores it while the
// grid is being set up. SetSheetFont refits the default sizes and, for the sheet on display,
// renews the GDI objects and the cells. Setters that move lines, such as SetShowAddRow and
// SetFixedLines, also have to keep row counts and scroll positions consistent.
template <typename Change>
void ChangeSheet(CQVGrid& grid, bool redraw, int sheet, Change change) {
  if (grid.UpdateSheet(sheet, change) && redraw) grid.RecalcAndRedraw();
}

// Returns the value that the grid had.
bool ExchangeLineFlag(CQVGrid& grid, PerAxis<bool> CQVGridSettings::*flag, Axis axis, bool value,
                      bool redraw, int sheet) {
  // Read before the change, which may overwrite this same flag when the sheet is on display.
  const bool previous = (grid.Settings().*flag)[axis];
  ChangeSheet(grid, redraw, sheet, [&](CQVGridSettings& target) { (target.*flag)[axis] = value; });
  return previous;
}

// Brings a record's default sizes in line with its new font. `widthPixels` is the default column
// width in effect, which the grid may have derived without storing it.
void FitDefaultSizes(CQVGridSettings& record, const TEXTMETRIC& font, int widthPixels,
                     const DeviceMetrics& screen) {
  // The unit in which the record keeps its sizes is the one that holds, and the other is derived
  // from it. In pixels, a width of 64 with a pitch of 7 gives 9 whole characters, as the division
  // drops the rest.
  if (record.rowColUnits == SizeUnits::Pixels) {
    const int wholeChars = widthPixels / CharPitch(font);
    record.defaultSizeChars.columns = static_cast<float>(wholeChars);
  } else {
    // A fraction of a character does not count here: 8.43 characters are measured as 8.
    record.defaultSizePixels = {RowPixels(font),
                                ColumnPixels(font, std::trunc(record.defaultSizeChars.columns))};
  }
  // This comes after the branch because the row height in pixels may just have been replaced. At
  // 96 dpi, 20 pixels make 15 points.
  record.defaultSizeChars.rows =
      static_cast<float>(screen.PixelsToPoints(record.defaultSizePixels.rows));
}

// `change` takes the font and its point size.
template <typename Change>
void ChangeFont(CQVGrid& grid, bool redraw, int sheet, Change change) {
  const CQVGridSettings* addressed = grid.SheetSettings(sheet);
  if (addressed == nullptr) return;
  // Working on copies lets each setter alter one trait of the font and carry the others over
  // unchanged.
  LOGFONT font = addressed->font;
  int points = addressed->fontSize;
  change(font, points);
  if (redraw || grid.GetGridSettings(sheet) != nullptr) {
    grid.SetSheetFont(font, redraw, points, sheet);
    return;
  }
  // A grid that is still being set up takes its font into use later.
  grid.UpdateSheet(sheet, [&](CQVGridSettings& target) {
    target.font = font;
    target.fontSize = points;
  });
}

}  // namespace

void CQVGrid::SetShowAddRow(bool show, bool redraw, int sheet) {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (!addressed) return;
  // Both values are taken before SetSheetValue runs, since the pointer may lead to the very
  // settings that it writes.
  const bool changes = addressed->showAddRow != show;
  const int rows = addressed->count.rows;
  // Redrawing is held back until the row count fits the flag, so that the grid is recalculated
  // once, at the end.
  SetSheetValue(&CQVGridSettings::showAddRow, show, false, sheet);
  // The rows of a bound sheet are its records, and the add row comes below the last of them.
  if (changes && ShowsRecords(sheet)) {
    // With 10 records, showing the add row makes 11 rows and hiding it brings back 10. Setting the
    // flag to the value it already has must not count the row twice, hence the test of `changes`.
    SetLineCount(Axis::Row, rows + (show ? 1 : -1), false, sheet);
  }
  if (redraw && IsCurrentSheet(sheet)) RecalcAndRedraw();
}

bool CQVGrid::ShowsRecords(int sheet) const {
  const CQVDatabaseRequest* request = GetDatabaseRequest(sheet);
  // Without a data source the answer is false even if a request exists. With one, either a live
  // request or a recordset for the sheet is enough.
  return dataSource_ && ((request && request->HasLiveSource()) ||
                         dataSource_->GetSheetRecordset(ResolveSheet(sheet)));
}

void CQVGrid::SetAutoSizeColumns(bool autoSize, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::autoSizeColumns, autoSize, redraw, sheet);
}

void CQVGrid::SetSheetBackColor(COLORREF color, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::backColor, color, redraw, sheet);
}

void CQVGrid::SetSheetTextColor(COLORREF color, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::textColor, color, redraw, sheet);
}

void CQVGrid::SetFixedCellColor(COLORREF color, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::fixedCellColor, color, redraw, sheet);
}

void CQVGrid::SetGridLineColor(COLORREF color, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::gridLineColor, color, redraw, sheet);
}

void CQVGrid::SetGridOutline(bool show, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::gridOutline, show, redraw, sheet);
}

void CQVGrid::SetGridLines(bool show, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::gridLines, show, redraw, sheet);
}

void CQVGrid::SetGridLineWidth(int width, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::gridLineWidth, {width, width}, redraw, sheet);
}

void CQVGrid::SetOleDragAndDrop(bool allow, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::oleDragAndDrop, allow, redraw, sheet);
}

void CQVGrid::SetShowSelection(bool show, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::showSelection, show, redraw, sheet);
}

void CQVGrid::SetShowCurrentCell(bool show, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::showCurrentCell, show, redraw, sheet);
}

void CQVGrid::SetSizingRegionWidth(int pixels, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::sizingRegionWidth, pixels, redraw, sheet);
}

void CQVGrid::SetThumbScroll(bool scroll, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::thumbScroll, scroll, redraw, sheet);
}

void CQVGrid::SetRowColUnits(SizeUnits units, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::rowColUnits, units, redraw, sheet);
}

void CQVGrid::SetSheetControlStyles(ControlStyles styles, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::controlStyles, styles, redraw, sheet);
}

void CQVGrid::SetSheetExtendedControlStyle(DWORD style, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::extendedControlStyle, style, redraw, sheet);
}

void CQVGrid::SetPrintCaption(const std::string& caption, bool redraw, int sheet) {
  SetSheetValue(&CQVGridSettings::printCaption, caption, redraw, sheet);
}

void CQVGrid::SetSheetSpareValue1(int value, bool redraw, int sheet) {
  ChangeSheet(*this, redraw, sheet,
              [&](CQVGridSettings& target) { target.spareValues[0] = value; });
}

void CQVGrid::SetSheetSpareValue2(int value, bool redraw, int sheet) {
  ChangeSheet(*this, redraw, sheet,
              [&](CQVGridSettings& target) { target.spareValues[1] = value; });
}

void CQVGrid::SetSheetSpareValue3(int value, bool redraw, int sheet) {
  ChangeSheet(*this, redraw, sheet,
              [&](CQVGridSettings& target) { target.spareValues[2] = value; });
}

bool CQVGrid::SetRowResize(bool allow, bool redraw, int sheet) {
  return ExchangeLineFlag(*this, &CQVGridSettings::resizable, Axis::Row, allow, redraw, sheet);
}

bool CQVGrid::SetColResize(bool allow, bool redraw, int sheet) {
  return ExchangeLineFlag(*this, &CQVGridSettings::resizable, Axis::Column, allow, redraw, sheet);
}

bool CQVGrid::SetRowSelect(bool allow, bool redraw, int sheet) {
  return ExchangeLineFlag(*this, &CQVGridSettings::selectable, Axis::Row, allow, redraw, sheet);
}

bool CQVGrid::SetColSelect(bool allow, bool redraw, int sheet) {
  ExchangeLineFlag(*this, &CQVGridSettings::selectable, Axis::Column, allow, redraw, sheet);
  return allow;
}

void CQVGrid::SetSelectionMode(int flags, bool redraw, int sheet) {
  ChangeSheet(*this, redraw, sheet, [&](CQVGridSettings& target) {
    target.selectionMode = flags;
    // List box mode selects by whole rows, so it overrides both flags. A later call without the
    // flag leaves the pair as it then stands.
    if ((flags & kSelectListBox) != 0) target.selectable = {.rows = true, .columns = false};
  });
}

void CQVGrid::SetFixedLines(Axis axis, int count, bool /*redraw*/, int sheet) {
  const auto alive = KeepAlive();
  // The watch notes the first lines when it is constructed, so it has to exist before the scroll
  // positions change.
  ViewWatch watch(*this);
  const bool shown = IsCurrentSheet(sheet);
  UpdateSheet(sheet, [&](CQVGridSettings& target) {
    target.fixed[axis] = std::max(0, count);
    target.firstScrollable[axis] =
        SaturateToInt(std::int64_t{target.fixed[axis]} + target.locked[axis]);
    // The sheet on display goes back to its first scrollable line. Another sheet keeps its
    // position unless that would now fall among the lines that stay: with 3 such lines, position
    // 10 is kept and position 1 becomes 3.
    if (shown || target.scrollPos[axis] < target.firstScrollable[axis]) {
      target.scrollPos[axis] = target.firstScrollable[axis];
    }
  });
  if (!shown) return;
  // The view has moved and cells have changed their class, so this repaints even when not asked.
  MarkCacheForRebuild();
  if (Hwnd() != nullptr) SetFirstShown(axis, FirstShown(axis), true, sheet);
  // SetFirstShown has a watch of its own, which stays silent inside this one, so a move is
  // reported once and measured from the position before the call.
  watch.Report();
}

void CQVGrid::SetSheetFont(const LOGFONT& font, bool redraw, int points, int sheet) {
  const LOGFONT newFont = font;  // The argument may be one of the fonts that are written here.
  const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) {
    target.font = newFont;
    target.fontSize = points;
  });
  // This must precede the clearing of the default sizes below, because the column width still in
  // effect is an input. Without a window the record keeps the sizes it had.
  if (CQVGridSettings* record = GetGridSettings(sheet); record != nullptr && Hwnd() != nullptr) {
    FitDefaultSizes(*record, MeasureOnScreen(GetFont(newFont)),
                    SheetSettings(sheet)->defaultSizePixels.columns, metrics_);
  }
  if (!shown) return;

  // The default sizes are derived afresh, except that a width in characters holds in any font.
  settings_.defaultSizePixels = {};
  settings_.defaultSizeChars.rows = 0;
  if (settings_.rowColUnits == SizeUnits::Pixels) settings_.defaultSizeChars.columns = 0;
  // CreateGdiObjects recalculates the fixed areas with the new font, so the old default sizes have
  // to be gone by now.
  CreateGdiObjects(newFont);
  MarkCacheForRebuild();
  // The cache stays marked when no redraw is wanted, and OnPaint rebuilds it at the next paint
  // unless a cell is being edited.
  if (!redraw) return;
  const auto keepAlive = KeepAlive();
  RecalcGridRect();
  UpdateCellCache();
  if (Hwnd() != nullptr) InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CQVGrid::SetSheetFontName(const std::string& face, bool redraw, int sheet) {
  ChangeFont(*this, redraw, sheet, [&](LOGFONT& font, int& /*points*/) {
    // string::copy writes no terminator. Clearing the array and copying at most LF_FACESIZE - 1
    // characters leaves a zero at the end; a longer name is cut.
    std::ranges::fill(font.lfFaceName, '\0');
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
  });
}

void CQVGrid::SetSheetFontSize(int points, bool redraw, int sheet) {
  const int dpi = DeviceMetrics::OfScreen().dpi.rows;
  ChangeFont(*this, redraw, sheet, [&](LOGFONT& font, int& fontPoints) {
    fontPoints = points;
    // A negative height asks GDI for the height of the characters without the internal leading. At
    // 96 dpi, 12 points become -16 and 10 points become -13, since the division cuts towards zero.
    // The product is formed in 64 bits so that a huge size saturates and does not overflow.
    font.lfHeight = SaturateToInt(-std::int64_t{points} * dpi / kPointsPerInch);
  });
}

void CQVGrid::SetSheetFontBold(bool bold, bool redraw, int sheet) {
  ChangeFont(*this, redraw, sheet,
             [&](LOGFONT& font, int& /*points*/) { font.lfWeight = bold ? FW_BOLD : FW_NORMAL; });
}

void CQVGrid::SetSheetFontItalic(bool italic, bool redraw, int sheet) {
  ChangeFont(*this, redraw, sheet,
             [&](LOGFONT& font, int& /*points*/) { font.lfItalic = italic ? TRUE : FALSE; });
}

void CQVGrid::SetSheetFontStrikeThru(bool strikeThru, bool redraw, int sheet) {
  ChangeFont(*this, redraw, sheet,
             [&](LOGFONT& font, int& /*points*/) { font.lfStrikeOut = strikeThru ? TRUE : FALSE; });
}

TEXTMETRIC CQVGrid::GridFontMetrics() const { return MeasureOnScreen(GetGridFont()); }

TEXTMETRIC CQVGrid::SheetFontMetrics(int sheet) {
  // The current sheet is measured with the font the grid is using, as is a sheet that has no
  // record.
  const CQVGridSettings* record = IsCurrentSheet(sheet) ? nullptr : GetGridSettings(sheet);
  return record != nullptr ? MeasureOnScreen(GetFont(record->font)) : GridFontMetrics();
}

void CQVGrid::SetContextMenu(std::shared_ptr<CQVContextMenu> menu, bool redraw, int sheet) {
  // The name is taken while `menu` is still held, as the pointer is moved away below. No menu
  // means an empty name, which clears the setting.
  const std::string name = menu ? menu->Name() : std::string();
  if (GetGridSettings(sheet) != nullptr) {
    template_.contextMenu = name;
    dataSource_->SetGridSettings(template_);
  }
  // A menu already registered under this name is kept. Registration must come before the move into
  // sheetMenu_, which empties `menu`.
  if (!name.empty() && !LookupContextMenu(name)) RegisterContextMenu(menu);
  if (IsCurrentSheet(sheet)) sheetMenu_ = std::move(menu);
  SetSheetValue(&CQVGridSettings::contextMenu, name, redraw, sheet);
}

std::shared_ptr<CQVContextMenu> CQVGrid::GetContextMenu(int sheet) const {
  const CQVGridSettings* record = GetGridSettings(sheet);
  // A record holds just the menu's name, so the object is found through the registered menus;
  // without a record the grid's own pointer answers.
  return record != nullptr ? LookupContextMenu(record->contextMenu) : sheetMenu_;
}

void CQVGrid::SetGridSettingsFile(const std::string& path) {
  // A bare file name leaves the directory as it was.
  if (path.find_first_of(":\\") == std::string::npos) {
    settingsFileName_ = path;
    return;
  }
  const std::size_t nameStart = path.rfind('\\') + 1;  // 0 when there is only a drive.
  settingsFileDir_ = path.substr(0, nameStart);
  settingsFileName_ = path.substr(nameStart);
}

}  // namespace qv
