// A grid in a real window over an in-memory data source, with a log of its hooks:
//
//   TEST_F(GridTest, AClickMovesTheCurrentCell) {
//     Click(grid.Hwnd(), grid.CenterOf(2, 3));
//     EXPECT_EQ(grid.TakeLog("OnSelChange"), "OnSelChange(2, 3)");
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "grid/cell_object.h"
#include "grid/grid.h"
#include "model/cell_data_map.h"
#include "support/ui.h"

namespace qv {

void PrintTo(const CellPos& cell, std::ostream* out);
void PrintTo(const CellRange& range, std::ostream* out);

struct TestGridOptions {
  PerAxis<int> count{20, 8};
  // With header cells. 0 or 1 each.
  PerAxis<int> fixed{1, 1};
  PerAxis<int> cellSize{20, 60};  // Pixels.
  RECT bounds{0, 0, 400, 300};
  // Else a new CCellDataMap.
  std::shared_ptr<CQVDataSource> source{};
};

// Ready, focused and painted once constructed. Its window passes the mouse, the keys and the
// grid's messages on through grid/message_routing.h, as the control and the popup grid do. To
// answer a hook, derive from it.
class TestGrid : public Window, public CQVGrid {
 public:
  explicit TestGrid(HWND parent, const TestGridOptions& options = {});
  ~TestGrid() override;
  using Window::Hwnd;

  CQVDataSource& Source() const { return *source_; }
  POINT CenterOf(int row, int column);
  // Gives every data cell of the current sheet a text such as "r2c3".
  void FillWithAddresses();
  // The texts of a column's data rows, joined by blanks; "-" for an empty one.
  std::string ColumnText(int column);

  // Runs `action` inside the named hook, as a host's event handler would. Null removes it.
  void On(const std::string& hook, std::function<void()> action);
  // Empties the log. Returns its calls joined by "; ": those named in `hooks` (separated by
  // blanks), or all. FetchCellText reaches On but is not logged.
  std::string TakeLog(std::string_view hooks = {});

  // What ValidateCell and AllowActivateSheet answer.
  bool acceptsText = true;
  bool acceptsSheet = true;

  void InitCellTypes() override;
  void RecalcGridRect() override;
  std::string FetchCellText(int row, int column) override;
  void StoreCellText(int row, int column, const std::string& text) override;
  bool ValidateCell(int row, int column, const std::string& text) override;
  void OnSelChange(int& row, int& column) override;
  void OnCellClick(int button, int keys, int row, int column, CQVGridCellObject* cell) override;
  void OnCellDblClick(int button, int keys, int row, int column, CQVGridCellObject* cell) override;
  void OnCellNotify(int row, int column, CQVGridCellObject* cell, int code) override;
  void OnCellCreateHwnd(int row, int column, CQVGridCellObject*, HWND, IDispatch*) override;
  void OnCellActivate(int row, int column, CQVGridCellObject*, HWND, IDispatch*) override;
  void OnCellDeactivate(int row, int column, CQVGridCellObject*, HWND, IDispatch*) override;
  void OnCellDestroyHwnd(int row, int column, CQVGridCellObject*, HWND, IDispatch*) override;
  void OnChangeRowHeight(int row, float& height, SizeUnits units) override;
  void OnChangeColWidth(int column, float& width, SizeUnits units) override;
  bool AllowActivateSheet(int sheet) override;
  void OnActivateSheet(int sheet) override;
  void OnAddRow(int count, int sheet) override;
  bool OnDeleteRow(int row, int count, int sheet) override;
  bool OnInsertRow(int row, int count, int sheet) override;
  bool OnMoveRow(int first, int last, int before, int sheet) override;
  bool OnCopyRow(int first, int last, int before, int sheet) override;
  void OnAddColumn(int count, int sheet) override;
  bool OnDeleteColumn(int column, int count, int sheet) override;
  bool OnInsertColumn(int column, int count, int sheet) override;
  bool OnMoveColumn(int first, int last, int before, int sheet) override;
  bool OnCopyColumn(int first, int last, int before, int sheet) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Logs "hook(arguments)" and runs the hook's action.
  template <typename... Args>
  void Log(const std::string& hook, const Args&... arguments) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + testing::PrintToString(arguments)), ...);
    log_.push_back(hook + '(' + text + ')');
    RunAction(hook);
  }

 private:
  void RunAction(const std::string& hook);

  PerAxis<int> fixed_;
  std::shared_ptr<CQVDataSource> source_;
  std::map<std::string, std::function<void()>> actions_;
  std::vector<std::string> log_;
};

// 20 rows of 20 pixels and 8 columns of 60, with one header each, in a window of 400 by 300.
class GridTest : public testing::Test {
 protected:
  TestFrame frame;
  TestGrid grid{frame.Hwnd()};
};

}  // namespace qv
