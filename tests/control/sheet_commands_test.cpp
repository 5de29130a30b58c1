// Inserting, deleting, renaming and arranging sheets through the commands and their dialogs.
#include "resources/resource.h"
#include "support/container.h"

namespace qv {
namespace {

// The number in cell 1,1 stays with its sheet when the sheet is renamed or moved, so the text from
// Sheets() tells a moved sheet from one that merely got another's name.
class SheetCommandsTest : public ControlTest {
 protected:
  // Each sheet holds its first index in a cell. The last one is shown.
  void MakeSheets(const std::vector<std::string>& names) {
    grid.Put("ShowTabs", true);
    for (int sheet = 0; sheet < std::ssize(names); ++sheet) {
      grid.Call("InsertNewSheet", sheet, names[sheet]);
      grid.Call("SetCellText", 1, 1, sheet, sheet);
    }
    // Each insertion pushes the sheet that the control began with one place to the right. After
    // two names it stands at index 2, which is the number of names, and is removed there.
    grid.Call("RemoveSheet", static_cast<int>(names.size()));
    grid.Call("ActivateSheet", static_cast<int>(names.size()) - 1);
  }
  // "one0 [two1]": names and cells, with the current sheet in brackets.
  std::string Sheets() {
    // An index of -1 asks for the current sheet without changing it. The loop has to activate the
    // sheets in turn, because CurrentSheet gives the name of the active one alone, so the index is
    // kept to restore it afterwards.
    const int current = grid.Call("ActivateSheet", -1).Int();
    std::string text;
    for (int sheet = 0; sheet < grid.Get("NumSheets").Int(); ++sheet) {
      grid.Call("ActivateSheet", sheet);
      const std::string entry =
          grid.Get("CurrentSheet").Text() + grid.Call("GetCellText", 1, 1, sheet).Text();
      text += (sheet > 0 ? " " : "") + (sheet == current ? "[" + entry + "]" : entry);
    }
    grid.Call("ActivateSheet", current);
    return text;
  }
  void Command(int id, std::function<void(HWND)> drive = {}) {
    // Has to exist before the message is sent: a modal dialog runs inside SendMessage, which
    // returns once the dialog has closed. Commands that open none pass no function.
    const DialogDriver driver(std::move(drive));
    SendMessage(grid.Window(), WM_COMMAND, id, 0);
  }
  // Typing replaces the name only if the box has the focus and its text is selected.
  static std::function<void(HWND)> Typing(const char* name, int button) {
    // Captures by copy, because the function runs after Typing has returned. Just the pointer to
    // the name is copied, so the name must live as long, as a literal does.
    return [=](HWND dialog) {
      EXPECT_EQ(WindowText(dialog), "Rename Tab");
      TypeText(name);
      PressButton(dialog, button);
    };
  }
  static void SavePicture(HWND dialog, const char* name) {
    // Lets pending paint messages through first, or the picture could show a half-drawn dialog.
    PumpMessages();
    Picture::OfWindow(dialog).Save(name);
  }
};

TEST_F(SheetCommandsTest, SheetsAreInsertedRenamedAndDeletedUnlessCancelled) {
  MakeSheets({"one", "two"});
  Command(ID_INSERT_TAB, Typing("no", IDCANCEL));
  Command(ID_RENAME_TAB, [&](HWND dialog) {
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_TAB_NAME)), "two");
    EXPECT_EQ(Center(WindowRect(dialog)), Center(WindowRect(window.Hwnd())));
    SavePicture(dialog, "rename_tab");
    Typing("no", IDCANCEL)(dialog);
  });
  EXPECT_EQ(Sheets(), "one0 [two1]");

  Command(ID_RENAME_TAB, Typing("last", IDOK));
  Command(ID_INSERT_TAB, Typing("new", IDOK));
  // The new sheet goes in front of the current one and becomes current. It has no number because
  // its cell is empty, while the renamed sheet keeps its 1.
  EXPECT_EQ(Sheets(), "one0 [new] last1");
  Command(ID_DELETE_TAB);
  EXPECT_EQ(Sheets(), "one0 [last1]");
}

TEST_F(SheetCommandsTest, TheOnlySheetCannotBeDeleted) {
  MakeSheets({"one", "two"});
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, ID_DELETE_TAB, "Delete");
  // The first pass sees two sheets, finds the item enabled and deletes one. The second sees the
  // sheet that is left, finds the item grayed, and sends the command all the same to show that it
  // changes nothing.
  for (const UINT state : {MF_ENABLED, MF_GRAYED}) {
    SendMessage(grid.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(GetMenuState(menu, ID_DELETE_TAB, MF_BYCOMMAND), state);
    Command(ID_DELETE_TAB);
    EXPECT_EQ(Sheets(), "[one0]");
  }
  DestroyMenu(menu);
}

