/*
 * Puts a CQVGrid into a child window and lets a test watch it from inside. Hooks that the grid
 * calls go through Log, which records the call and then runs the action registered with On; where
 * the base class has work to do, it comes after that. FetchCellText runs its action without a
 * record. WindowProc feeds the window's messages to the shared routing functions, which in turn
 * work on this grid. TakeLog hands over the record and empties it, so each call to it covers the
 * time since the last.
 */
#include "support/test_grid.h"

#include "framework/ui/gdi.h"
#include "grid/editor_commands.h"
#include "grid/header_cell.h"
#include "grid/message_routing.h"
#include "model/grid_messages.h"

namespace qv {

// googletest finds this by the namespace of its argument, so it must stay in qv. A failed
// expectation then shows a cell as (2, 3).
void PrintTo(const CellPos& cell, std::ostream* out) {
  *out << '(' << cell.row << ", " << cell.column << ')';
}

void PrintTo(const CellRange& range, std::ostream* out) {
  PrintTo(range.first, out);
  *out << " to ";
  PrintTo(range.last, out);
}

TestGrid::TestGrid(HWND parent, const TestGridOptions& options)
    : fixed_(options.fixed),
      source_(options.source ? options.source : std::make_shared<CCellDataMap>()) {
  // A virtual call from a constructor stops at this class, and the qualified name says so: an
  // override in a derived class is not reached. It comes first so that the header class is
  // registered before the sheet gets its lines.
  TestGrid::InitCellTypes();
  SetSheetFontName("Arial", false, kCurrentSheet);
  SetSheetFontSize(9, false, kCurrentSheet);
  SetSheetBackColor(RGB(255, 255, 255), false, kCurrentSheet);
  SetFixedCellColor(RGB(192, 192, 192), false, kCurrentSheet);
  for (const Axis axis : kAxes) {
    SetLineCount(axis, options.count[axis], false, kCurrentSheet);
    SetDefaultLineSize(axis, static_cast<float>(options.cellSize[axis]), false, SizeUnits::Pixels,
                       kCurrentSheet);
  }
  SaveGridSettings(&Template());

  CreateHwnd({.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
              .rect = options.bounds,
              .parent = parent});
  SetHostWindow(Hwnd());
  AttachDataSource(source_.get());
  InitSheetSettings();
  InitGrid();
  ActivateSheet(0);
  SetFocus(Hwnd());
  // Handles what is still queued, painting included, before the test begins.
  PumpMessages();
  // Drops the hooks that the set-up has called, so that a test's first TakeLog holds its own
  // calls.
  log_.clear();
}

TestGrid::~TestGrid() {
  // Hooks can still be called while the grid is taken apart, and the test's actions may refer to
  // variables that have gone. The window is destroyed last, while the grid's members still exist.
  actions_.clear();
  SetReady(false);
  CellCache().Clear();
  DetachDataSource();
  SetHostWindow(nullptr);
  DestroyHwnd();
}

// A cell from 60 to 120 across and from 20 to 40 down gives (90, 30).
POINT TestGrid::CenterOf(int row, int column) {
  const RECT rect = GetCellRect(row, column);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void TestGrid::FillWithAddresses() {
  for (int row = FixedCount(Axis::Row); row < LineCount(Axis::Row); ++row) {
    for (int column = FixedCount(Axis::Column); column < LineCount(Axis::Column); ++column) {
      const std::string text = 'r' + std::to_string(row) + 'c' + std::to_string(column);
      // Goes to the source directly, past StoreCellText, so that hook neither logs nor runs an
      // action. The window is only invalidated afterwards and shows the texts at its next paint.
      source_->SetCellText(row, column, text, CurrentSheet());
    }
  }
  InvalidateRect(Hwnd(), nullptr, FALSE);
}

std::string TestGrid::ColumnText(int column) {
  std::string joined;
  for (int row = FixedCount(Axis::Row); row < LineCount(Axis::Row); ++row) {
    // The base class is named so that reading for the test doesn't run an action set on
    // FetchCellText. Rows holding a, nothing and b give "a - b".
    const std::string text = CQVGrid::FetchCellText(row, column);
    joined += (joined.empty() ? "" : " ") + (text.empty() ? "-" : text);
  }
  return joined;
}

void TestGrid::On(const std::string& hook, std::function<void()> action) {
  actions_[hook] = std::move(action);
}

void TestGrid::RunAction(const std::string& hook) {
  const auto found = actions_.find(hook);
  // An action removed with null stays in the map as an empty function, which would throw if it
  // were called.
  if (found == actions_.end() || !found->second) return;
  const std::function<void()> action = found->second;  // It may replace itself.
  action();
}

std::string TestGrid::TakeLog(std::string_view hooks) {
  // The blanks at both ends make whole names match. "OnMoveRow(1, 2, 5, 0)" is cut down to "
  // OnMoveRow ", which is found in " OnMoveRow OnCopyRow " but would not be in " OnMoveRows ".
  const std::string wanted = ' ' + std::string(hooks) + ' ';
  std::string joined;
  // The log is emptied whatever the filter says: calls that are not asked for are lost to later
  // calls of TakeLog.
  for (const std::string& call : std::exchange(log_, {})) {
    const std::string hook = ' ' + call.substr(0, call.find('(')) + ' ';
    if (hooks.empty() || wanted.find(hook) != std::string::npos) {
      joined += (joined.empty() ? "" : "; ") + call;
    }
  }
  return joined;
}

void TestGrid::InitCellTypes() {
  CQVGrid::InitCellTypes();
  // With one header on each axis, the first line that scrolls is 1, and the scroll position starts
  // there too.
  settings_.fixed = settings_.firstScrollable = settings_.scrollPos = fixed_;
  // Registered before the loop, which refers to the class only by its name.
  RegisterCellClass(CellClassOf<CQVHeaderCell>());
  for (const Axis axis : kAxes) {
    SetLineCellType(axis, 0, fixed_[axis] - 1, CQVHeaderCell::kClassName, kCurrentSheet);
  }
}

void TestGrid::RecalcGridRect() {
  // The grid can ask for this before it has a window. Plain Hwnd() would mean Window's handle
  // here, not the grid's.
  if (CQVGrid::Hwnd() != nullptr) RecalcFixedAreas(GetGridDC());
}

std::string TestGrid::FetchCellText(int row, int column) {
  // The action runs first, so a text that it puts into the source is the one returned.
  RunAction("FetchCellText");
  return CQVGrid::FetchCellText(row, column);
}

void TestGrid::StoreCellText(int row, int column, const std::string& text) {
  // Logged before the text is stored, so an action can still read the old one.
  Log("StoreCellText", row, column, text);
  CQVGrid::StoreCellText(row, column, text);
}

bool TestGrid::ValidateCell(int row, int column, const std::string& text) {
  Log("ValidateCell", row, column, text);
  // Read after the action has run, so an action can change the answer to this very call.
  return acceptsText;
}

void TestGrid::OnSelChange(int& row, int& column) {
  // Logs the cell as the grid proposes it. The base class gets the references afterwards and could
  // still change them.
  Log("OnSelChange", row, column);
  CQVGrid::OnSelChange(row, column);
}

void TestGrid::OnCellNotify(int row, int column, CQVGridCellObject*, int code) {
  Log("OnCellNotify", row, column, code);
}

void TestGrid::OnChangeRowHeight(int row, float& height, SizeUnits units) {
  // The height stays as the caller passed it. The unit is logged as its number.
  Log("OnChangeRowHeight", row, height, static_cast<int>(units));
}

void TestGrid::OnChangeColWidth(int column, float& width, SizeUnits units) {
  Log("OnChangeColWidth", column, width, static_cast<int>(units));
}

bool TestGrid::AllowActivateSheet(int sheet) {
  Log("AllowActivateSheet", sheet);
  return acceptsSheet;
}

void TestGrid::OnActivateSheet(int sheet) {
  Log("OnActivateSheet", sheet);
  CQVGrid::OnActivateSheet(sheet);
}

void TestGrid::OnAddRow(int count, int sheet) {
  Log("OnAddRow", count, sheet);
  CQVGrid::OnAddRow(count, sheet);
}

bool TestGrid::OnDeleteRow(int row, int count, int sheet) {
  Log("OnDeleteRow", row, count, sheet);
  // The answer is the base class's: an action runs before it but has no say in it. The other row
  // and column hooks that return bool work alike.
  return CQVGrid::OnDeleteRow(row, count, sheet);
}

bool TestGrid::OnInsertRow(int row, int count, int sheet) {
  Log("OnInsertRow", row, count, sheet);
  return CQVGrid::OnInsertRow(row, count, sheet);
}

bool TestGrid::OnMoveRow(int first, int last, int before, int sheet) {
  Log("OnMoveRow", first, last, before, sheet);
  return CQVGrid::OnMoveRow(first, last, before, sheet);
}

bool TestGrid::OnCopyRow(int first, int last, int before, int sheet) {
  Log("OnCopyRow", first, last, before, sheet);
  return CQVGrid::OnCopyRow(first, last, before, sheet);
}

void TestGrid::OnAddColumn(int count, int sheet) {
  Log("OnAddColumn", count, sheet);
  CQVGrid::OnAddColumn(count, sheet);
}

bool TestGrid::OnDeleteColumn(int column, int count, int sheet) {
  Log("OnDeleteColumn", column, count, sheet);
  return CQVGrid::OnDeleteColumn(column, count, sheet);
}

bool TestGrid::OnInsertColumn(int column, int count, int sheet) {
  Log("OnInsertColumn", column, count, sheet);
  return CQVGrid::OnInsertColumn(column, count, sheet);
}

bool TestGrid::OnMoveColumn(int first, int last, int before, int sheet) {
  Log("OnMoveColumn", first, last, before, sheet);
  return CQVGrid::OnMoveColumn(first, last, before, sheet);
}

bool TestGrid::OnCopyColumn(int first, int last, int before, int sheet) {
  Log("OnCopyColumn", first, last, before, sheet);
  return CQVGrid::OnCopyColumn(first, last, before, sheet);
}

void TestGrid::OnCellCreateHwnd(int row, int column, CQVGridCellObject*, HWND, IDispatch*) {
  // The cell object, the window and the dispatch pointer stay out of the log, as their values
  // differ from run to run.
  Log("OnCellCreateHwnd", row, column);
}

void TestGrid::OnCellActivate(int row, int column, CQVGridCellObject*, HWND, IDispatch*) {
  Log("OnCellActivate", row, column);
}

void TestGrid::OnCellDeactivate(int row, int column, CQVGridCellObject*, HWND, IDispatch*) {
  Log("OnCellDeactivate", row, column);
}

void TestGrid::OnCellDestroyHwnd(int row, int column, CQVGridCellObject*, HWND, IDispatch*) {
  Log("OnCellDestroyHwnd", row, column);
}

void TestGrid::OnCellClick(int button, int keys, int row, int column, CQVGridCellObject*) {
  Log("OnCellClick", button, keys, row, column);
}

void TestGrid::OnCellDblClick(int button, int keys, int row, int column, CQVGridCellObject*) {
  Log("OnCellDblClick", button, keys, row, column);
}

// As CQVGridPopup and the control do, the window sees to the capture and the focus, and passes the
// rest on through the routing that they use.
LRESULT TestGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages can arrive while the grid has no host window, during creation and destruction, and
  // the routing needs a grid that has one.
  if (CQVGrid::Hwnd() == nullptr) return DefaultProc(message, wParam, lParam);
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    // With the capture, moves and the release of the button arrive even when the mouse has left
    // the window.
    SetCapture(Hwnd());
    SetFocus(Hwnd());
  }
  if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) ReleaseGridMouse(*this);
  // The first routing function that takes a message ends its way. The mouse always answers 0,
  // while the other two supply the reply themselves.
  if (RouteMouse(*this, message, static_cast<UINT>(wParam), PointFromLParam(lParam))) return 0;
  if (const auto reply = RouteViewMessage(*this, message, wParam, lParam)) return *reply;
  if (const auto reply = RouteCellMessage(*this, message, wParam, lParam)) return *reply;
  switch (message) {
    case WM_COMMAND:
      HandleEditorCommand(*this, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Set before the two redraws, so that they can show the new state.
      SetHasFocus(message == WM_SETFOCUS);
      RedrawSelection();
      RedrawCurrentCell();
      return 0;
    case WM_KEYDOWN:
      // The low word of lParam is the repeat count, the high word holds the key flags.
      RouteKeyDown(*this, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_CHAR:
      RouteChar(*this, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    default:
      // This number comes from Messages(), so it is compared here and not in a case label. Its
      // lParam carries a window handle.
      if (message != Messages().gcoLostFocus) return DefaultProc(message, wParam, lParam);
      EndEditOnFocusLoss(*this, reinterpret_cast<HWND>(lParam));
      return 0;
  }
}

}  // namespace qv
