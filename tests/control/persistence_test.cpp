// Saving a control and its data model, and getting them back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

#include "control/archive_block.h"
#include "framework/archive/file.h"
#include "framework/com/bstr.h"
#include "framework/text.h"
#include "support/container.h"
#include "support/temp_folder.h"
#include "support/web_server.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Two sheets that differ from a new one and from each other. The second is left current.
constexpr std::string_view kFill = R"(
Grid.ShowTabs = True: Grid.Rows = 5: Grid.Columns = 4: Grid.DefaultCellID = 1
Grid.SetRangeText 0, 1, 2, 2, 0, "Item,Price;Tea,3;Jam,2", ",", ";"
With Grid.Sheet(0)
  .Cell(1, 1).BackColor = vbYellow: .Row(2).FontBold = True: .Column(1).SetWidth 20, 1
End With
Grid.InsertNewSheet 1, "Notes"
Grid.ScrollBars = 2: Grid.SelectionMode = 1: Grid.OLEDragAndDrop = False
Grid.DockedRows = 1: Grid.HeaderCellColor = vbCyan
Grid.Sheet(1).NumRows = 50
Grid.SetCellText 1, 1, 1, "note"
)";

// A test takes a snapshot of the grid with Fill or Sheets, sends the model through a save and a
// load, and compares a second snapshot with the first. The snapshots read the control through its
// public members and its window, so they hold for a stream, a bag, a settings file and the
// GridSettings property alike.
class PersistenceTest : public ControlTest {
 protected:
  // One sheet as text and as pixels. Equality needs both, so a format that is lost shows up even
  // where the cell texts agree. A failed comparison prints the text part alone.
  struct Sheet {
    std::string values;
    Picture picture;
    bool operator==(const Sheet&) const = default;
    friend void PrintTo(const Sheet& sheet, std::ostream* out) { *out << sheet.values; }
  };

  // Takes the snapshot by activating one sheet after another, so it changes the control: the last
  // sheet is current afterwards. A test that cares which sheet was current has to look before it
  // calls this.
  std::vector<Sheet> Sheets() {
    std::vector<Sheet> sheets;
    for (int sheet = 0; sheet < grid.Get("NumSheets").Int(); ++sheet) {
      grid.Call("ActivateSheet", sheet);
      // Takes the current cell out of the picture, so that where it stood before the save cannot
      // make two pictures differ.
      grid.Call("SetCurrentCell", -1, -1, false);
      // The picture is taken from the window, so the repaint and the messages it leads to have to
      // be through before the capture below.
      grid.Call("Refresh");
      PumpMessages();
      std::string values = grid.Call("GetRangeText", 0, 0, 3, 3, sheet, ",", ";").Text();
      for (const char* name : {"CurrentSheet", "Rows", "Columns", "ScrollBars", "SelectionMode",
                               "OLEDragAndDrop", "DockedRows", "DefaultCellType", "ShowTabs"}) {
        values += " " + grid.Get(name).Describe();
      }
      // Without the bottom edge: where the tabs end and the scroll bar begins is not saved.
      sheets.push_back({values, Picture::OfWindow(grid.Window()).Crop({0, 0, 500, 280})});
    }
    return sheets;
  }

  // The snapshot comes from the control that ran the script, before any save. The events of
  // filling are dropped, so a later TakeEvents reports what the test itself caused.
  std::vector<Sheet> Fill() {
    grid.RunScript(kFill);
    std::vector<Sheet> sheets = Sheets();
    grid.TakeEvents();
    return sheets;
  }

  // Overwrites the file at path on each call, so a test that wants to compare two saves has to
  // keep the bytes of the first. If the save fails, the call throws and the file is not read.
  Bytes SavedFile() {
    grid.Call("SaveGridSettings", false, path);
    return ReadFileBytes(path);
  }

  // Builds the VARIANT by hand to pair any type tag with any handle, including pairs that make no
  // sense. It takes no ownership: the block stays the caller's and has to outlive the call that is
  // given the VARIANT.
  static VARIANT Tagged(VARTYPE type, void* handle) {
    VARIANT value{};
    value.vt = type;
    value.byref = handle;
    return value;
  }

  // What a container learns of why the last load failed.
  static std::string LoadFailureText() {
    // GetErrorInfo hands over the thread's error object and clears it, so a second call without a
    // new failure gives an empty text. That is why a text found after a load belongs to that load
    // and not to an earlier one.
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK || !info) return {};
    BSTR text = nullptr;
    info->GetDescription(&text);
    const Bstr description(text);
    return FromBstr(description.Get());
  }

  // The state holds a pointer to the bag, so an edit through this reference changes what the state
  // loads next, even when the state is const. A state of another medium makes std::get throw.
  static PropertyBag& BagOf(const SavedState& state) {
    return *std::get<ComPtr<PropertyBag>>(state);
  }

  // Turns the values into text so that two bags compare by content, whatever variant type each
  // value has.
  static std::map<std::string, std::string> TextsOf(const SavedState& state) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, value] : BagOf(state).values) texts[name] = value.ToString();
    return texts;
  }

  // Has to stand before path, whose initializer asks it for a name: members are initialized in the
  // order of their declaration.
  test::TempFolder folder;
  const std::string path = folder.Path("grid.qvs");
  // Collects the message boxes that the control puts up. Take empties the log, so each check sees
  // what came since the last one.
  MessageBoxLog messages;
};