TEST_F(SheetCommandsTest, ChoosingNewAsTheCurrentSheetAppendsOne) {
  MakeSheets({"one", "two"});
  // With the first sheet current, appending and inserting differ: an insertion would put the new
  // sheet in front of "one", not behind "two".
  grid.Put("CurrentSheet", "one");
  for (const auto& [button, sheets] :
       {std::pair{IDCANCEL, "[one0] two1"}, std::pair{IDOK, "one0 two1 [three]"}}) {
    const DialogDriver driver(Typing("three", button));
    // This entry is a request, not a name. Assigning it opens the naming dialog, and cancelling
    // leaves the current sheet as it was.
    grid.Put("CurrentSheet", "New...");
    EXPECT_EQ(Sheets(), sheets);
  }
}

TEST_F(SheetCommandsTest, ArrangingFollowsEachSheetEvenAmongEqualNames) {
  const struct {
    std::vector<int> buttons;
    const char* sheets;
  } cases[] = {{{IDOK}, "A0 B1 [A2]"},
               {{IDC_MOVE_UP, IDCANCEL}, "A0 B1 [A2]"},
               {{IDC_MOVE_UP, IDC_MOVE_UP, IDOK}, "[A2] A0 B1"},
               {{IDC_MOVE_UP, IDC_MOVE_DOWN, IDOK}, "A0 [A2] B1"}};
  MakeSheets({"A", "B", "A"});
  // Each case starts from the order that the last one left. The fourth begins with "[A2] A0 B1",
  // where moving up has no effect and moving down gives "A0 [A2] B1".
  for (const auto& step : cases) {
    Command(ID_ARRANGE_TABS, [&](HWND dialog) {
      for (const int button : step.buttons) PressButton(dialog, button);
    });
    EXPECT_EQ(Sheets(), step.sheets);
  }
}

TEST_F(SheetCommandsTest, TheMoveButtonsFollowTheSelectionInTheList) {
  MakeSheets({"one", "two", "three"});
  Command(ID_ARRANGE_TABS, [](HWND dialog) {
    const auto enabled = [&] {
      return std::pair{IsWindowEnabled(GetDlgItem(dialog, IDC_MOVE_UP)),
                       IsWindowEnabled(GetDlgItem(dialog, IDC_MOVE_DOWN))};
    };
    SavePicture(dialog, "arrange_tabs");
    EXPECT_EQ(enabled(), std::pair(TRUE, FALSE));
    PressKey(VK_UP);
    EXPECT_EQ(enabled(), std::pair(TRUE, TRUE));
    PressButton(dialog, IDC_MOVE_UP);
    EXPECT_EQ(enabled(), std::pair(FALSE, TRUE));
    PressButton(dialog, IDOK);
  });
  // The sheet selected in the list becomes the current one, although "three" was current when the
  // dialog opened.
  EXPECT_EQ(Sheets(), "[two1] one0 three2");
}

TEST_F(SheetCommandsTest, RefusingTheArrangedSheetLeavesAWholeSheetOnDisplay) {
  MakeSheets({"one", "two"});
  grid.Put("Rows", 9);
  grid.On("OnActivateSheet", [](Event& event) { event.Set(1, true); });
  Command(ID_ARRANGE_TABS, [](HWND dialog) {
    PressButton(dialog, IDC_MOVE_UP);
    PressButton(dialog, IDOK);
  });
  // Read directly, because Sheets() would activate sheets while the handler still refuses it. Name
  // and row count must belong to the same sheet: "one" together with 9 rows would be a mixture of
  // both.
  EXPECT_EQ(grid.Get("CurrentSheet"), "one");
  EXPECT_EQ(grid.Get("Rows"), 2);
}

TEST_F(SheetCommandsTest, TheAboutBoxNamesTheControlAndItsVersion) {
  const DialogDriver driver([](HWND dialog) {
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_NAME)), "QuorvexDao Control, version 3.7");
    SavePicture(dialog, "about_box");
    PressButton(dialog, IDOK);
  });
  grid.Call("AboutBox");
  // The expectations above run inside the dialog, so without this count the test would pass if
  // none had opened.
  EXPECT_EQ(driver.DialogsSeen(), 1);
}

}  // namespace
}  // namespace qv
