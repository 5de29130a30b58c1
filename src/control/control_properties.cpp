// Most properties read the sheet on display and write it. Many also become the default of new
// sheets, and with that what the container stores.
#include "control/control_properties.h"

#include <algorithm>
#include <array>
#include <functional>

#include "control/automation/cell_type_numbers.h"
#include "control/ole_control.h"
#include "control/sheet_commands.h"
#include "framework/ui/resources.h"
#include "model/data_source.h"
#include "resources/resource.h"

namespace qv {
namespace {

using Control = CQVOleControl;
using Record = CQVGridSettings;

// Windows numbers the horizontal bar 0, so 0 cannot stand for no bar. This value lies outside the
// SB_ constants used below.
constexpr int kNeitherBar = 4;
// The grid's codes for the host's 0 (none), 1 (horizontal), 2 (vertical) and 3 (both).
constexpr std::array kBarCodes{kNeitherBar, SB_HORZ, SB_VERT, SB_BOTH};

// The host sees these as 1, 2 and 3. It can pass any other short as well, which SelectionFlags
// allows for.
enum class SelectionMode : short { Single = 1, Multiple, Extended };

// A sheet's value is also the default of new sheets, and what the container stores. That holds
// before the control has a window as well: a host that sets up the control first must see it so.
template <typename Change>
void KeepAsDefault(Control& control, Change change) {
  // The change is a function rather than a value, so that a caller can apply the same one to the
  // sheet's record and to this template.
  change(control.Template());
  control.SetModified();
  control.InvalidateControl();
}

void Relayout(Control& control) {
  // Without a window there is no rectangle to work out, and the modified mark is left out too.
  // DefaultSize and SetDisableNoScroll still set it through KeepAsDefault.
  if (!control.Hwnd()) return;
  control.RecalcGridRect();
  control.RecalcAndRedraw();
  control.SetModified();
  control.InvalidateControl();
}

// One half of a field that a record has for rows and for columns.
template <typename T>
auto Of(Axis axis, PerAxis<T> Record::*field) {
  // Returns a reference, so one accessor serves for reading a constant record and for writing a
  // changeable one. Callers use it through std::invoke, which takes a plain member pointer just as
  // well.
  return [=](auto& record) -> auto& { return (record.*field)[axis]; };
}

template <typename Field, typename T>
void PutValue(Control& control, Field field, T value) {
  // The same change is applied to the sheet and then to the template, so the two cannot drift
  // apart.
  const auto change = [&](Record& record) {
    auto& stored = std::invoke(field, record);
    // The host's type may differ from the field's: RowColUnits arrives as a short and is stored as
    // a SizeUnits.
    stored = static_cast<std::remove_reference_t<decltype(stored)>>(value);
  };
  // If no sheet was updated there is nothing to redraw, but the value still becomes the default.
  if (control.UpdateSheet(kCurrentSheet, change)) control.RecalcAndRedraw();
  KeepAsDefault(control, change);
}

template <typename T, typename Field>
auto Reader(Field field) {
  // The field is captured by value, because the property table keeps this function long after
  // Reader has returned.
  return
      [field](Control& control) { return static_cast<T>(std::invoke(field, control.Settings())); };
}

// A property that is just a field of the sheet's record, and has the type T for the host.
template <typename T, typename Field>
auto SheetValue(MemberName name, Field field) {
  return Property(name, Reader<T>(field),
                  [=](Control& control, T value) { PutValue(control, field, value); });
}

// The default keeps a system colour as such, so that it follows the user's scheme.
auto SheetColor(MemberName name, COLORREF Record::*field) {
  // The sheet gets the colour as plain RGB, the default the value as the host gave it. Reading
  // goes to the sheet, so a system colour comes back as the RGB value it stood for when it was
  // set.
  return Property(name, Reader<OLE_COLOR>(field), [field](Control& control, OLE_COLOR color) {
    control.SetSheetValue(field, ToRgb(color), true, kCurrentSheet);
    KeepAsDefault(control, [&](Record& record) { record.*field = color; });
  });
}

void SetHwndBackColor(Control& control, OLE_COLOR color) {
  // Unlike SheetColor, this converts before storing, so the default holds plain RGB too and does
  // not follow a later change of scheme.
  PutValue(control, &Record::hwndBackColor, ToRgb(color));
}

auto LineCount(MemberName name, Axis axis) {
  return Property(name, Reader<int>(Of(axis, &Record::count)), [axis](Control& control, int count) {
    // A count the control does not accept changes neither the sheet nor the default.
    if (!control.AcceptsLineCount(axis, count, kCurrentSheet)) return;
    control.SetLineCount(axis, count, true, kCurrentSheet);
    // Negative counts are stored as 0 in the default, so that new sheets do not start with a count
    // below zero.
    KeepAsDefault(control, [&](Record& record) { record.count[axis] = std::max(0, count); });
  });
}

auto DockedCount(MemberName name, Axis axis) {
  const auto field = Of(axis, &Record::docked);
  return Property(name, Reader<short>(field), [field](Control& control, short count) {
    // A negative count means no docked lines: -3 is stored as 0, in the sheet and in the default.
    PutValue(control, field, std::max<int>(0, count));
  });
}

auto DefaultSize(MemberName name, Axis axis) {
  // The host sees one number, whose unit depends on the sheet's RowColUnits. The same size
  // therefore reads differently after the unit has changed.
  const auto get = [axis](Control& control) {
    const Record& sheet = control.Settings();
    if (sheet.rowColUnits == SizeUnits::Pixels) return sheet.defaultSizePixels[axis];
    // A size in characters can have a fraction, which is cut off: 8.5 reads as 8. Clamping comes
    // first, because converting a floating-point value outside the range of int is undefined.
    return static_cast<int>(std::clamp<double>(sheet.defaultSizeChars[axis], 0, INT_MAX));
  };
  return Property(name, get, [axis](Control& control, int size) {
    // The size is taken in the unit the sheet uses now, the same one the getter reports.
    control.SetDefaultLineSize(axis, static_cast<float>(size), axis == Axis::Column,
                               control.Settings().rowColUnits, kCurrentSheet);
    Relayout(control);
    KeepAsDefault(control, [&](Record& record) {
      // Both sizes are copied from the sheet instead of storing the argument, which is in one unit
      // only. This has to come after SetDefaultLineSize, or the template would receive the old
      // sizes.
      record.defaultSizePixels[axis] = control.Settings().defaultSizePixels[axis];
      record.defaultSizeChars[axis] = control.Settings().defaultSizeChars[axis];
    });
  });
}

auto ScrollPos(MemberName name, Axis axis) {
  // A scroll position belongs to the view on display. It is not made a default for new sheets.
  return Property(name, Reader<int>(Of(axis, &Record::scrollPos)),
                  [axis](Control& control, int line) { control.SetFirstShown(axis, line, true); });
}

auto OwnFlag(MemberName name, bool ControlProperties::*flag) {
  return Property(
      name, [flag](Control& control) { return control.Properties().*flag; },
      [flag](Control& control, bool value) {
        // These flags belong to the control as a whole, so neither a sheet nor the template is
        // touched and nothing is redrawn.
        control.Properties().*flag = value;
        control.SetModified();
      });
}

// The type library's enumerations have 32 bits.
template <typename Mode>
auto OwnMode(MemberName name, Mode ControlProperties::*mode) {
  return Property(
      name, [mode](Control& control) { return static_cast<int>(control.Properties().*mode); },
      [mode](Control& control, int value) {
        control.Properties().*mode = static_cast<Mode>(value);
        control.SetModified();
      });
}

void SetSelectionFlags(Control& control, int flags) {
  control.SetSelectionMode(flags, false, kCurrentSheet);
  // With a window, the current cell is given up as well, so that the new mode does not start from
  // a cell chosen under the old one. Before that there is no selection on screen to drop.
  if (control.Hwnd()) control.SetCurrentCell(kNoIndex, kNoIndex);
  KeepAsDefault(control, [&](Record& record) { record.selectionMode = flags; });
}

// List box behaviour and the selection mode share one set of flags. Each of the two properties
// reads its own part and must preserve the other's when it is written.
bool GetListboxMode(Control& control) { return control.Settings().selectionMode & kSelectListBox; }

SelectionMode GetSelectionMode(Control& control) {
  const int flags = control.Settings().selectionMode;
  // Multiple is tested first and so wins if both bits are set. With neither bit the mode is
  // Single.
  if (flags & kSelectMultiple) return SelectionMode::Multiple;
  return flags & kSelectExtended ? SelectionMode::Extended : SelectionMode::Single;
}

int SelectionFlags(bool listBox, SelectionMode mode) {
  // The style is one of two exclusive choices, and the mode adds at most one bit to it. A list box
  // with Multiple gives kSelectListBox | kSelectMultiple.
  const int style = listBox ? kSelectListBox : kSelectNormal;
  switch (mode) {
    case SelectionMode::Single:
      return style;
    case SelectionMode::Multiple:
      return style | kSelectMultiple;
    case SelectionMode::Extended:
      return style | kSelectExtended;
  }
  // Reached when the host passes a number outside 1 to 3, for example 7. The result is then normal
  // extended selection, whatever the list box flag says.
  return kSelectNormal | kSelectExtended;
}

void SetSelectionMode(Control& control, SelectionMode mode) {
  // The list box half is read back from the sheet and passed along, so that changing the mode does
  // not switch it off.
  SetSelectionFlags(control, SelectionFlags(GetListboxMode(control), mode));
}

void SetListboxMode(Control& control, bool listBox) {
  // The counterpart of SetSelectionMode: here the mode is read back and kept. A sheet in Multiple
  // stays in Multiple when the list box is turned on.
  SetSelectionFlags(control, SelectionFlags(listBox, GetSelectionMode(control)));
}

short GetDisableNoScroll(Control& control) {
  // The place of the code in the table is the host's number: SB_VERT is 1 for Windows but stands
  // at place 2, so the host reads 2. A code not in the table reads as 0.
  const auto* found = std::ranges::find(kBarCodes, control.Settings().disableNoScroll);
  return static_cast<short>(found == kBarCodes.end() ? 0 : found - kBarCodes.begin());
}

void SetDisableNoScroll(Control& control, short value) {
  // Values outside 0 to 3 leave the setting alone; the check also keeps the index inside the
  // table.
  if (value >= 0 && value < std::ssize(kBarCodes)) {
    control.SetDisableNoScroll(kBarCodes[value], true);
  }
  Relayout(control);
  KeepAsDefault(control, [&](Record& record) {
    // Taken from the sheet and not from the argument, since the argument may have been rejected
    // and is in the host's numbering, not the grid's.
    record.disableNoScroll = control.Settings().disableNoScroll;
  });
}

void SetShowTabs(Control& control, bool show) {
  // The choice is kept apart from the live state that the next call sets.
  control.Properties().storedShowTabs = show;
  control.SetShowTabs(show, true);
  control.InvalidateControl();
  control.SetModified();
}

std::string GetDefaultCellType(Control& control) {
  return control.GetDefaultCellType(kCurrentSheet);
}

void SetDefaultCellType(Control& control, const std::string& name) {
  control.SetDefaultCellType(name, kCurrentSheet);
  control.RecalcAndRedraw();
  control.SetModified();
  // The template changes before it is handed over, so that the data source receives the new cell
  // type with it. Without a data source the template alone remembers it.
  control.Template().defaultCellType = name;
  if (control.DataSource()) control.DataSource()->SetGridSettings(control.Template());
}

// The same setting as DefaultCellType, expressed as a number. Both directions go through the name,
// so there is no second value to keep in step.
int GetDefaultCellID(Control& control) { return NumberOfCellClass(GetDefaultCellType(control)); }

void SetDefaultCellID(Control& control, int id) {
  SetDefaultCellType(control, CellClassNameOfNumber(id));
}

void SetPropertyFile(Control& control, const std::string& path) {
  control.Properties().propertyFile = path;
  control.SetModified();
  control.Persistence().DropStandIn();
  control.Persistence().OpenPropertyFile();
}

void SetMousePointer(Control& control, short pointer) {
  constexpr short kNoDrop = 12;
  // Windows no longer has the icon and size cursors, 4 and 5. Their successors stand in.
  const std::array<const char*, 16> systemCursors{
      nullptr,      IDC_ARROW,  IDC_CROSS,    IDC_IBEAM,  IDC_ARROW,   IDC_SIZEALL,
      IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,
      nullptr,      IDC_ARROW,  IDC_HELP,     IDC_SIZEALL};
  // The host's number is kept as it came, so it reads back unchanged even when no cursor belongs
  // to it.
  control.Properties().mousePointer = pointer;
  // 0 removes the override, and the grid chooses its cursor itself again.
  if (pointer == 0) {
    control.SetOverrideCursor(nullptr);
  } else if (pointer == kNoDrop) {
    // This shape comes from the control's own resources. Both 0 and 12 are dealt with before the
    // table is consulted, which is why the table holds null in those two places.
    control.SetOverrideCursor(LoadCursorResource(IDC_CURSOR_NO_DROP));
  } else if (pointer > 0 && pointer < std::ssize(systemCursors)) {
    control.SetOverrideCursor(LoadCursor(nullptr, systemCursors[pointer]));
  }
}

void SetCurrentSheet(Control& control, const std::string& name) {
  control.SetModified();
  // This entry is not the name of a sheet but the request for a new one, so it must be caught
  // before the lookup.
  if (name == kNewSheetChoice) return AppendSheetByDialog(control);
  // Without a data source no name can be found. An unknown name leaves the current sheet as it is.
  const int sheet = control.DataSource() ? control.DataSource()->GetSheetIndex(name) : kNoIndex;
  if (sheet != kNoIndex) control.ActivateSheet(sheet);
}

}  // namespace

short GetScrollBars(Control& control) {
  const PerAxis<bool> shown = control.Settings().scrollBar;
  // The two bars act as bits: 1 for the horizontal one, which moves through the columns, and 2 for
  // the vertical one. Both together give 3, matching the places in kBarCodes.
  return static_cast<short>((shown.columns ? 1 : 0) | (shown.rows ? 2 : 0));
}

void SetScrollBars(Control& control, short value) {
  // The grid's own code for no bar is accepted from the host too and means the same as 0. Other
  // values outside 0 to 3 change no bar, though the layout is still worked out again.
  if (value == kNeitherBar) value = 0;
  if (value >= 0 && value < std::ssize(kBarCodes)) control.SetScrollBars(kBarCodes[value], false);
  Relayout(control);
}

void SetShowAddRow(Control& control, bool show) {
  // The sheet on display is changed first, then the default for new sheets.
  control.SetShowAddRow(show, true, kCurrentSheet);
  KeepAsDefault(control, [&](Record& record) { record.showAddRow = show; });
}

// The numbers run on from one entry to the next and interlock with the table of methods:
// DefaultCellType ends the first run at 25, the methods take 26 to 31, and PropertyFile goes on at
// 32. A new entry within a run would renumber those after it and collide with the other table.
const DispatchTable<Control> kControlProperties{
    SheetValue<bool>({Id(1), "GridLines"}, &Record::gridLines),
    LineCount("Rows", Axis::Row),
    LineCount("Columns", Axis::Column),
    SheetValue<bool>("ColSelect", Of(Axis::Column, &Record::selectable)),
    SheetValue<bool>("ColResize", Of(Axis::Column, &Record::resizable)),
    SheetValue<bool>("RowSelect", Of(Axis::Row, &Record::selectable)),
    SheetValue<bool>("RowResize", Of(Axis::Row, &Record::resizable)),
    SheetColor("GridLineColor", &Record::gridLineColor),
    Property("SelectionMode", &GetSelectionMode, &SetSelectionMode),
    Property("ScrollBars", &GetScrollBars, &SetScrollBars),
    Property("DisableNoScroll", &GetDisableNoScroll, &SetDisableNoScroll),
    SheetValue<bool>("AutoSizeColumns", &Record::autoSizeColumns),
    DefaultSize("DefaultColumnWidth", Axis::Column),
    SheetValue<bool>("OLEDragAndDrop", &Record::oleDragAndDrop),
    DefaultSize("DefaultRowHeight", Axis::Row),
    SheetValue<short>("SizingRegionWidth", &Record::sizingRegionWidth),
    SheetValue<bool>("ThumbScroll", &Record::thumbScroll),
    SheetValue<short>("RowColUnits", &Record::rowColUnits),
    Property(
        "GridSettings", [](Control& control) { return control.Persistence().GetGridSettings(); },
        [](Control& control, const VARIANT& value) {
          control.Persistence().SetGridSettings(value);
        }),
    Property("ShowTabs", &Control::GetShowTabs, &SetShowTabs),
    Property(
        "NumSheets", [](Control& control) { return static_cast<short>(control.GetSheetCount()); },
        [](Control& control, short /*ignored*/) { control.SetModified(); }),
    Property("ListboxMode", &GetListboxMode, &SetListboxMode),
    SheetColor("HeaderCellColor", &Record::fixedCellColor),
    Property("AddRow", Reader<bool>(&Record::showAddRow), &SetShowAddRow),
    Property("DefaultCellType", &GetDefaultCellType, &SetDefaultCellType),

    Property(
        {Id(32), "PropertyFile"},
        [](Control& control) { return control.Properties().propertyFile; }, &SetPropertyFile),
    OwnFlag("WantOnGetCellText", &ControlProperties::wantOnGetCellText),
    OwnFlag("WantOnSetCellText", &ControlProperties::wantOnSetCellText),
    SheetValue<bool>("SizeColumnTopToBottom", Of(Axis::Column, &Record::sizeAcrossCells)),
    SheetValue<bool>("SizeRowLeftToRight", Of(Axis::Row, &Record::sizeAcrossCells)),
    DockedCount("DockedRows", Axis::Row),
    DockedCount("DockedColumns", Axis::Column),
    SheetValue<short>("ColumnDragStyle", Of(Axis::Column, &Record::lineDragStyle)),
    SheetValue<short>("RowDragStyle", Of(Axis::Row, &Record::lineDragStyle)),
    SheetValue<short>("RangeDragStyle", &Record::rangeDragStyle),
    Property("HwndBackColor", Reader<OLE_COLOR>(&Record::hwndBackColor), &SetHwndBackColor),
    SheetValue<short>("TabControlStyle", &Record::tabControlStyle),
    SheetValue<bool>("HiliteNoFocus", &Record::hiliteNoFocus),
    SheetValue<bool>("ClipHeadings", &Record::clipHeadings),
    SheetValue<bool>("ShowEditIndicators", &Record::showEditIndicators),
    Property(
        "MousePointer", [](Control& control) { return control.Properties().mousePointer; },
        &SetMousePointer),

    Property({Id(65), "DefaultCellID"}, &GetDefaultCellID, &SetDefaultCellID),
    ScrollPos("VScrollPos", Axis::Row),
    ScrollPos("HScrollPos", Axis::Column),
    Property(
        {Id(71), "CurrentSheet"},
        [](Control& control) { return control.GetSheetName(kCurrentSheet); }, &SetCurrentSheet),
    OwnMode({Id(76), "OLEDragMode"}, &ControlProperties::dragMode),
    OwnMode("OLEDropMode", &ControlProperties::dropMode),
};

void CQVOleControl::OnBackColorChanged() {
  // The container's colour may be a system colour. It is converted once, and sheet and default
  // receive the same RGB value.
  const COLORREF color = ToRgb(Stock().BackColor());
  SetSheetBackColor(color, true, kCurrentSheet);
  KeepAsDefault(*this, [&](Record& record) { record.backColor = color; });
}

void CQVOleControl::OnForeColorChanged() {
  // The stock colour is turned into RGB before it reaches the sheet.
  SetSheetTextColor(ToRgb(Stock().ForeColor()), true, kCurrentSheet);
  InvalidateControl();
}

void CQVOleControl::OnFontChanged() {
  const LOGFONT font = Stock().LogFont();
  // The height is in pixels and is usually negative, which in a LOGFONT means the height of the
  // characters without leading; only the size matters here. A height of -16 at 96 dots per inch
  // gives 16 * 72 / 96 = 12 points. MulDiv rounds to the nearest point.
  const int points = MulDiv(std::abs(font.lfHeight), kPointsPerInch, Metrics().dpi.rows);
  Template().font = font;
  Template().fontSize = points;
  // Handed over only now that font and size are both in the template, so that the data source does
  // not get one without the other.
  if (DataSource()) DataSource()->SetGridSettings(Template());
  SetSheetFont(font, false, points, kCurrentSheet);
  // The grid's rectangle is worked out again before the redraw, which depends on it.
  RecalcGridRect();
  RecalcAndRedraw();
  InvalidateControl();
}

}  // namespace qv