// Loads each state twice: into a newly opened control, and into one that already has a model of
// its own.
TEST_F(PersistenceTest, EveryMediumBringsTheSameControlBack) {
  for (const Build build : kBothBuilds) {
    for (const Medium medium : kAllMedia) {
      grid.Open({.build = build});
      // Sheets does not read this property, so it is set apart from the script and checked by
      // itself after the load.
      grid.Put("OLEDropMode", 1);
      const std::vector<Sheet> saved = Fill();
      const SavedState state = grid.Save(medium);
      grid.Open({.build = build, .state = state});
      EXPECT_EQ(Sheets(), saved);
      EXPECT_EQ(grid.Get("OLEDropMode"), 1);

      // The defaults of new sheets are in the model too.
      grid.Call("InsertNewSheet", 0, "new");
      EXPECT_EQ(grid.Get("DockedRows"), 1);
      // The control has three sheets at this point and the state has two, so a load that added to
      // the old model instead of replacing it would give a longer list.
      grid.Load(state);
      EXPECT_EQ(Sheets(), saved) << "loaded into a live control";
    }
  }
  // Keeps a picture of the first sheet as the last build and medium brought it back.
  Sheets().front().picture.Save("reloaded");
}

// The options are saved in every sheet's record, and have to come back from there.
TEST_F(PersistenceTest, TheAutoSizeOptionsComeBackFromEveryMedium) {
  constexpr std::string_view kAutoSized = R"(
Grid.Rows = 4: Grid.Columns = 3
With Grid.ActiveSheet
  .SetColWidth 1, 60, 0
  .Cell(1, 1).SetAlignment 0, 0, True
  .Cell(1, 1).CellText = "a text that wraps over several lines of this narrow column"
  .SetAutoSizeRowHeight True: .SetAutoSizeColumnWidth True: .SetAutoSizeVisibleOnly True
End With
Grid.SetAutoSizeControlHeight True
)";
  // Sums up the options and their effect in one line. The row height and the window height are
  // measured after a repaint, so an option that comes back but no longer sizes anything is noticed
  // too.
  const auto state = [&] {
    grid.Call("Refresh");
    PumpMessages();
    const Value sheet = grid.Call("ActiveSheet");
    return Printf("%s %s %s, row %g, window %ld",
                  sheet.Call("GetAutoSizeRowHeight").Describe().c_str(),
                  sheet.Call("GetAutoSizeColumnWidth").Describe().c_str(),
                  sheet.Call("GetAutoSizeVisibleOnly").Describe().c_str(),
                  sheet.Call("GetRowHeight", 1, 0).Double(), SizeOf(WindowRect(grid.Window())).cy);
  };
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    grid.RunScript(kAutoSized);
    const std::string saved = state();
    // Without this check, options that never took effect would compare equal before and after, and
    // the test would prove nothing.
    ASSERT_THAT(saved, testing::StartsWith("True True True")) << saved;
    const auto reloaded = [&](const std::string& how) {
      EXPECT_EQ(state(), saved) << NameOf(build) << ", " << how;
    };
    for (const Medium medium : kAllMedia) {
      // The argument is evaluated first, so the present control is saved before Open puts another
      // in its place. Each round saves what the round before loaded, so a loss in one medium also
      // shows in those after it.
      grid.Open({.build = build, .state = grid.Save(medium)});
      reloaded("from the container");
    }
    // The block is copied, and the file written, while the control that holds the model is still
    // open. The copy does not depend on that control, which the next Open replaces.
    const GlobalMemory blob = ArchiveToGlobal(ArchiveFromGlobal(grid.GridSettings().byref).value());
    SavedFile();
    grid.Open({.build = build});
    grid.Call("LoadGridSettings", path);
    reloaded("from a settings file");
    grid.Open({.build = build});
    grid.Put("GridSettings", Tagged(VT_BLOB, blob.Get()));
    reloaded("through GridSettings");
  }
}

// Saves twice in a row: the first state goes into a control that is not activated, and what that
// one saves goes into a shown control. Anything that is taken over only when the window appears
// would be missing from the second state.
TEST_F(PersistenceTest, AControlThatIsNeverShownSavesWhatItLoaded) {
  const std::vector<Sheet> saved = Fill();
  grid.Open({.activate = false, .state = grid.Save()});
  grid.Open({.state = grid.Save()});
  EXPECT_EQ(Sheets(), saved);
}

// The bag carries the model as a whole under GridSettings and single settings under their own
// names. The test makes the two disagree to see which one counts.
TEST_F(PersistenceTest, NamedPropertiesCountOnlyWhereThereIsNoModel) {
  const SavedState state = grid.Save(Medium::kPropertyBag);
  auto& values = BagOf(state).values;
  for (const std::string_view name :
       Split("PropertyFile WantOnGetCellText WantOnSetCellText Rows Columns GridLines ColSelect "
             "RowSelect RowResize ColResize GridLineColor DisableNoScroll AutoSizeColumns "
             "OLEDragAndDrop SizingRegionWidth ThumbScroll RowColUnits ShowTabs HeaderCellColor "
             "AddRow DefaultCellType DockedRows DockedColumns ColumnDragStyle RowDragStyle "
             "RangeDragStyle HwndBackColor TabControlStyle HiliteNoFocus ClipHeadings "
             "ShowEditIndicators OLEDragMode OLEDropMode GridSettings ScrollBars",
             " ")) {
    EXPECT_TRUE(values.contains(std::string(name))) << name;
  }
  // One value is text and the other a number, and both forms have to be understood. Columns is
  // missing altogether, so it has to fall back to its default.
  values["Rows"] = "12";
  values["ScrollBars"] = 1;
  values.erase("Columns");
  const auto loaded = [&] {
    grid.Open({.state = state});
    return grid.RunScript("Result = Grid.Rows & \" \" & Grid.Columns & \" \" & Grid.ScrollBars");
  };
  // The model wins: 2 rows, 2 columns and scroll bars 3 are those of the untouched control, and
  // the 12 and the 1 in the bag have no effect.
  EXPECT_EQ(loaded(), "2 2 3");
  // Now the names decide: 12 rows and scroll bars 1 come from the bag, and the erased Columns
  // gives the default of 2.
  values.erase("GridSettings");
  EXPECT_EQ(loaded(), "12 2 1");
}

