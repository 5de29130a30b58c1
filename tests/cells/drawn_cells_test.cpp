// The cells that need no window: boxes, gauges, labels, and text that runs on.
#include "cells/gauge_cells.h"
#include "cells/label_header_cells.h"
#include "cells/overflow_cell.h"
#include "cells/toggle_cells.h"
#include "model/valid_strings.h"
#include "support/typed_cell_test.h"

namespace qv {
namespace {

class ToggleCellTest : public TypedCellTest {
 protected:
  void Offer(const Texts& captions) {
    const auto list = std::make_shared<CQVValidStrings>();
    for (const std::string& caption : captions) list->AddValidString(caption);
    Set(kCell, kValidStringObject, list);
    Resize(100, 60);
  }
  POINT Line(int index) { return {Center(Rect()).x, Rect().top + 9 + (15 * index)}; }
};

TEST_F(ToggleCellTest, ASingleBoxTogglesByClickAndSpaceAfterTheHostAgrees) {
  Start<CQVCheckBoxCell>("yes");
  const Picture on = Repaint();
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(grid.TakeLog("ValidateCell StoreCellText OnCellClick"),
            R"(ValidateCell(2, 2, "0"); StoreCellText(2, 2, "0"); OnCellClick(1, 0, 2, 2))");
  EXPECT_NE(Picture::OfWindow(grid.Hwnd()), on);
  TypeText(" ");
  EXPECT_EQ(Stored(), "1");

  grid.acceptsText = false;
  TypeText(" ");
  EXPECT_EQ(Stored(), "1");
  EXPECT_EQ(Repaint().Crop(Rect()), on.Crop(Rect()));
}

TEST_F(ToggleCellTest, ADragOutOfTheCellTogglesNothing) {
  Start<CQVCheckBoxCell>("0");
  Drag(grid.Hwnd(), CenterOf(kCell), CenterOf({4, 3}));
  EXPECT_EQ(Stored(), "0");
  Start<CQVRadioBtnCell>("0");
  Drag(grid.Hwnd(), CenterOf(kCell), CenterOf({4, 3}));
  EXPECT_EQ(Stored(), "0");
}

TEST_F(ToggleCellTest, OnlyTheCheckBoxHeedsAnActivationOfNever) {
  Set(kCell, kEditEvent, EditEvent::Never);
  Start<CQVCheckBoxCell>("0");
  ClickAt(CenterOf(kCell));
  TypeText(" ");
  EXPECT_EQ(grid.TakeLog("StoreCellText"), "");
  Start<CQVRadioBtnCell>("0");
  TypeText(" ");
  EXPECT_EQ(Stored(), "1");
}

TEST_F(ToggleCellTest, CheckedLinesAreStoredByCaptionInListOrder) {
  const struct {
    std::string text;
    int line;
    std::string stored;
  } cases[] = {{"Blue | Red", 1, "Red | Dark Red | Blue"},
               {"Dark Red", 2, "Dark Red | Blue"},
               {"Red, Blue", 0, "Blue"},
               {"Red", 3, "Red"}};
  Offer({"Red", "Dark Red", "Blue"});
  for (const auto& [text, line, stored] : cases) {
    Start<CQVCheckBoxCell>(text);
    ClickAt(Line(line));
    EXPECT_EQ(Stored(), stored) << text;
  }
}

TEST_F(ToggleCellTest, TheFirstClickOnARadioLineSelectsItAlone) {
  Offer({"10", "1", "2"});
  Start<CQVRadioBtnCell>("10");
  EXPECT_EQ(Cell(kCell)->GetText(), "10");
  grid.SetCurrentCell(1, 1);
  ClickAt(Line(2));
  EXPECT_EQ(Stored(), "2");
}

TEST_F(ToggleCellTest, AClickLeavesAnotherCellsRefusedTextStanding) {
  Start<CQVCheckBoxCell>("0");
  UseCellType<CQVEditCell>();
  grid.SetCurrentCell(1, 1);
  grid.acceptsText = false;
  TypeText("bad");
  ClickAt(CenterOf(kCell));
  EXPECT_TRUE(grid.IsCellInvalid());
  EXPECT_EQ(grid.CurrentCell(), (CellPos{1, 1}));
}

TEST_F(ToggleCellTest, AToggleIsNotStoredOverARowThatAHandlerMovedIntoItsPlace) {
  Start<CQVCheckBoxCell>("0");
  Store({1, 2}, "neighbour");
  grid.On("ValidateCell", [&] { grid.InsertRows({}, 1, 1, true, kCurrentSheet); });
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(Stored(), "neighbour");
}

class GaugeCellTest : public TypedCellTest {
 protected:
  // The track is then 100 pixels long.
  GaugeCellTest() { Resize(113, 24); }
  int TrackLeft() { return Rect().left + 7; }
  POINT Thumb() { return Center(static_cast<CQVTrackBarCell&>(*Cell(kCell)).GetThumbRect()); }
};

TEST_F(GaugeCellTest, TheBarShowsItsShareOfTheMaximumAndStaysInItsFrame) {
  const struct {
    std::string text;
    double maximum;
    int width;
  } cases[] = {{"50", 100, 54}, {"0", 100, 0}, {"-5", 100, 0}, {"900", 100, 107}, {"5", 0, 0}};
  for (const auto& [text, maximum, width] : cases) {
    SetRange(40, maximum);
    Start<CQVProgressCell>(text);
    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(Width(Repaint().BoundsOf(RGB(0, 0, 255))), width) << text;
  }
}

TEST_F(GaugeCellTest, TheThumbStandsAtItsValueAndOnTheTrack) {
  const struct {
    double minimum, maximum;
    std::string text;
    int offset;
  } cases[] = {{-50, 50, "0", 50}, {10, 20, "0", 0}, {0, 10, "99", 100}, {5, 5, "7", 0}};
  for (const auto& [minimum, maximum, text, offset] : cases) {
    SetRange(minimum, maximum);
    Start<CQVTrackBarCell>(text);
    EXPECT_EQ(Thumb().x - TrackLeft(), offset) << text;
  }
}

TEST_F(GaugeCellTest, DraggingTheThumbStoresEachMoveAndLeavesNothingBehind) {
  SetRange(-1000, 1000);
  Start<CQVTrackBarCell>("7");
  const POINT start = Thumb();
  MouseDown(grid.Hwnd(), start);
  MouseMove(grid.Hwnd(), start);
  EXPECT_EQ(Stored(), "7");
  for (const auto& [offset, stored] : {std::pair{25, "-500"}, {-30, "-1000"}, {150, "1000"}}) {
    MouseMove(grid.Hwnd(), {TrackLeft() + offset, start.y + 30});
    EXPECT_EQ(Stored(), stored);
  }
  MouseUp(grid.Hwnd(), start);
  MouseMove(grid.Hwnd(), start);
  EXPECT_EQ(Stored(), "1000");
  EXPECT_FALSE(grid.IsEditMode());
  EXPECT_EQ(grid.GetActiveEditCell(), nullptr);

  Set(kCell, kEditEvent, EditEvent::Never);
  Drag(grid.Hwnd(), Thumb(), start);
  EXPECT_EQ(Stored(), "1000");
}

using LabelCellTest = CellFixture;

TEST_F(LabelCellTest, LinesAreLabelledFromTheFirstDataLine) {
  const std::pair<int, const char*> columns[] = {{0, ""},     {1, "A"},    {26, "Z"},   {27, "AA"},
                                                 {677, "ZA"}, {702, "ZZ"}, {703, "AAA"}};
  for (const auto& [column, label] : columns) {
    CQVLetteredHeaderCell cell;
    cell.Place(grid, {0, column});
    EXPECT_EQ(cell.Label(), label);
  }
  grid.SetFixedRows(2, true, kCurrentSheet);
  CQVNumberedHeaderCell cell;
  cell.Place(grid, {2, 0});
  EXPECT_EQ(cell.Label(), "1");
}

class OverflowCellTest : public CellFixture {
 protected:
  OverflowCellTest() {
    UseCellType<CQVOverFlowCell>();
    Store({2, 1}, "A text that is far too long for one cell");
  }
  Picture Shot(int column) {
    return Repaint().Crop(Inset(grid.GetCellRect(2, column), 1, 1, 0, 0));
  }
  bool IsBlank(int column) {
    const Picture shot = Shot(column);
    return shot.Count(RGB(255, 255, 255)) == shot.Size().cx * shot.Size().cy;
  }
};

TEST_F(OverflowCellTest, TextRunsOnUntilANeighbourHasTextOrAnotherType) {
  Repaint().Save("overflow_cell");
  EXPECT_FALSE(IsBlank(3));
  EXPECT_TRUE(IsBlank(5));
  Store({2, 2}, "x");
  EXPECT_TRUE(IsBlank(3));
  Store({2, 2}, "");
  RegisterCellClass(CellClassOf<CQVGridCellObject>());
  grid.SetCellType(2, 2, CQVGridCellObject::kClassName, kCurrentSheet);
  EXPECT_TRUE(IsBlank(3));
}

TEST_F(OverflowCellTest, TheRestOfATextStaysWhenItsCellScrollsAwayAndGoesWithAnEdit) {
  const Picture before = Shot(3);
  grid.SetLeftColumn(3, true);
  EXPECT_EQ(Shot(3), before);

  grid.SetLeftColumn(1, true);
  grid.SetCurrentCell(2, 1);
  PressKey(VK_F2);
  EXPECT_GT(Width(WindowRect(GetFocus())), 150);
  TypeText("x");
  PressKey(VK_RETURN);
  const Picture shown = Picture::OfWindow(grid.Hwnd());
  EXPECT_EQ(shown, Repaint());
}

}  // namespace
}  // namespace qv
