// The sheet object's methods. Most are those of a row, column, range or cell made for the call.
#include "control/automation/sheet_object.h"

#include "control/automation/block_objects.h"
#include "control/automation/cell_type_numbers.h"
#include "control/automation/database_request_object.h"
#include "control/automation/line_objects.h"
#include "control/automation/report_object.h"
#include "control/module.h"
#include "control/ole_control.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "grid/cell_type_registry.h"
#include "model/database_request.h"
#include "model/sheet.h"

namespace qv {
namespace {

constexpr Axis kRow = Axis::Row;
constexpr Axis kColumn = Axis::Column;

template <Axis axis>
ComPtr<LineObject> Line(const CQVSheet& sheet, int line) {
  if constexpr (axis == kRow) {
    return sheet.Row(line);
  } else {
    return sheet.Column(line);
  }
}

// Make a method of the sheet from one of a line, a cell or a range: it takes the indexes first.
template <Axis axis, auto method, typename... Args>
auto OnLine(CQVSheet& sheet, int line, Args... args) {
  return (*Line<axis>(sheet, line).*method)(args...);
}

template <auto method, typename... Args>
auto OnCell(CQVSheet& sheet, int row, int column, Args... args) {
  return (*sheet.Cell(row, column).*method)(args...);
}

template <auto method, typename... Args>
auto OnRange(CQVSheet& sheet, int top, int left, int bottom, int right, Args... args) {
  return (*sheet.Range(top, left, bottom, right).*method)(args...);
}

bool GetSelection(CQVSheet& sheet, int& top, int& left, int& bottom, int& right, short index) {
  const std::optional<CellRange> found = sheet.Grid()->GetSelectionRect(index);
  const CellRange range = found.value_or(CellRange{});
  top = range.first.row;
  left = range.first.column;
  bottom = range.last.row;
  right = range.last.column;
  return found.has_value();
}

template <Axis axis>
int LineAtScreenIndex(CQVSheet& sheet, short index) {
  return sheet.Grid()->LineAtScreenIndex(axis, index);
}

template <Axis axis>
void DeleteLines(CQVSheet& sheet, int first, int count) {
  sheet.Grid()->DeleteLines(axis, first, count, true, sheet.SheetIndex());
}

std::string TypeOfNewLines(const CQVSheet& sheet, int cellType) {
  const CellClass* named = CellClassOfNumber(cellType);
  return named ? std::string(named->name) : sheet.Grid()->GetDefaultCellType(sheet.SheetIndex());
}

// A span refused for its size is told; the other refusals are not.
template <Axis axis>
void RequireRoomFor(const CQVSheet& sheet, int count) {
  const CQVGridSettings* record = sheet.Grid()->SheetSettings(sheet.SheetIndex());
  if (!record || count < 1) return;
  const std::int64_t room =
      std::int64_t{FirstReservedLine(record->docked[axis])} - record->count[axis];
  if (count <= room) return;
  throw ComError(E_INVALIDARG, Printf("The sheet has room for %lld more %s, not %d.",
                                      static_cast<long long>(std::max<std::int64_t>(room, 0)),
                                      axis == kRow ? "rows" : "columns", count));
}

template <Axis axis>
int InsertLines(CQVSheet& sheet, int before, int count, int cellType) {
  RequireRoomFor<axis>(sheet, count);
  sheet.Grid()->InsertLines(axis, TypeOfNewLines(sheet, cellType), before, count, true,
                            sheet.SheetIndex());
  return 0;
}

template <Axis axis>
int AddLines(CQVSheet& sheet, int count, int cellType) {
  const auto grid = sheet.Grid();
  const CQVGridSettings* record = grid->SheetSettings(sheet.SheetIndex());
  if (!record || !sheet.HasControl()) return kNoIndex;
  if (axis == Axis::Row && !grid->CanAppendRows(sheet.SheetIndex())) return kNoIndex;
  RequireRoomFor<axis>(sheet, count);
  const int first = record->count[axis];
  const bool added =
      grid->AddLines(axis, TypeOfNewLines(sheet, cellType), count, true, sheet.SheetIndex());
  return added ? first : kNoIndex;
}

ComPtr<CQVCell> GetCurrentCell(CQVSheet& sheet) {
  const CellPos cell = sheet.Grid()->CurrentCell();
  return sheet.Cell(cell.row, cell.column);
}

void BindColumn(CQVSheet& sheet, int column, short field) {
  sheet.Grid()->BindColumn(column, field, 1, true, sheet.SheetIndex());
}

template <Axis axis>
void RefreshLines(CQVSheet& sheet, int first, int last) {
  sheet.Grid()->InvalidateLines(axis, first, last);
}

void RefreshRange(CQVSheet& sheet, int top, int left, int bottom, int right) {
  sheet.Grid()->InvalidateCells(top, left, bottom, right);
}

void RefreshCell(CQVSheet& sheet, int row, int column) {
  RefreshRange(sheet, row, column, row, column);
}

ComPtr<IDispatch> GetDatabaseRequest(CQVSheet& sheet) {
  return MakeCom<COCXDatabaseRequest>(*sheet.Grid(), sheet.SheetIndex());
}

void SetEditEvent(CQVSheet& sheet, int top, int left, int bottom, short right, short code) {
  sheet.Range(top, left, bottom, right)->Apply(kEditEvent, static_cast<EditEvent>(code));
}

// With `reset`, the columns are unbound first and so set up anew.
template <bool reset>
void ReloadExternalData(CQVSheet& sheet) {
  const auto grid = sheet.Grid();
  CQVDatabaseRequest* request = grid->GetDatabaseRequest(sheet.SheetIndex());
  if (!request) return;
  request->modified = true;
  if (reset) grid->ResetExternalData(sheet.SheetIndex());
  sheet.RefreshFromSource();
}

bool Sort(CQVSheet& sheet, int major, bool ascending, int minor1, bool ascending1, int minor2,
          bool ascending2, int minor3, bool ascending3, bool callBack) {
  const auto grid = sheet.Grid();
  const auto sort = grid->NewSort(callBack);
  sort->SetMajorKey(major, ascending);
  sort->SetMinorKey(1, minor1, ascending1);
  sort->SetMinorKey(2, minor2, ascending2);
  sort->SetMinorKey(3, minor3, ascending3);
  return sort->DoSort();
}

// The auto-size options and the control styles are those of the current sheet.
template <auto setter>
void SetAutoSize(CQVSheet& sheet, bool on) {
  (*sheet.Grid().*setter)(on, kCurrentSheet);
}

template <Axis axis>
bool GetAutoSize(CQVSheet& sheet) {
  return sheet.Grid()->Settings().autoSizeLines[axis];
}

void SetAutoSizeVisibleOnly(CQVSheet& sheet, bool on) { sheet.Grid()->SetAutoSizeVisibleOnly(on); }

bool GetAutoSizeVisibleOnly(CQVSheet& sheet) {
  return sheet.Grid()->Settings().autoSizeVisibleOnly;
}

void SetControlStyles(CQVSheet& sheet, DWORD primary, DWORD secondary) {
  sheet.Grid()->SetSheetControlStyles({primary, secondary}, true, kCurrentSheet);
}

void SetExtendedControlStyle(CQVSheet& sheet, DWORD style) {
  sheet.Grid()->SetSheetExtendedControlStyle(style, true, kCurrentSheet);
}

const DispatchTable<CQVSheet> kSheetMembers{
    Include(kSheetProperties),
    Method({42, "Rows"}, &CQVSheet::Rows),
    Method("Row", &CQVSheet::Row),
    Method("Column", &CQVSheet::Column),
    Method("Columns", &CQVSheet::Columns),
    Method("Range", &CQVSheet::Range),
    Method("Cell", &CQVSheet::Cell),
    Method("ShowRow", &OnLine<kRow, &LineObject::Show, bool>),
    Method("ShowColumn", &OnLine<kColumn, &LineObject::Show, bool>),
    Method("IsRowHidden", &OnLine<kRow, &LineObject::IsHidden>),
    Method("IsRowVisible", &OnLine<kRow, &LineObject::IsVisible>),
    Method("IsColumnHidden", &OnLine<kColumn, &LineObject::IsHidden>),
    Method("IsColumnVisible", &OnLine<kColumn, &LineObject::IsVisible>),
    Method("IsRowSelected", &OnLine<kRow, &LineObject::IsSelected>),
    Method("IsColumnSelected", &OnLine<kColumn, &LineObject::IsSelected>),
    Method("IsCellSelected", &OnCell<&CQVCell::IsSelected>),
    Method("SelectCell", &OnCell<&CQVCell::Select, bool>),
    Method("SelectRange", &OnRange<&CQVRange::Select, bool>),
    Method("SelectRow", &OnLine<kRow, &LineObject::Select, bool>),
    Method("SelectColumn", &OnLine<kColumn, &LineObject::Select, bool>),
    Method("GetSelection", &GetSelection),
    Method("GetRowNdx", &LineAtScreenIndex<kRow>),
    Method("GetColNdx", &LineAtScreenIndex<kColumn>),
    Method("GetGridRow", &OnLine<kRow, &LineObject::GetScreenIndex>),
    Method("GetGridCol", &OnLine<kColumn, &LineObject::GetScreenIndex>),
    Method("GetRowHeight", &OnLine<kRow, &LineObject::GetSize, short>),
    Method("GetColWidth", &OnLine<kColumn, &LineObject::GetSize, short>),
    Method("SetRowHeight", &OnLine<kRow, &LineObject::SetSize, float, short>),
    Method("SetColWidth", &OnLine<kColumn, &LineObject::SetSize, float, short>),
    Method("LockRow", &OnLine<kRow, &LineObject::Lock, bool>),
    Method("LockColumn", &OnLine<kColumn, &LineObject::Lock, bool>),
    Method("IsRowLocked", &OnLine<kRow, &LineObject::IsLocked>),
    Method("IsColumnLocked", &OnLine<kColumn, &LineObject::IsLocked>),
    Method("ProtectRow", &OnLine<kRow, &LineObject::SetProtected, bool>),
    Method("ProtectColumn", &OnLine<kColumn, &LineObject::SetProtected, bool>),
    Method("ProtectCell", &OnCell<&CQVCell::SetProtected, bool>),
    Method("ProtectRange", &OnRange<&CQVRange::SetProtected, bool>),
    Method("IsRowProtected", &OnLine<kRow, &LineObject::IsProtected>),
    Method("IsColumnProtected", &OnLine<kColumn, &LineObject::IsProtected>),
    Method("IsCellProtected", &OnCell<&CQVCell::IsProtected>),
    Method("DeleteRow", &DeleteLines<kRow>),
    Method("DeleteColumn", &DeleteLines<kColumn>),
    Method("InsertColumn", &InsertLines<kColumn>),
    Method("InsertRow", &InsertLines<kRow>),
    Method("AddRow", &AddLines<kRow>),
    Method("AddColumn", &AddLines<kColumn>),
    Method("MoveColumn", &OnLine<kColumn, &LineObject::Move, int>),
    Method("MoveRow", &OnLine<kRow, &LineObject::Move, int>),
    Method("GetCurrentCell", &GetCurrentCell),
    Method("CopyColumn", &OnLine<kColumn, &LineObject::Copy, int>),
    Method("CopyRow", &OnLine<kRow, &LineObject::Copy, int>),
    Method("BindColumn", &BindColumn),
    Method("Report", [](CQVSheet& sheet) { return MakeCom<COcxReport>(ComPtr<CQVSheet>(&sheet)); }),
    Method("RefreshRow", &RefreshLines<kRow>),
    Method("RefreshColumn", &RefreshLines<kColumn>),
    Method("RefreshRange", &RefreshRange),
    Method("RefreshCell", &RefreshCell),
    Method("GetDatabaseRequest", &GetDatabaseRequest),
    Method("GetCellText", &CQVSheet::GetBlockText),
    Method("SetCellText", &CQVSheet::SetBlockText),
    Method("GroupCells", &OnRange<&CQVRange::GroupCells>),
    Method("UnGroupCells", &OnRange<&CQVRange::UnGroupCells>),
    Method("SetEditEvent", &SetEditEvent),
    Method("ResetExternalData", &ReloadExternalData<true>),
    Method("RefreshExternalData", &ReloadExternalData<false>),
    Method("Export", &CQVSheet::Export),
    Method("Import", &CQVSheet::Import),
    Method("Sort", &Sort),
    Method("Seek", &CQVSheet::Seek),
    Method("Replace", &CQVSheet::Replace),
    Method("SetAutoSizeRowHeight", &SetAutoSize<&CQVGrid::SetAutoSizeRowHeight>),
    Method("SetAutoSizeColumnWidth", &SetAutoSize<&CQVGrid::SetAutoSizeColumnWidth>),
    Method("SetAutoSizeVisibleOnly", &SetAutoSizeVisibleOnly),
    Method("SetControlStyles", &SetControlStyles),
    Method("SetExtendedControlStyle", &SetExtendedControlStyle),
    Method("CopyToClipboard", &CQVSheet::CopyToClipboard),
    Method("GetAutoSizeRowHeight", &GetAutoSize<kRow>),
    Method("GetAutoSizeColumnWidth", &GetAutoSize<kColumn>),
    Method("GetAutoSizeVisibleOnly", &GetAutoSizeVisibleOnly),
};

}  // namespace

CQVSheet::CQVSheet(CQVOleControl& control, short index)
    : AreaObject({control.Link(), index, control.RemovalsAt(index)}, {}) {}

ComPtr<CQVRow> CQVSheet::Rows(int first, int last) const {
  return MakeCom<CQVRow>(Address(), LineRun{first, last});
}

ComPtr<CQVRow> CQVSheet::Row(int row) const { return Rows(row, row); }

ComPtr<CQVColumn> CQVSheet::Columns(int first, int last) const {
  return MakeCom<CQVColumn>(Address(), LineRun{first, last});
}

ComPtr<CQVColumn> CQVSheet::Column(int column) const { return Columns(column, column); }

ComPtr<CQVRange> CQVSheet::Range(int top, int left, int bottom, int right) const {
  return MakeCom<CQVRange>(Address(), CellRange{{top, left}, {bottom, right}});
}

ComPtr<CQVCell> CQVSheet::Cell(int row, int column) const {
  return MakeCom<CQVCell>(Address(), CellPos{row, column});
}

void CQVSheet::RefreshFromSource() {
  const auto grid = Grid();
  grid->InitBoundColumns(SheetIndex());
  grid->RecalcAndRedraw();
}

BoundMembers CQVSheet::Members() { return kSheetMembers.For(*this); }

IID CQVSheet::DispatchInterfaceId() const { return GuidOf(TypeId::kSheetInterface); }

}  // namespace qv