// A container may reuse a control for another form: InitNew forgets all of the old one.
TEST_F(PersistenceTest, InitNewOnAUsedControlGivesItANewControlsState) {
  constexpr std::string_view kNamed = R"(
Result = Grid.Rows & " " & Grid.Columns & " " & Grid.GridLines & " " & Grid.AddRow & " " & _
  Grid.HeaderCellColor & " " & Grid.DockedRows & " " & Grid.ScrollBars & " " & _
  Grid.OLEDragMode & " " & Grid.OLEDropMode & " " & Grid.WantOnGetCellText & " " & _
  Grid.ShowTabs & " " & Grid.NumSheets & " [" & Grid.GetCellText(1, 1, 0) & "]")";
  constexpr std::string_view kUse = R"(
Grid.Rows = 9: Grid.GridLines = False: Grid.AddRow = True: Grid.HeaderCellColor = &HFF&
Grid.DockedRows = 1: Grid.ScrollBars = 1: Grid.OLEDragMode = 0: Grid.OLEDropMode = 0
Grid.WantOnGetCellText = True: Grid.ShowTabs = True: Grid.InsertNewSheet 1, "Notes"
Grid.SetCellText 1, 1, 0, "typed")";
  for (const Build build : kBothBuilds) {
    for (const bool userMode : {true, false}) {
      SCOPED_TRACE(NameOf(build) + (userMode ? " in user mode" : " in design mode"));
      grid.Open({.build = build, .userMode = userMode});
      const std::string fresh = grid.RunScript(kNamed).Text();
      // Taken before the control is used, as the measure for the comparison at the end of the
      // round. The bag also holds properties that kNamed does not read.
      const SavedState freshBag = grid.Save(Medium::kPropertyBag);
      grid.RunScript(kUse);
      // Makes sure that the script changed something, since otherwise the comparison after InitNew
      // would hold by itself.
      ASSERT_NE(grid.RunScript(kNamed).Text(), fresh);
      // An empty state stands for no saved data, so the control is initialized as new while it
      // stays open.
      grid.Load({});
      EXPECT_EQ(grid.RunScript(kNamed).Text(), fresh);
      EXPECT_EQ(TextsOf(grid.Save(Medium::kPropertyBag)), TextsOf(freshBag));
    }
  }
}

// A container may set a control up before it shows it: a control added to a form at run time, a
// page's parameters. Shown or saved, it is then the control that was set up after showing.
TEST_F(PersistenceTest, WhatIsSetBeforeTheControlIsShownIsShownAndSaved) {
  constexpr std::string_view kSetUp = R"(
Grid.Rows = 7: Grid.GridLines = False: Grid.HeaderCellColor = &HFF&: Grid.AddRow = True
Grid.InsertNewSheet 1, "Notes": Grid.ActivateSheet 0
Grid.SetCellText 1, 1, 0, "typed": Grid.SetCellText 2, 1, 1, "noted")";
  constexpr std::string_view kRead = R"(
Grid.ActivateSheet 0
Result = Grid.Rows & " " & Grid.GridLines & " " & Grid.HeaderCellColor & " " & Grid.AddRow & _
  " " & Grid.NumSheets & " " & Grid.GetCellText(1, 1, 0) & " " & Grid.GetCellText(2, 1, 1))";
  for (const Build build : kBothBuilds) {
    for (const Medium medium : {Medium::kStream, Medium::kPropertyBag}) {
      SCOPED_TRACE(NameOf(build) + (medium == Medium::kStream ? " in a stream" : " in a bag"));
      grid.Open({.build = build});
      grid.RunScript(kSetUp);
      // The control that was shown first is the measure: its pictures and its saved state are what
      // the other order of steps has to match.
      const std::vector<Sheet> shown = Sheets();
      const SavedState afterShowing = grid.Save(medium);
      // The expected text follows from kSetUp: &HFF& reads back as 255, the inserted sheet makes
      // two, and the two cells hold "typed" and "noted", one on each sheet.
      ASSERT_EQ(grid.RunScript(kRead), "7 False 255 True 2 typed noted");

      grid.Open({.build = build, .activate = false});
      grid.RunScript(kSetUp);
      // The container asks this before it saves, so changes made before the first showing would be
      // lost if they did not count.
      EXPECT_TRUE(grid.Site().IsDirty());
      // Saved before Activate, so the state cannot owe anything to the window. The same control is
      // then shown, and later another one is opened from this state.
      const SavedState beforeShowing = grid.Save(medium);
      grid.Site().Activate();
      EXPECT_EQ(grid.RunScript(kRead), "7 False 255 True 2 typed noted");
      EXPECT_EQ(Sheets(), shown);

      grid.Open({.build = build, .state = beforeShowing});
      EXPECT_EQ(grid.RunScript(kRead), "7 False 255 True 2 typed noted");
      EXPECT_EQ(Sheets(), shown);
      // A bag can be compared name by name with the size left out, so this check is made for that
      // medium alone.
      if (medium == Medium::kPropertyBag) {
        // All but the size, which the container gives the control when it shows it.
        std::map<std::string, std::string> before = TextsOf(beforeShowing);
        std::map<std::string, std::string> after = TextsOf(afterShowing);
        for (auto* texts : {&before, &after}) {
          texts->erase("_ExtentX");
          texts->erase("_ExtentY");
        }
        EXPECT_EQ(before, after);
      }
    }
  }
}

