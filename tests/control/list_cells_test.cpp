// What a host sees of the three cells that drop a list.
#include "editable_control.h"

namespace qv {
namespace {

// The values run from 2 to 4 and are put into CellType as they are, so the order of the names
// matters.
enum ListType { kComboBox = 2, kDropList, kDropGrid };

// A dropped list is a visible top-level window of this thread beside the frame: the count is 2
// while it is open and 1 once it is gone.
int VisibleTopLevelWindows() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM counter) CALLBACK -> BOOL {
        *reinterpret_cast<int*>(counter) += IsWindowVisible(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class HostedListCellTest : public EditableControlTest,
                           public testing::WithParamInterface<ListType> {
 protected:
  void SetUp() override {
    EditableControlTest::SetUp();
    const Value list = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
    for (const char* item : {"Light", "Medium", "Dark"}) list.Call("SetValidString", item);
    const Value cell = grid.Call("Sheet", 0).Call("Cell", 2, 2);
    cell.Put("CellType", GetParam());
    cell.Call("SetValidStringObject", list);
    cell.Put("Text", "Light");
    PumpMessages();
    // Events from the setup are thrown away so that a test sees just its own.
    grid.TakeEvents();
  }

  void DropList() {
    Click(grid.Window(), At(2, 2));
    PressKey(VK_F4);
    ASSERT_EQ(VisibleTopLevelWindows(), 2);
  }
};

TEST_P(HostedListCellTest, AChoiceByKeyboardFiresItsEventsInOrderAndIsStored) {
  DropList();
  // Down moves from Light to Medium and Return accepts it. The click on the corner then leaves the
  // cell, which brings the last two events.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  Click(grid.Window(), At(0, 0));

  EXPECT_EQ(grid.TakeEventNames("OnCellCreateHwnd OnCellActivate OnCellSelChange OnCellDeactivate "
                                "OnCellDestroyHwnd"),
            "OnCellCreateHwnd OnCellActivate OnCellSelChange OnCellDeactivate OnCellDestroyHwnd");
  EXPECT_EQ(Text(2, 2), "Medium");
  EXPECT_EQ(VisibleTopLevelWindows(), 1);
}

TEST_P(HostedListCellTest, TheListGoesOnScrollingAndNothingIsStored) {
  DropList();
  grid.Put("VScrollPos", 10);
  PumpMessages();

  EXPECT_EQ(VisibleTopLevelWindows(), 1);
  EXPECT_EQ(Text(2, 2), "Light");
}

TEST_P(HostedListCellTest, TheListGoesWithTheControlBeforeTheLibraryMayUnload) {
  DropList();
  // The focus tells which window dropped. If the focus stayed inside the frame, the root is the
  // frame itself and the checks on the popup do not apply.
  HWND popup = GetAncestor(GetFocus(), GA_ROOT);
  grid.Close();

  EXPECT_EQ(VisibleTopLevelWindows(), 1);
  // A popup may outlive Close until messages are pumped. As long as it exists the library must
  // refuse to unload, since the window still runs its code.
  if (popup != window.Hwnd() && IsWindow(popup)) {
    EXPECT_FALSE(CanUnloadNow(Build::kDao));
  }
  PumpMessages();
  EXPECT_TRUE(popup == window.Hwnd() || !IsWindow(popup));
  EXPECT_TRUE(CanUnloadNow(Build::kDao));
}

INSTANTIATE_TEST_SUITE_P(Each, HostedListCellTest,
                         testing::Values(kComboBox, kDropList, kDropGrid));

using ListCellTest = EditableControlTest;

TEST_F(ListCellTest, AListServedByIndexEndsAtTheLastIndexThatTheEventCanName) {
  constexpr int kEntries = 40000;
  constexpr int kEnough = 3 * kEntries;  // Ends a list that would never end.
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    MakeEditable(grid);
    grid.Call("Sheet", 0).Call("Cell", 2, 2).Put("CellType", kComboBox);
    int asked = 0;
    int lowest = 0;
    int highest = 0;
    grid.On("OnGetCellValidString", [&](Event& event) {
      const int index = event[5].Int();
      lowest = std::min(lowest, index);
      highest = std::max(highest, index);
      event.Set(3, "n" + std::to_string(index));
      // Says whether more entries follow. The handler would go on to index 39999, but the control
      // has to stop at 32767, the largest short. An index that wrapped round would show as a
      // negative lowest.
      event.Set(6, index < kEntries - 1 && ++asked < kEnough);
      event.Set(7, true);
    });
    Click(grid.Window(), At(2, 2));
    PumpMessages();
    // The handler refers to locals of this pass, so it is removed before they go out of scope.
    grid.On("OnGetCellValidString", nullptr);
    EXPECT_EQ(lowest, 0) << NameOf(build);
    EXPECT_EQ(highest, SHRT_MAX) << NameOf(build);
    EXPECT_LT(asked, kEnough) << NameOf(build);
  }
}

}  // namespace
}  // namespace qv
