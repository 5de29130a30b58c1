// The properties of the sheet object: what a sheet keeps in its record, its name and its binding.
#include <cstring>

#include "control/automation/cell_type_numbers.h"
#include "control/automation/sheet_object.h"
#include "control/module.h"
#include "framework/ui/gdi.h"
#include "grid/cell_type_registry.h"
#include "grid/grid.h"
#include "model/data_source.h"
#include "model/database_request.h"
#include "model/gco_mappings.h"

namespace qv {
namespace {

using Record = CQVGridSettings;

// The values of SelectionMode, and the one of ScrollBars that has no SB_ code.
enum class SelectionStyle : short { Single = 1, Multiple, Extended };
constexpr short kNoScrollBars = 4;

// A sheet without a record reads as the one on display.
template <typename Reader>
auto FromRecord(const CQVSheet& sheet, Reader read) {
  const auto grid = sheet.Grid();
  const Record* record = grid->SheetSettings(sheet.SheetIndex());
  return read(record ? *record : grid->Settings());
}

// `Wire` is the type that the host sees.
template <typename Wire, auto field>
Wire GetField(CQVSheet& sheet) {
  return FromRecord(sheet, [](const Record& record) { return static_cast<Wire>(record.*field); });
}

template <typename Wire, auto field, Axis axis>
Wire GetField(CQVSheet& sheet) {
  return FromRecord(sheet,
                    [](const Record& record) { return static_cast<Wire>((record.*field)[axis]); });
}

// `setter` is one of the grid's that take a value, the redraw flag and a sheet.
template <typename Wire, auto setter>
void Put(CQVSheet& sheet, Wire value) {
  (*sheet.Grid().*setter)(value, true, sheet.SheetIndex());
}

template <auto setter>
void PutTranslated(CQVSheet& sheet, OLE_COLOR color) {
  Put<COLORREF, setter>(sheet, ToRgb(color));
}

void IgnoreFlag(CQVSheet& /*sheet*/, bool /*value*/) {}

void PutNumRows(CQVSheet& sheet, int count) {
  if (sheet.Grid()->AcceptsLineCount(Axis::Row, count, sheet.SheetIndex())) {
    Put<int, &CQVGrid::SetNumRows>(sheet, count);
  }
}

int GetCellType(CQVSheet& sheet) {
  const auto grid = sheet.Grid();
  const CQVGCOMappings* mappings = grid->GetGCOMappings(sheet.SheetIndex());
  return mappings ? NumberOfCellClass(mappings->defaultClass) : 0;
}

void SetCellType(CQVSheet& sheet, int number) {
  const CellClass* cellClass = CellClassOfNumber(number);
  if (!cellClass) return;
  const auto grid = sheet.Grid();
  const int index = sheet.SheetIndex();
  if (CQVGCOMappings* mappings = grid->GetGCOMappings(index)) {
    mappings->defaultClass = cellClass->name;
  }
  grid->UpdateSheet(index, [&](Record& record) { record.defaultCellType = cellClass->name; });
  if (grid->IsCurrentSheet(index)) grid->SetGridDefaultCellType(*cellClass, true);
}

std::string GetDefaultCellType(CQVSheet& sheet) {
  return sheet.HasControl() ? sheet.Grid()->GetDefaultCellType(sheet.SheetIndex()) : "";
}

void SetDefaultCellType(CQVSheet& sheet, const std::string& name) {
  const auto grid = sheet.Grid();
  grid->SetDefaultCellType(name, sheet.SheetIndex());
  grid->RecalcAndRedraw();
}

std::string GetFontName(CQVSheet& sheet) {
  return FromRecord(sheet, [](const Record& record) {
    return std::string(record.font.lfFaceName, strnlen(record.font.lfFaceName, LF_FACESIZE));
  });
}

bool IsFontBold(CQVSheet& sheet) {
  return FromRecord(sheet, [](const Record& record) { return record.font.lfWeight == FW_BOLD; });
}

template <BYTE LOGFONT::*effect>
bool HasFontEffect(CQVSheet& sheet) {
  return FromRecord(sheet, [](const Record& record) { return record.font.*effect != 0; });
}

std::string GetName(CQVSheet& sheet) { return sheet.Grid()->GetSheetName(sheet.SheetIndex()); }

void SetName(CQVSheet& sheet, const std::string& name) {
  sheet.Grid()->SetSheetName(sheet.SheetIndex(), name);
}

template <Axis axis>
short GetVisibleCount(CQVSheet& sheet) {
  return static_cast<short>(sheet.Grid()->VisibleCount(axis));
}

void SetUnits(CQVSheet& sheet, short units) {
  sheet.Grid()->SetRowColUnits(static_cast<SizeUnits>(units), true, sheet.SheetIndex());
}

int SelectionFlags(CQVSheet& sheet) { return GetField<int, &Record::selectionMode>(sheet); }

bool IsListBoxMode(CQVSheet& sheet) { return (SelectionFlags(sheet) & kSelectListBox) != 0; }

SelectionStyle GetSelectionStyle(CQVSheet& sheet) {
  const int flags = SelectionFlags(sheet);
  if (flags & kSelectMultiple) return SelectionStyle::Multiple;
  return flags & kSelectExtended ? SelectionStyle::Extended : SelectionStyle::Single;
}

int FlagsFor(SelectionStyle style, bool listBox) {
  return (style == SelectionStyle::Multiple ? kSelectMultiple : 0) |
         (style == SelectionStyle::Extended ? kSelectExtended : 0) |
         (listBox ? kSelectListBox : kSelectNormal);
}

void SetSelectionStyle(CQVSheet& sheet, SelectionStyle style) {
  const auto grid = sheet.Grid();
  grid->SetSelectionMode(FlagsFor(style, IsListBoxMode(sheet)), true, sheet.SheetIndex());
  grid->SetCurrentCell(kNoIndex, kNoIndex);
}

void SetListBoxMode(CQVSheet& sheet, bool listBox) {
  const auto grid = sheet.Grid();
  if (listBox != IsListBoxMode(sheet)) {
    grid->SetSelectionMode(FlagsFor(GetSelectionStyle(sheet), listBox), true, sheet.SheetIndex());
  }
  grid->SetCurrentCell(kNoIndex, kNoIndex);
}

template <Axis axis>
float GetDefaultSize(CQVSheet& sheet) {
  return FromRecord(sheet, [](const Record& record) {
    return record.rowColUnits == SizeUnits::Chars
               ? record.defaultSizeChars[axis]
               : static_cast<float>(record.defaultSizePixels[axis]);
  });
}

template <Axis axis>
void SetDefaultSize(CQVSheet& sheet, float size) {
  sheet.Grid()->SetDefaultLineSize(axis, size, true, kDefaultUnits, sheet.SheetIndex());
}

short GetScrollBars(CQVSheet& sheet) {
  const auto [vertical, horizontal] = GetField<PerAxis<bool>, &Record::scrollBar>(sheet);
  if (vertical) return horizontal ? SB_BOTH : SB_VERT;
  return horizontal ? SB_HORZ : kNoScrollBars;
}

int GetRowCacheIncrement(CQVSheet& sheet) {
  const auto grid = sheet.Grid();
  const CQVDataSource* source = grid->DataSource();
  return source ? source->GetRowCacheIncrement(grid->ResolveSheet(sheet.SheetIndex())) : 0;
}

void SetRowCacheIncrement(CQVSheet& sheet, int rows) {
  const auto grid = sheet.Grid();
  if (!grid->HasSheet(sheet.SheetIndex())) return;
  grid->DataSource()->SetRowCacheIncrement(rows, grid->ResolveSheet(sheet.SheetIndex()));
  sheet.RefreshFromSource();
}

ComPtr<IDispatch> GetDataLink(CQVSheet& sheet) {
  const auto grid = sheet.Grid();
  const CQVDatabaseRequest* request = grid->GetDatabaseRequest(sheet.SheetIndex());
  return request ? request->dataLink : nullptr;
}

void SetDataLink(CQVSheet& sheet, IDispatch* dataLink) {
  const auto grid = sheet.Grid();
  CQVDatabaseRequest* request = grid->GetDatabaseRequest(sheet.SheetIndex());
  if (!request) return;
  if (dataLink && ThisBuild().dataLinkModifiesRequest) request->modified = true;
  request->dataLink = dataLink;
}

}  // namespace

const DispatchTable<CQVSheet> kSheetProperties{
    Property("CellType", &GetCellType, &SetCellType),
    Property("TextColor", &GetField<OLE_COLOR, &Record::textColor>,
             &PutTranslated<&CQVGrid::SetSheetTextColor>),
    Property("BackColor", &GetField<OLE_COLOR, &Record::backColor>,
             &PutTranslated<&CQVGrid::SetSheetBackColor>),
    Property("FontName", &GetFontName, &Put<const std::string&, &CQVGrid::SetSheetFontName>),
    Property("FontBold", &IsFontBold, &Put<bool, &CQVGrid::SetSheetFontBold>),
    Property("FontItalic", &HasFontEffect<&LOGFONT::lfItalic>,
             &Put<bool, &CQVGrid::SetSheetFontItalic>),
    Property("FontSize", &GetField<short, &Record::fontSize>,
             &Put<short, &CQVGrid::SetSheetFontSize>),
    Property("FontStrikeThru", &HasFontEffect<&LOGFONT::lfStrikeOut>,
             &Put<bool, &CQVGrid::SetSheetFontStrikeThru>),
    Property(
        "FontTransparent", [](CQVSheet& /*sheet*/) { return false; }, &IgnoreFlag),
    Property("FontUnderline", &HasFontEffect<&LOGFONT::lfUnderline>, &IgnoreFlag),
    Property("SheetName", &GetName, &SetName),
    ReadOnly("SheetIndex", &CQVSheet::SheetIndex),
    Property("Name", &GetName, &SetName),
    ReadOnly("VisibleRows", &GetVisibleCount<Axis::Row>),
    ReadOnly("VisibleColumns", &GetVisibleCount<Axis::Column>),
    Property("RowColUnits", &GetField<short, &Record::rowColUnits>, &SetUnits),
    Property("ListBoxMode", &IsListBoxMode, &SetListBoxMode),
    Property("SelectionMode", &GetSelectionStyle, &SetSelectionStyle),
    Property("GridLines", &GetField<bool, &Record::gridLines>, &Put<bool, &CQVGrid::SetGridLines>),
    Property("NumRows", &GetField<int, &Record::count, Axis::Row>, &PutNumRows),
    Property("NumColumns", &GetField<int, &Record::count, Axis::Column>,
             &Put<int, &CQVGrid::SetNumColumns>),
    Property("ColSelect", &GetField<bool, &Record::selectable, Axis::Column>,
             &Put<bool, &CQVGrid::SetColSelect>),
    Property("ColResize", &GetField<bool, &Record::resizable, Axis::Column>,
             &Put<bool, &CQVGrid::SetColResize>),
    Property("RowSelect", &GetField<bool, &Record::selectable, Axis::Row>,
             &Put<bool, &CQVGrid::SetRowSelect>),
    Property("RowResize", &GetField<bool, &Record::resizable, Axis::Row>,
             &Put<bool, &CQVGrid::SetRowResize>),
    Property("GridLineColor", &GetField<OLE_COLOR, &Record::gridLineColor>,
             &Put<OLE_COLOR, &CQVGrid::SetGridLineColor>),
    Property("FixedCellColor", &GetField<OLE_COLOR, &Record::fixedCellColor>,
             &Put<OLE_COLOR, &CQVGrid::SetFixedCellColor>),
    Property("DisableNoScroll", &GetField<short, &Record::disableNoScroll>,
             &Put<short, &CQVGrid::SetDisableNoScroll>),
    Property("DefaultColumnWidth", &GetDefaultSize<Axis::Column>, &SetDefaultSize<Axis::Column>),
    Property("OleDragAndDrop", &GetField<bool, &Record::oleDragAndDrop>,
             &Put<bool, &CQVGrid::SetOleDragAndDrop>),
    Property("DefaultRowHeight", &GetDefaultSize<Axis::Row>, &SetDefaultSize<Axis::Row>),
    Property("SizingRegionWidth", &GetField<short, &Record::sizingRegionWidth>,
             &Put<short, &CQVGrid::SetSizingRegionWidth>),
    Property("ThumbScroll", &GetField<short, &Record::thumbScroll>,
             &Put<short, &CQVGrid::SetThumbScroll>),
    Property("ScrollBars", &GetScrollBars, &Put<short, &CQVGrid::SetScrollBars>),
    Property("FixedColumns", &GetField<short, &Record::fixed, Axis::Column>,
             &Put<short, &CQVGrid::SetFixedColumns>),
    Property("FixedRows", &GetField<short, &Record::fixed, Axis::Row>,
             &Put<short, &CQVGrid::SetFixedRows>),
    Property("ShowAddRow", &GetField<bool, &Record::showAddRow>,
             &Put<bool, &CQVGrid::SetShowAddRow>),
    Property("AutoSizeColumns", &GetField<bool, &Record::autoSizeColumns>,
             &Put<bool, &CQVGrid::SetAutoSizeColumns>),
    Property("DefaultCellType", &GetDefaultCellType, &SetDefaultCellType),
    Property("RowCacheIncrement", &GetRowCacheIncrement, &SetRowCacheIncrement),
    Property("DataLink", &GetDataLink, &SetDataLink),
};

}  // namespace qv