// A container saves only a control that says it is dirty, so every change that a save would write
// has to say so, whichever member made it.
TEST_F(PersistenceTest, EveryChangeThatASaveWritesMakesTheControlDirty) {
  constexpr std::string_view kPrepare = R"(
Grid.Rows = 4: Grid.Columns = 3: Grid.SetCellText 2, 1, 0, "b": Grid.SetCellText 1, 1, 0, "a"
Grid.InsertNewSheet 1, "Second": Grid.ActivateSheet 0)";
  // The list mixes changes made through the grid, a sheet and a column, and properties of the
  // control itself. RemoveSheet needs the second sheet that kPrepare inserts.
  const char* changes[] = {
      R"(Grid.SetCellText 1, 2, 0, "typed")",
      R"(Grid.Sheet(0).Column(2).Format = "0.00")",
      R"(Grid.InsertNewSheet 1, "Notes")",
      R"(Grid.RemoveSheet 1)",
      R"(Grid.Sheet(0).SheetName = "First")",
      R"(Grid.OLEDragMode = 0)",
      R"(Grid.OLEDropMode = 1)",
  };
  for (const Build build : kBothBuilds) {
    for (const char* change : changes) {
      SCOPED_TRACE(NameOf(build) + ": " + change);
      grid.Open({.build = build});
      grid.RunScript(kPrepare);
      const SavedState before = grid.Save();
      // A save has to clear the mark, or the check after the change would pass on what kPrepare
      // left behind.
      ASSERT_FALSE(grid.Site().IsDirty());
      grid.RunScript(change);
      EXPECT_TRUE(grid.Site().IsDirty());
      // Ties the two halves together: a change that left the saved state as it was would have no
      // place in the list.
      EXPECT_NE(grid.Save(), before) << "the change is not saved at all";
    }
    // Neither loading nor showing what was loaded is a change.
    grid.Open({.build = build, .activate = false, .state = grid.Save()});
    EXPECT_FALSE(grid.Site().IsDirty());
    grid.Open({.build = build, .state = grid.Save()});
    EXPECT_FALSE(grid.Site().IsDirty());
  }
}

TEST_F(PersistenceTest, ADamagedBlobFailsTheLoadAndChangesNothing) {
  // Saved before Fill, so the state and the control hold different models. If a damaged load took
  // over even a part, the sheets would no longer match.
  const SavedState state = grid.Save(Medium::kPropertyBag);
  const std::string good = BagOf(state).values["GridSettings"].ToString();
  const std::vector<Sheet> before = Fill();
  // The blob is text of two hex digits per byte, starting with a four-byte length, low byte first.
  // Dropping 2 digits takes off one byte. "40000000" is a length of 64, and 0x80 digits are 64
  // bytes, so there the length is right and the archive inside is cut. "00" is one byte, too short
  // even for the length.
  for (const std::string& damaged :
       {good.substr(0, good.size() - 2),              // Shorter than its length says.
        "40000000" + good.substr(8, 0x80),            // An archive that ends too early.
        good.substr(0, 20) + "58" + good.substr(22),  // An unknown class.
        std::string("00")}) {
    BagOf(state).values["GridSettings"] = damaged;
    EXPECT_TRUE(FAILED(ErrorOf([&] { grid.Load(state); })));
    EXPECT_THAT(LoadFailureText(), testing::Not(testing::IsEmpty()));
    EXPECT_EQ(Sheets(), before);
  }
  const std::string stream = std::get<std::string>(grid.Save(Medium::kStream));
  // A stream can break off too, and here half of its bytes are left. The failure has to leave an
  // error text and the old sheets, just as with the bag.
  EXPECT_TRUE(FAILED(ErrorOf([&] { grid.Load(stream.substr(0, stream.size() / 2)); })));
  EXPECT_THAT(LoadFailureText(), testing::Not(testing::IsEmpty()));
  EXPECT_EQ(Sheets(), before);
}

