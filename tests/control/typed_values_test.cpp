// What the typed cells store of what a person types, clicks and pastes, in either build: every
// character that was typed, the value that the cell shows, and nothing that the cell cannot hold.
#include "editable_control.h"
#include "grid/clipboard.h"

namespace qv {
namespace {

enum CellType { kComboBox = 2, kInteger = 10, kFloat = 11, kDateTime = 12 };

class TypedValuesTest : public EditableControlTest, public testing::WithParamInterface<Build> {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    grid.Open({.build = GetParam()});
    MakeEditable(grid);
  }

  Value Cell(int row, int column) { return grid.Call("Sheet", 0).Call("Cell", row, column); }
  static std::string Focused() { return WindowText(GetFocus()); }

  // Types into cell 2,2 of the type, after F2 on an emptied cell, and leaves it with Enter.
  void TypeInto(CellType type, const std::string& typed) {
    Cell(2, 2).Put("CellType", type);
    Cell(2, 2).Put("Text", "");
    GoTo(2, 2);
    PressKey(VK_F2);
    TypeText(typed);
    PressKey(VK_RETURN);
  }
};

INSTANTIATE_TEST_SUITE_P(, TypedValuesTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(TypedValuesTest, ADateCellKeepsEveryTypedCharacterWhateverItsWidth) {
  constexpr char kTyped[] = "12/31/1999 11:59 PM";
  MessageBoxLog boxes;
  for (const float width : {40.0F, 80.0F, 200.0F}) {
    grid.Call("Sheet", 0).Call("SetColWidth", 2, width, 0);
    TypeInto(kDateTime, kTyped);
    EXPECT_EQ(Text(2, 2), kTyped) << width;
    EXPECT_EQ(Current(), "3,2") << width;
  }
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

TEST_P(TypedValuesTest, ADateCellRefusesDaysPastTheirMonthAndYearsPastFourDigits) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2/30/2024", false}, {"2/29/2023", false},  {"4/31/2024", false},
               {"1/1/10000", false}, {"13/45/2024", false}, {"2/29/2024", true},
               {"12/31/9999", true}, {"2/29/2000", true},   {"2/29/1900", false}};
  MessageBoxLog boxes;
  for (const auto& [typed, accepted] : cases) {
    TypeInto(kDateTime, typed);
    EXPECT_EQ(boxes.Take(),
              accepted ? std::vector<std::string>{} : std::vector<std::string>{"Invalid Date."})
        << typed;
    EXPECT_EQ(Text(2, 2), accepted ? typed : "") << typed;
    EXPECT_EQ(Current(), accepted ? "3,2" : "2,2") << typed;
    PressKey(VK_ESCAPE);
  }
}

TEST_P(TypedValuesTest, AFloatingPointCellTakesTheExponentItShowsAndRefusesWhatIsNoNumber) {
  const struct {
    const char* typed;
    const char* stored;  // empty when refused
  } cases[] = {{"1.5E3", "1.5E3"}, {"1.5e-3", "1.5e-3"}, {"2E+2", "2E2"}, {"E5", "5"},
               {"1E2E3", "1E23"},  {"1.5E", ""},         {"3.25", "3.25"}};
  MessageBoxLog boxes;
  // The format shows 1500 as an exponent, which the cell must read back.
  Cell(2, 2).Put("Format", "0.00E+00");
  for (const auto& [typed, stored] : cases) {
    TypeInto(kFloat, typed);
    const bool refused = *stored == '\0';
    EXPECT_EQ(Text(2, 2), stored) << typed;
    EXPECT_EQ(boxes.Take().size(), refused ? 1U : 0U) << typed;
    PressKey(VK_ESCAPE);
  }
}

TEST_P(TypedValuesTest, AnIntegerCellStoresTheWholeNumberItShows) {
  const struct {
    const char* typed;
    const char* stored;
    const char* reopened;
  } cases[] = {{"7.9", "8", "8"},
               {"7.4", "7", "7"},
               {"-2.5", "-3", "-3"},
               {"-0.2", "0", "0"},
               {"1,234.5", "1235", "1,235"},
               {"42", "42", "42"}};
  MessageBoxLog boxes;
  for (const auto& [typed, stored, reopened] : cases) {
    TypeInto(kInteger, typed);
    EXPECT_EQ(Text(2, 2), stored) << typed;
    GoTo(2, 2);
    PressKey(VK_F2);
    EXPECT_EQ(Focused(), reopened) << typed;
    PressKey(VK_ESCAPE);
  }
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
