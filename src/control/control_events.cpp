// The grid's host hooks as events. A handler can do anything, even release the control: whoever
// calls a hook holds a reference, and nothing here is carried across an event but plain values.
#include <climits>

#include "control/host_picture.h"
#include "control/ole_control.h"
#include "framework/com/com_error.h"
#include "model/data_source.h"

namespace qv {
namespace {

// Events carry counts, codes and sheet indexes in 16 bits.
template <typename T>
short Short(T value) {
  return static_cast<short>(value);
}

std::string TextOf(const Variant& value) {
  const std::optional<Variant> text = value.As(VT_BSTR);
  return text ? text->ToString() : std::string();
}

// Passes on the key that a KeyPress handler has left, if its source takes one back.
void ReturnKey(VARIANT& argument, short key) {
  if (argument.vt == (VT_BYREF | VT_I2)) *argument.piVal = key;
}

}  // namespace

template <class... Args>
void CQVOleControl::FireInUserMode(EventId event, const Args&... args) {
  if (!IsUserMode()) return;
  const ComPtr<OleControl> alive(this);
  const ScopedValue inEvent(inEvent_, true);
  FireEvent(event, args...);
}

template <class Change, class... Args>
bool CQVOleControl::FireBeforeChange(int sheet, Change change, EventId event, const Args&... args) {
  const HeldSheet asked(*this, sheet);
  FireInUserMode(event, args...);
  const std::optional<int> now = asked.Index();
  return now && change(*now);
}

std::string CQVOleControl::FetchCellText(int row, int column) {
  std::string text = CQVGrid::FetchCellText(row, column);
  if (!properties_.wantOnGetCellText) return text;
  bool cancelDefault = true;
  FireInUserMode(kOnGetCellText, row, column, EventSheet(), &text, &cancelDefault);
  if (!cancelDefault) text = CQVGrid::FetchCellText(row, column);
  return text;
}

void CQVOleControl::StoreCellText(int row, int column, const std::string& text) {
  if (!properties_.wantOnSetCellText) return CQVGrid::StoreCellText(row, column, text);
  // The text belongs to the cell that the event names, wherever the handler has moved it.
  const HeldCell named(*this, kCurrentSheet, {row, column});
  bool cancelDefault = true;
  FireInUserMode(kOnSetCellText, row, column, EventSheet(), text, &cancelDefault);
  if (cancelDefault) return;
  const std::optional<CellPos> cell = named.Cell();
  if (!cell) return;
  const CurrentSheetOverride onNamedSheet(*this, *named.Sheet());
  CQVGrid::StoreCellText(cell->row, cell->column, text);
}

std::string CQVOleControl::GetDefaultCellText(int row, int column) {
  std::string text;
  FireInUserMode(kOnGetDefaultCellText, row, column, &text);
  return text;
}

bool CQVOleControl::ValidateCell(int row, int column, const std::string& text) {
  bool isValid = true;
  FireInUserMode(kOnValidateCell, row, column, EventSheet(), text, &isValid);
  return isValid;
}

std::optional<bool> CQVOleControl::OnGetCellValidString(int row, int column, std::string& text,
                                                        std::string& value, int index) {
  // The event names an entry in 16 bits: entries past those are the control's own lists' alone.
  if (index > SHRT_MAX) return std::nullopt;
  Variant extraData;
  bool moreStrings = false;
  bool cancelDefault = false;
  FireInUserMode(kOnGetCellValidString, row, column, EventSheet(), &text, &extraData, Short(index),
                 &moreStrings, &cancelDefault);
  value = TextOf(extraData);
  return cancelDefault ? std::optional(moreStrings) : std::nullopt;
}

std::shared_ptr<const CellPicture> CQVOleControl::GetCellBitmap(int row, int column, bool& stretch,
                                                                int& alignment) {
  ComPtr<IDispatch> object;
  FireInUserMode(kOnGetCellBitmap, row, column, &object, &stretch, &alignment);
  if (!object) return nullptr;
  if (!lastPicture_ || lastPicture_->Object() != Query<IPicture>(object.Get()).Get()) {
    lastPicture_ = HostPicture::From(object.Get());
  }
  return lastPicture_;
}

int CQVOleControl::FillCacheFromHost(int highWaterMark, int sheet) {
  const int increment = DataSource() ? DataSource()->GetRowCacheIncrement(sheet) : 0;
  int rowsAdded = 0;
  FireInUserMode(kOnFillCache, highWaterMark, increment, &rowsAdded, Short(sheet));
  return rowsAdded;
}

void CQVOleControl::OnSelChange(int& row, int& column) {
  FireInUserMode(kSelChange, &row, &column, Short(0));
  CQVGrid::OnSelChange(row, column);
}

void CQVOleControl::OnCellSelChange(int row, int column, CQVGridCellObject& cell,
                                    const std::vector<ListChoice>& choices,
                                    bool& showDisplayStrings) {
  if (choices.empty()) return;
  const ListChoice& first = choices.front();
  FireInUserMode(kOnCellSelChange, row, column, EventSheet(), first.text, first.value,
                 Short(first.index));
  CQVGrid::OnCellSelChange(row, column, cell, choices, showDisplayStrings);
}

bool CQVOleControl::AllowActivateSheet(int sheet) {
  bool cancel = false;
  FireInUserMode(kOnActivateSheet, Short(sheet), &cancel);
  return !cancel;
}

void CQVOleControl::OnActivateSheet(int sheet) {
  tabBar_.SelectTab(ResolveSheet(sheet));
  CQVGrid::OnActivateSheet(sheet);
}

void CQVOleControl::OnChangeRowHeight(int row, float& height, SizeUnits units) {
  FireInUserMode(kOnChangeRowHeight, row, &height, Short(units));
}

void CQVOleControl::OnChangeColWidth(int column, float& width, SizeUnits units) {
  FireInUserMode(kOnChangeColWidth, column, &width, Short(units));
}

bool CQVOleControl::IsPageBreakRow(int row) {
  bool isBreak = false;
  FireInUserMode(kIsPageBreakRow, row, &isBreak);
  return isBreak;
}

bool CQVOleControl::IsPageBreakColumn(int column) {
  bool isBreak = false;
  FireInUserMode(kIsPageBreakColumn, column, &isBreak);
  return isBreak;
}

void CQVOleControl::OnCellClick(int button, int heldKeys, int row, int column,
                                CQVGridCellObject* /*cell*/) {
  FireInUserMode(kOnCellClick, Short(button), Short(heldKeys), row, column);
}

// A host that follows the view hears of it in design mode too.
void CQVOleControl::OnScrolled(Axis axis) {
  const ComPtr<OleControl> alive(this);
  FireEvent(axis == Axis::Row ? kOnVScroll : kOnHScroll, FirstShown(axis));
}

void CQVOleControl::OnCellDblClick(int button, int heldKeys, int row, int column,
                                   CQVGridCellObject* /*cell*/) {
  FireInUserMode(kOnCellDblClick, Short(button), Short(heldKeys), row, column);
}

void CQVOleControl::OnCellNotify(int row, int column, CQVGridCellObject* /*cell*/, int code) {
  FireInUserMode(kOnCellNotify, row, column, code);
}

void CQVOleControl::OnCellError(int row, int column, CQVGridCellObject* /*cell*/) {
  FireInUserMode(kOnCellError, row, column);
}

void CQVOleControl::OnCellCreateHwnd(int row, int column, CQVGridCellObject* /*cell*/, HWND editor,
                                     IDispatch* control) {
  FireInUserMode(kOnCellCreateHwnd, row, column, HandleToLong(editor), control);
}

void CQVOleControl::OnCellActivate(int row, int column, CQVGridCellObject* /*cell*/, HWND editor,
                                   IDispatch* control) {
  FireInUserMode(kOnCellActivate, row, column, HandleToLong(editor), control);
}

void CQVOleControl::OnCellDeactivate(int row, int column, CQVGridCellObject* /*cell*/, HWND editor,
                                     IDispatch* control) {
  FireInUserMode(kOnCellDeactivate, row, column, HandleToLong(editor), control);
}

void CQVOleControl::OnCellDestroyHwnd(int row, int column, CQVGridCellObject* /*cell*/, HWND editor,
                                      IDispatch* control) {
  FireInUserMode(kOnCellDestroyHwnd, row, column, HandleToLong(editor), control);
}

void CQVOleControl::OnEmbeddedControlEvent(IDispatch* control, DISPID event,
                                           const EventArguments& arguments) {
  const auto number = [&](int index) { return Variant(arguments[index]).ToInt(); };
  const auto fireKey = [&](EventId id) {
    FireInUserMode(id, Short(number(0)), Short(number(1)), control);
  };
  const auto fireMouse = [&](EventId id) {
    FireInUserMode(id, Short(number(0)), Short(number(1)), number(2), number(3), control);
  };
  switch (event) {
    case DISPID_CLICK:
      return FireInUserMode(kOCXCellClick, control);
    case DISPID_DBLCLICK:
      return FireInUserMode(kOCXCellDblClick, control);
    case DISPID_KEYDOWN:
      return fireKey(kOCXCellKeyDown);
    case DISPID_KEYUP:
      return fireKey(kOCXCellKeyUp);
    case DISPID_KEYPRESS: {
      short key = Short(number(0));
      FireInUserMode(kOCXCellKeyPress, &key, control);
      return ReturnKey(arguments[0], key);
    }
    case DISPID_MOUSEDOWN:
      return fireMouse(kOCXCellMouseDown);
    case DISPID_MOUSEMOVE:
      return fireMouse(kOCXCellMouseMove);
    case DISPID_MOUSEUP:
      return fireMouse(kOCXCellMouseUp);
    default:
      return;
  }
}

void CQVOleControl::ClearAllData(int sheet) {
  FireBeforeChange(
      sheet,
      [&](int now) {
        CQVGrid::ClearAllData(now);
        return true;
      },
      kOnClearAllData);
}

void CQVOleControl::OnAddRow(int count, int sheet) {
  FireBeforeChange(
      sheet,
      [&](int now) {
        CQVGrid::OnAddRow(count, now);
        return true;
      },
      kOnAddRow, Short(count));
}

void CQVOleControl::OnAddColumn(int count, int sheet) {
  FireBeforeChange(
      sheet,
      [&](int now) {
        CQVGrid::OnAddColumn(count, now);
        return true;
      },
      kOnAddColumn, Short(count));
}

bool CQVOleControl::OnDeleteRow(int row, int count, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnDeleteRow(row, count, now); }, kOnDeleteRow, row,
      Short(count));
}

bool CQVOleControl::OnDeleteColumn(int column, int count, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnDeleteColumn(column, count, now); }, kOnDeleteColumn,
      column, Short(count));
}

bool CQVOleControl::OnInsertRow(int row, int count, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnInsertRow(row, count, now); }, kOnInsertRow, row,
      Short(count));
}

bool CQVOleControl::OnInsertColumn(int column, int count, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnInsertColumn(column, count, now); }, kOnInsertColumn,
      column, Short(count));
}

bool CQVOleControl::OnCopyRow(int first, int last, int before, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnCopyRow(first, last, before, now); }, kOnCopyRow,
      first, last, before);
}

bool CQVOleControl::OnCopyColumn(int first, int last, int before, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnCopyColumn(first, last, before, now); },
      kOnCopyColumn, first, last, before);
}

bool CQVOleControl::OnMoveRow(int first, int last, int before, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnMoveRow(first, last, before, now); }, kOnMoveRow,
      first, last, before);
}

bool CQVOleControl::OnMoveColumn(int first, int last, int before, int sheet) {
  return FireBeforeChange(
      sheet, [&](int now) { return CQVGrid::OnMoveColumn(first, last, before, now); },
      kOnMoveColumn, first, last, before);
}

}  // namespace qv