TEST_F(PersistenceTest, GridSettingsCarriesThePresentModelToAnotherControl) {
  // The result is dropped on purpose. It gives the control an earlier save of an empty grid, so
  // GridSettings would be caught if it handed out that one instead of the present model.
  grid.Save();
  const std::vector<Sheet> saved = Fill();
  const VARIANT own = grid.GridSettings();
  ASSERT_EQ(own.vt, VT_BLOB);
  // An independent block for the second control, made while the first is still open.
  const GlobalMemory copy = ArchiveToGlobal(ArchiveFromGlobal(own.byref).value());
  // Here the control is given its own block back, so it must not let go of the block before it has
  // read it.
  grid.Put("GridSettings", own);
  EXPECT_EQ(Sheets(), saved);

  grid.Open();
  grid.Put("GridSettings", Tagged(VT_VARIANT, copy.Get()));
  // A model put through the property is a change like any other, so the container has to be told
  // to save it. S_OK means dirty here, S_FALSE would mean unchanged.
  EXPECT_EQ(grid.Query<IPersistStreamInit>()->IsDirty(), S_OK);
  EXPECT_EQ(Sheets(), saved);
  // The block is still the caller's after the put: it can be locked and read as a whole archive.
  EXPECT_TRUE(ArchiveFromGlobal(copy.Get()));
}

TEST_F(PersistenceTest, GridSettingsRefusesWhatIsNotAWholeBlobAndSaysWhy) {
  const Bytes archive = SavedFile();
  const GlobalMemory whole = ArchiveToGlobal(archive);
  // Gets a length of 0xFFFFFFFE in its first four bytes. Adding the 4 bytes of the length itself
  // gives 2 in 32 bits, so a check that computed the end that way would take the block for long
  // enough.
  const GlobalMemory oversized = ArchiveToGlobal(archive);
  *LockedMemory(oversized.Get()).As<std::uint32_t>() = 0xFFFFFFFE;
  const GlobalMemory truncated = ArchiveToGlobal(ByteView(archive).first(archive.size() / 2));
  const GlobalMemory empty = ArchiveToGlobal({});
  const std::string text = "not a workbook at all";
  const GlobalMemory foreign =
      ArchiveToGlobal({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  const std::vector<Sheet> before = Fill();

  // The action runs later, in the loop, so the value is captured by copy: the parameter is a
  // reference that may be gone by then. The handles inside the VARIANTs are not copied, and the
  // blocks above stay alive for the whole test.
  const auto put = [&](const auto& value) {
    return [&, value] { grid.Put("GridSettings", value); };
  };
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"a number", put(5)},
      {"a string", put("text")},
      {"another type", put(Tagged(VT_I8, whole.Get()))},
      {"no block", put(Tagged(VT_BLOB, nullptr))},
      {"a bad handle", put(Tagged(VT_BLOB, ULongToHandle(5)))},
      {"a length past the end", put(Tagged(VT_BLOB, oversized.Get()))},
      {"half a workbook", put(Tagged(VT_BLOB, truncated.Get()))},
      {"an empty block", put(Tagged(VT_BLOB, empty.Get()))},
      {"a foreign block", put(Tagged(VT_BLOB, foreign.Get()))}};
  for (const auto& [name, action] : refused) {
    const std::string why = ErrorTextOf(action);
    EXPECT_FALSE(why.empty()) << name;
    // A text that starts this way gives a bare code, which does not tell the host what was wrong
    // with the value.
    EXPECT_THAT(why, testing::Not(testing::StartsWith("Error 0x"))) << name;
    EXPECT_EQ(Sheets(), before) << name;
  }
  // The property reports to its caller alone. The settings file members, in contrast, also show a
  // message box.
  EXPECT_TRUE(messages.Take().empty());
}

TEST_F(PersistenceTest, ASettingsFileBringsTheSheetsBackAndABadOneChangesNothing) {
  const std::vector<Sheet> saved = Fill();
  const Bytes archive = SavedFile();
  grid.Open();
  grid.Call("LoadGridSettings", path);
  // The second sheet was current when the file was written, but a load starts at the first.
  EXPECT_EQ(grid.Get("CurrentSheet"), "Sheet1");
  EXPECT_EQ(grid.Get("ShowTabs"), false) << "a file does not uncover tabs that the host hides";
  // The snapshot was taken with the tabs shown, so they have to be shown again before the pictures
  // can match.
  grid.Put("ShowTabs", true);
  EXPECT_EQ(Sheets(), saved);

  WriteFileBytes(path, ByteView(archive).first(archive.size() - 1));
  // The user and the host learn why.
  const struct {
    std::string path;
    std::string why;
  } cases[] = {{path, ""},
               {folder.Path("missing"), "Cannot open " + folder.Path("missing") + ": "},
               {"", "Cannot open : "},
               {folder.Path(""), "Cannot open " + folder.Path("") + ": "}};
  // For the file that lacks its last byte, why is empty and matches any text, so the two checks
  // after it carry that case. The others name the path in the message, even when it is empty or is
  // the folder itself.
  for (const auto& [bad, why] : cases) {
    SCOPED_TRACE(bad);
    const std::string raised = ErrorTextOf([&] { grid.Call("LoadGridSettings", bad); });
    EXPECT_THAT(raised, testing::StartsWith(why));
    EXPECT_THAT(raised, testing::Not(testing::StartsWith("Error 0x")));
    // One box for each failure, and its text is the heading followed by the same error that the
    // caller gets.
    EXPECT_THAT(messages.Take(), ElementsAre("Error loading grid settings\n\n" + raised));
    // Read before Sheets, which would activate the sheets anew: 50 is the row count of the second
    // sheet, so the failed load has left the current sheet alone too.
    EXPECT_EQ(grid.Get("Rows"), 50);
    EXPECT_EQ(Sheets(), saved);
  }
}

// The system would cut such a path at the NUL, and read or write another file.
TEST_F(PersistenceTest, APathWithANulInItIsRefused) {
  const std::string cut = folder.Path("a");
  // The NUL is added as a string of length one, since a literal would end at it. The local path
  // hides the member, which is why the member is written with this-> further down.
  const std::string path = cut + std::string(1, '\0') + "b.qvs";
  Fill();
  EXPECT_EQ(ErrorOf([&] { grid.Call("SaveGridSettings", false, path); }),
            HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(ErrorOf([&] {
              grid.Call("Sheet", 0).Call("Export", path, ";", "|", true, true, true, true, false);
            }),
            HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  // Neither the whole name nor the part before the NUL may have been created.
  EXPECT_THAT(folder.Files(), testing::IsEmpty());

  SavedFile();
  // Puts a good settings file exactly where the cut path would lead. A load that lost the rest of
  // the name would now succeed and bring two sheets, which the counts below would show.
  ASSERT_TRUE(MoveFile(this->path.c_str(), cut.c_str()));
  grid.Open();
  EXPECT_EQ(ErrorOf([&] { grid.Call("LoadGridSettings", path); }),
            HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(
      ErrorOf([&] {
        grid.Call("Sheet", 0).Call("Import", path, ";", "|", false, false, false, false, 1, 0, 0);
      }),
      HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(grid.Get("NumSheets"), 1);
  EXPECT_EQ(grid.Get("Rows"), 2);
  grid.Put("PropertyFile", path);
  PumpMessages();
  EXPECT_EQ(grid.Get("NumSheets"), 1);
  // Each member tells the user, the property file too.
  EXPECT_EQ(messages.Take().size(), 5U);
}

TEST_F(PersistenceTest, ASettingsFileLoadedAndSavedAgainByAnotherControlKeepsItsBytes) {
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    Fill();
    // A loaded model starts scrolled to its first scrollable lines, and shows its first sheet.
    grid.Reload();
    grid.Call("ActivateSheet", 0);
    const Bytes archive = SavedFile();
    grid.Open({.build = build});
    // The tabs are the host's to show, and the model keeps what it is shown with.
    grid.Put("ShowTabs", true);
    grid.Call("LoadGridSettings", path);
    // The file is read by the load first and then overwritten by this save. The comparison is with
    // the bytes kept in memory.
    EXPECT_EQ(SavedFile(), archive) << NameOf(build);
  }
}

// The settings for new sheets that a file holds are the control's own, from the moment it has a
// window, and a load makes the file's the control's.
TEST_F(PersistenceTest, AFileOfAFreshControlHoldsItsSettingsForNewSheets) {
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    grid.Open({.build = build});
    const Bytes fresh = SavedFile();
    grid.Open({.build = build});
    grid.Call("LoadGridSettings", path);
    EXPECT_EQ(SavedFile(), fresh);
    // Saving must not change the model it writes, or the second file would differ from the first.
    EXPECT_EQ(SavedFile(), fresh) << "saved twice";

    grid.Open({.build = build});
    const GlobalMemory block = ArchiveToGlobal(fresh);
    grid.Put("GridSettings", Tagged(VT_BLOB, block.Get()));
    // After the put the properties have to read as these values, so the settings in the block have
    // become the control's and are not merely kept for the next save.
    for (const auto& [name, value] : {std::pair<const char*, int>{"HwndBackColor", 0xFFFFFF},
                                      {"TabControlStyle", 7},
                                      {"ColumnDragStyle", 15},
                                      {"RowDragStyle", 15},
                                      {"RangeDragStyle", 15},
                                      {"ShowEditIndicators", -1}}) {
      EXPECT_EQ(grid.Get(name).Int(), value) << name;
    }

    // Gives the control settings that differ clearly from those in the file. After the load a new
    // sheet has to come out with 2 rows and 2 columns, not with 1000 and 300.
    grid.Put("Rows", 1000);
    grid.Put("Columns", 300);
    grid.Call("LoadGridSettings", path);
    grid.Call("InsertNewSheet", 1, "New");
    EXPECT_EQ(grid.Get("Rows"), 2);
    EXPECT_EQ(grid.Get("Columns"), 2);
    EXPECT_TRUE(messages.Take().empty());
  }
}

TEST_F(PersistenceTest, AFailedSaveKeepsTheEarlierFile) {
  const Bytes earlier = SavedFile();
  // Makes the model differ from the file, so a save that got through in spite of the open reader
  // would change the bytes.
  Fill();
  {
    // The handle shares reading but neither writing nor deleting, so the file cannot be replaced
    // while it is open, yet the test can still read it. ScopeExit closes it at the end of the
    // block, before the next save to the same path.
    HANDLE reader =
        CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const ScopeExit close([&] { CloseHandle(reader); });
    EXPECT_TRUE(FAILED(ErrorOf([&] { SavedFile(); })));
    EXPECT_EQ(ReadFileBytes(path), earlier);
  }
  const std::vector<std::string> told = messages.Take();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_THAT(told[0], testing::StartsWith("Error storing grid settings\n\nCannot replace "));
  // A control that has not been shown yet has its grid all the same.
  grid.Open({.activate = false});
  // The control is new and empty like the one that wrote the first file, so the bytes have to
  // agree although it has no window.
  EXPECT_EQ(SavedFile(), earlier);
  // The failed save must not leave a second file behind either.
  EXPECT_THAT(folder.Files(), ElementsAre("grid.qvs"));
}

TEST_F(PersistenceTest, TheHostProgramsResourceIsLoadedByName) {
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    // A bare name and not a path. The cells and the 50 rows expected below match what kFill sets,
    // one check for each of the two sheets.
    grid.Call("LoadGridSettings", "Prices");
    EXPECT_EQ(grid.Call("GetRangeText", 1, 1, 2, 2, 0, ",", ";"), "Tea,3;Jam,2");
    EXPECT_EQ(grid.Call("Sheet", 1).Get("NumRows"), 50);
  }
}

TEST_F(PersistenceTest, PropertyFileTakesThePlaceOfTheStoredModel) {
  const SavedState state = grid.Save(Medium::kPropertyBag);
  const std::vector<Sheet> saved = Fill();
  SavedFile();
  BagOf(state).values["PropertyFile"] = path;
  // A length of 1 and a single zero byte, which is no model with two sheets. What the control
  // shows afterwards has to come from the file.
  BagOf(state).values["GridSettings"] = "0100000000";
  int sheetsWhenReady = 0;
  // The file is loaded after Open has returned, so the test waits for the event. Counting the
  // sheets inside the handler shows that the model is already in place when the host is told.
  grid.On("ReadyStateChange", [&](Event&) { sheetsWhenReady = grid.Get("NumSheets").Int(); });
  grid.Open({.state = state});
  ASSERT_TRUE(PumpUntil([&] { return sheetsWhenReady != 0; }));
  EXPECT_EQ(sheetsWhenReady, 2);
  // The event comes once for the load, not once for each step on the way.
  EXPECT_EQ(grid.TakeEvents("ReadyStateChange"), "ReadyStateChange(4)");
  EXPECT_EQ(grid.Get("ShowTabs"), false);
  grid.Put("ShowTabs", true);
  EXPECT_EQ(Sheets(), saved);

  // What is saved now holds the file's model.
  grid.Put("PropertyFile", "");
  grid.Reload();
  EXPECT_EQ(Sheets(), saved);
}

// The form carries the grid too, and that copy is all there is when the file has gone.
TEST_F(PersistenceTest, AFormWhosePropertyFileIsGoneShowsItsOwnCopyAndSavesItAgain) {
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    grid.Open({.build = build});
    const std::vector<Sheet> saved = Fill();
    SavedFile();
    grid.Put("PropertyFile", path);
    // Waits for the load to finish before the state is saved and the file deleted. TakeEvents
    // removes what it returns, so this also clears the event away.
    ASSERT_TRUE(PumpUntil([&] { return !grid.TakeEvents("ReadyStateChange").empty(); }));
    const SavedState state = grid.Save(Medium::kPropertyBag);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    grid.Open({.build = build, .state = state});
    ASSERT_TRUE(PumpUntil([&] { return messages.Count() > 0; }));
    EXPECT_THAT(messages.Take(), ElementsAre(testing::StartsWith("Error loading grid settings")));
    EXPECT_EQ(Sheets(), saved);
    // The failed load must not have touched the copy: it is saved again with exactly the same
    // text.
    const SavedState again = grid.Save(Medium::kPropertyBag);
    EXPECT_EQ(BagOf(again).values["GridSettings"].ToString(),
              BagOf(state).values["GridSettings"].ToString());
  }
}

TEST_F(PersistenceTest, APropertyFileThatIsNoUseChangesNothingAndIsTold) {
  const Bytes archive = SavedFile();
  WriteFileBytes(folder.Path("empty"), {});
  WriteFileBytes(folder.Path("short"), ByteView(archive).first(archive.size() / 2));
  // Writes a file with the other build. Its name stands last in the list below, as a whole and
  // readable file that this build still has to refuse.
  grid.Open({.build = Build::kOdbc});
  grid.Call("SaveGridSettings", false, folder.Path("other"));
  grid.Open({.build = Build::kDao});
  const std::vector<Sheet> before = Fill();
  // The empty name gives the path of the folder itself, which exists but cannot be read as a file.
  for (const char* name : {"empty", "short", "missing", "", "other"}) {
    SCOPED_TRACE(name);
    grid.Put("PropertyFile", folder.Path(name));
    ASSERT_TRUE(PumpUntil([&] { return messages.Count() > 0; }));
    // The wait above ends at the first box. Pumping once more lets a second one arrive, so the
    // count of one means something.
    PumpMessages();
    const std::vector<std::string> told = messages.Take();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_THAT(told[0], testing::StartsWith("Error loading grid settings\n\n"));
    EXPECT_THAT(told[0], testing::Not(testing::EndsWith("\n\n")));
    EXPECT_THAT(told[0], testing::Not(HasSubstr("Error 0x")));
    EXPECT_EQ(Sheets(), before);
  }
  // The event stands for a finished load, so none of the five failures may raise it.
  EXPECT_EQ(grid.TakeEvents("ReadyStateChange"), "");
}

TEST_F(PersistenceTest, APropertyFileThatNamesADeviceOrIsTooLongIsRefusedBeforeItIsOpened) {
  // Device names with and without an extension, in lower case and inside a folder, then the two
  // prefixes that lead past ordinary path handling, and names far beyond the usual 260 characters,
  // a URL among them.
  const std::string refused[] = {"COM1",
                                 "lpt2.txt",
                                 folder.Path("nul"),
                                 "\\\\.\\COM1",
                                 "\\\\?\\C:\\settings",
                                 "C:\\" + std::string(3000, 'a'),
                                 std::string(5000, 'b'),
                                 "http://127.0.0.1/" + std::string(3000, 'c')};
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    const std::vector<Sheet> before = Fill();
    for (const std::string& path : refused) {
      SCOPED_TRACE(NameOf(build) + ": " + path.substr(0, 20));
      grid.Put("PropertyFile", path);
      // There is no waiting for a condition here, unlike in the tests of files that are opened:
      // the refusal has to be told by the time the pending messages are through.
      PumpMessages();
      const std::string told = "Error loading grid settings\n\nCannot open " + path + ": " +
                               SystemErrorText(HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
      EXPECT_THAT(messages.Take(), ElementsAre(told));
      EXPECT_EQ(Sheets(), before);
      // The method refuses the same names as the property and shows the same box, but its caller
      // gets the error code as well.
      EXPECT_EQ(ErrorOf([&] { grid.Call("LoadGridSettings", path); }),
                HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
      EXPECT_THAT(messages.Take(), ElementsAre(told));
      EXPECT_EQ(Sheets(), before);
    }
    EXPECT_EQ(grid.TakeEvents("ReadyStateChange"), "");
  }
}

TEST_F(PersistenceTest, AListThatNoCellUsesAnyLongerIsNotSavedButOneTheHostNamedIs) {
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    // Creates a new object on each call, so two lists with the same item are still two lists to
    // the grid.
    const auto fresh = [&](const char* item) {
      const Value list = CreateObjectOf(build, "OCXVALIDSTRINGS");
      list.Call("SetValidString", item);
      return list;
    };
    // The cell and the row are looked up on each use, so the same lambdas reach the reloaded grid
    // further down.
    const auto cell = [&] { return grid.Call("Sheet", 0).Call("Cell", 1, 1); };
    const auto row = [&] { return grid.Call("Sheet", 0).Call("Row", 2); };
    cell().Call("SetValidStringObject", fresh("first"));
    row().Call("SetValidStringObject", fresh("first"));
    const std::size_t once = SavedFile().size();
    // Each turn replaces the list of the turn before, and one of the twenty is in use at the end.
    // If the others were saved too, their items alone would add 19 times 4 characters, well past
    // the 10 bytes allowed below.
    for (int turn = 0; turn < 20; ++turn) cell().Call("SetValidStringObject", fresh("next"));
    row().Call("SetValidStringObject", fresh("row"));
    // The lists' generated names grow by a character or two.
    const std::size_t replaced = SavedFile().size();
    EXPECT_LT(replaced, once + 10) << NameOf(build);

    grid.Call("RegisterValidStringObject", "Kept", fresh("kept"));
    // No cell uses this list, but the host gave it a name and can ask for it by that name, so it
    // has to be in the file.
    EXPECT_GT(SavedFile().size(), replaced) << NameOf(build);
    grid.Reload();
    EXPECT_EQ(cell().Call("GetValidStringObject").Call("GetValidString", short{0}), "next");
    // Cell 2, 3 was given no list of its own and gets the one of row 2, so this shows that the
    // row's list came back as well.
    EXPECT_EQ(grid.Call("Sheet", 0)
                  .Call("Cell", 2, 3)
                  .Call("GetValidStringObject")
                  .Call("GetValidString", short{0}),
              "row");
  }
}

TEST_F(PersistenceTest, APropertyFileArrivesFromAServerWhileTheControlWorks) {
  const std::vector<Sheet> saved = Fill();
  const Bytes archive = SavedFile();
  const std::string body(archive.begin(), archive.end());
  grid.Open();
  WebServer server;
  grid.Put("PropertyFile", server.Url());
  // Announces the full length but sends half of the body at first, so the control can tell that
  // more is to come.
  server.BeginAnswer(body.size());
  server.Send(body.substr(0, body.size() / 2));
  PumpMessages();
  // Half a file changes nothing: the grid still has the single sheet it was opened with.
  EXPECT_EQ(grid.Get("NumSheets"), 1);

  server.Send(body.substr(body.size() / 2));
  server.HangUp();
  ASSERT_TRUE(PumpUntil([&] { return !grid.TakeEvents("ReadyStateChange").empty(); }));
  grid.Put("ShowTabs", true);
  EXPECT_EQ(Sheets(), saved);
}

TEST_F(PersistenceTest, AControlCanGoWhileItsPropertyFileIsOnTheWayOrArriving) {
  const Bytes archive = SavedFile();
  const std::string body(archive.begin(), archive.end());
  // In the first round the control is closed after the answer has begun and before the body is
  // sent. In the second it is closed from inside its own event, while the code that raised the
  // event is still running.
  for (const bool inHandler : {false, true}) {
    grid.Open();
    grid.On("ReadyStateChange", [&](Event&) { grid.Close(); });
    WebServer server;
    grid.Put("PropertyFile", server.Url());
    server.BeginAnswer(body.size());
    if (!inHandler) grid.Close();
    server.Send(body);
    server.HangUp();
    // The module can be unloaded once none of its objects is left, so this fails if the transfer
    // keeps the closed control alive. It may take some messages until the last reference is given
    // up, hence the wait.
    EXPECT_TRUE(PumpUntil([] { return CanUnloadNow(Build::kDao); })) << inHandler;
  }
}

}  // namespace
}  // namespace qv
