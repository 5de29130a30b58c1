// Formatting, protection, cell types and sheet properties, as a script sets and reads them.
#include "framework/ui/gdi.h"
#include "support/picture.h"
#include "support/sheet_script_test.h"

namespace qv {
namespace {

using ObjectFormattingTest = SheetScriptTest;

TEST_F(ObjectFormattingTest, EverySpanReadsBackWhatWasWrittenAndLeavesOtherCellsAlone) {
  // The cases run in order on the same sheets, so a later one can rest on an earlier: 13, 20 and
  // -1 are refused and leave the cell type at the 7 set just before. BackColor reads back as the
  // translated colour of a system index. Writes to ForeColor and FontTransparent have no effect:
  // ForeColor keeps the 9 that SetFillPattern gave it. AutoTextColor stays False when
  // AutoBackColor is turned on again, since TextColor was set earlier.
  const Case cases[] = {
      {R"(o.FontName = "Courier New": o.FontSize = 7)", "o.FontName, o.FontSize, o.AutoFont",
       "Courier New 7 F"},
      {"o.FontBold = True: o.FontUnderline = True",
       "o.FontBold, o.FontItalic, o.FontUnderline, o.FontStrikeThru", "T F T F"},
      {"o.FontItalic = True", "o.FontItalic, o.FontStrikeThru", "T F"},
      {"o.FontStrikeThru = True", "o.FontStrikeThru", "T"},
      {"o.BackColor = 1: o.TextColor = 2: o.BorderColor = 3",
       "o.BackColor, o.TextColor, o.BorderColor, o.AutoBackColor, o.AutoTextColor", "1 2 3 F F"},
      {"o.BackColor = &H8000000F", "o.BackColor", std::to_string(GetSysColor(COLOR_BTNFACE))},
      {"o.AutoBackColor = True: o.AutoFont = True", "o.AutoBackColor, o.AutoTextColor, o.AutoFont",
       "T F T"},
      {"o.SetFillPattern 5, 9: o.ForeColor = 1: o.FontTransparent = False: o.GetFillPattern a, b",
       "a, b, o.ForeColor, o.FontTransparent", "5 9 9 T"},
      {R"(o.Format = "0.00": o.EditEvent = 3)", "o.Format, o.EditEvent", "0.00 3"},
      {"o.MinValue = -2: o.MaxValue = 100: o.MaxTextLength = 70000",
       "o.MinValue, o.MaxValue, o.MaxTextLength", "-2 100 70000"},
      {"o.SetAlignment 1, 2, True: o.GetAlignment a, b, c", "a, b, c", "1 2 T"},
      {"o.SetControlStyles &H80000001, 2: o.GetControlStyles a, b", "Hex(a), b", "80000001 2"},
      {"o.SetExtendedControlStyle 512: o.GetExtendedControlStyle a", "a", "512"},
      {R"(o.SetInputMask "99-99": o.GetInputMask a)", "a", "99-99"},
      {"o.Protected = True", "o.Protected", "T"},
      {"o.CellType = 7", "o.CellType", "7"},
      {"o.CellType = 13: o.CellType = 20: o.CellType = -1", "o.CellType", "7"},
      {R"(o.OCXClassName = "No.Such")", "o.OCXClassName", "No.Such"},
  };
  // Cell 1, 1 lies outside each of the four spans, and S.Cell(2, 2) has the address of a written
  // cell but on the other sheet.
  const std::string bystanders =
      "Other.Cell(1, 1).FontBold, Other.Cell(1, 1).MaxValue, S.Cell(2, 2).FontBold";
  for (const Build build : kBothBuilds) {
    for (const std::string span :
         {"Rows(2, 3)", "Columns(2, 3)", "Range(2, 2, 3, 3)", "Cell(2, 2)"}) {
      OpenSheets(build);
      for (const auto& [statements, expression, expected] : cases) {
        // The span object is fetched anew for each case, so what carries over from one case to the
        // next is held by the sheet.
        EXPECT_EQ(Evaluate("Set o = Other." + span + ": " + statements, expression), expected)
            << span << ": " << statements;
      }
      EXPECT_EQ(Evaluate("", bystanders), "F 0 F") << span;
      // Cell 2, 2 belongs to each span, so the MaxValue of 100 must show there whichever span
      // wrote it.
      EXPECT_EQ(Evaluate("", "Other.Cell(2, 2).MaxValue"), "100") << span;
    }
  }
}

TEST_F(ObjectFormattingTest, BordersGroupsAndLists) {
  const std::string sides = " a, b, c, d, e, f, g, h";
  // &H103 packs two values: the low byte 3 comes back as a and the next byte, 1, as e. A border on
  // rows up to 2147483646 is cut at the last row, so row 5 carries the h value of 4. Grouping
  // column 2 covers rows 1 to 5 and leaves out the heading, and cells without a group report four
  // zeros. CellSettings can be assigned with or without Set, and the bold font passes from cell 1,
  // 1 through row 3 to cell 1, 3.
  Expect({
      {"S.Range(1, 1, 2, 2).SetCellBorder 1, 2, 3, 4, 5, 6, 7, 8: S.Cell(1, 1).GetCellBorder" +
           sides,
       sides, "1 2 3 4 5 6 0 0"},
      {"S.Rows(2, 2147483646).SetCellBorder 1, 1, 1, 1, 0, 0, 0, 4: S.Row(5).GetCellBorder" + sides,
       "d, h", "1 4"},
      {"S.Cell(1, 1).SetCellBorder &H103, 0, 0, 2: S.Cell(1, 1).GetCellBorder" + sides, sides,
       "3 0 0 2 1 0 0 0"},
      {"S.GroupCells 1, 2, 3, 3: S.Cell(2, 2).GetCellGroup a, b, c, d", "a, b, c, d", "1 2 3 3"},
      {"S.Rows(2, 3).GroupCells: S.Cell(2, 2).GetCellGroup a, b, c, d", "a, b, c, d", "2 1 3 3"},
      {"S.Column(2).GroupCells: S.Cell(2, 2).GetCellGroup a, b, c, d", "a, b, c, d", "1 2 5 2"},
      {"S.Range(1, 1, 2, 2).GroupCells: S.UnGroupCells 1, 1, 2, 2: "
       "S.Range(1, 1, 2, 2).GetCellGroup a, b, c, d",
       "a, b, c, d", "0 0 0 0"},
      {"S.SetEditEvent 1, 1, 2, 2, 4", "S.Cell(2, 2).EditEvent, S.Cell(3, 2).EditEvent = 4", "4 F"},
      {"S.Row(1).SetAutoSizeRowHeight True: S.Column(1).SetAutoSizeColumnWidth True",
       "S.Row(1).GetAutoSizeRowHeight, S.Row(1).GetAutoSizeColumnWidth, "
       "S.Column(1).GetAutoSizeColumnWidth",
       "T F T"},
      {"S.Cell(1, 1).FontBold = True: S.Rows(3, 4).CellSettings = S.Cell(1, 1).CellSettings: "
       "Set S.Range(1, 2, 1, 3).CellSettings = S.Row(3).CellSettings",
       "S.Row(4).FontBold, S.Cell(1, 3).FontBold", "T T"},
  });

  OpenSheets(Build::kDao);
  const Value list = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
  list.Call("SetValidString", "x");
  grid.Call("Sheet", 1).Call("Column", 2).Call("SetValidStringObject", list);
  // Neither Nothing nor an object of another kind displaces the list that is already there: "x"
  // still reads back.
  EXPECT_EQ(Evaluate("S.Column(2).SetValidStringObject Nothing: "
                     "S.Column(2).SetValidStringObject S.GetDatabaseRequest()",
                     "S.Cell(1, 2).GetValidStringObject().GetValidString(0), "
                     R"(Other.Cell(1, 2).GetValidStringObject().GetValidString(0) = "")"),
            "x T");
}

TEST_F(ObjectFormattingTest, ASpanIsProtectedOrOfOneTypeOnlyWhenAllOfItIs) {
  const std::string huge = "S.NumRows = 2000000000: ";
  // Protection from rows, columns and cells adds up: with row 1 and column 1 protected, the range
  // 1, 1 to 2, 2 lacks just cell 2, 2. A range of mixed types reports 0, and cells that override
  // their row count with their own type. With 2000000000 rows the answer can't practically come
  // from visiting each cell, yet one exception at row 1500000000 must change it. A Rows object
  // differs from a range: it gives 1 although row 3 has type 7.
  Expect({
      {"S.ProtectRow 2, True",
       "S.IsRowProtected(2), S.IsCellProtected(2, 1), S.Rows(2, 3).Protected, "
       "S.IsColumnProtected(2)",
       "T T F F"},
      {"S.ProtectCell 2, 2, True", "S.Range(1, 1, 2, 2).Protected, S.Range(2, 2, 3, 3).Protected",
       "F F"},
      {"S.ProtectRow 1, True: S.ProtectColumn 1, True: a = S.Range(1, 1, 2, 2).Protected: "
       "S.ProtectRange 2, 2, 2, 2, True",
       "a, S.Range(1, 1, 2, 2).Protected", "F T"},
      {huge + "S.ProtectColumn 1, True: Set o = S.Range(1, 1, 2147483646, 1): a = o.Protected: "
              "S.ProtectCell 1500000000, 1, False",
       "a, o.Protected", "T F"},
      {huge + "S.CellType = 1: Set o = S.Range(1, 1, 2147483646, 3): a = o.CellType: "
              "S.Cell(1500000000, 2).CellType = 7",
       "a, o.CellType", "1 0"},
      {huge + "S.CellType = 1: Set o = S.Range(1, 1, 2147483646, 3): S.Row(9).CellType = 7: "
              "a = o.CellType: S.Range(9, 1, 9, 3).CellType = 1",
       "a, o.CellType", "0 1"},
      {"S.Column(1).CellType = 1", "S.Range(0, 1, 5, 1).CellType, S.Range(1, 1, 5, 1).CellType",
       "0 1"},
      {"Other.CellType = 1: Other.Row(3).CellType = 7",
       "Other.Rows(2, 3).CellType, Other.Cell(1, 1).CellType, Other.DefaultCellType",
       "1 1 CQVEditCell"},
      {R"(S.DefaultCellType = "CQVHeaderCell")", "S.CellType, S.Cell(1, 1).CellType", "7 7"},
  });
}

TEST_F(ObjectFormattingTest, SheetPropertiesBelongToTheirOwnSheet) {
  // Each value must differ from what the property holds when its turn comes, or the check for a
  // change fails; this is why ScrollBars can appear three times in a row. Sheet colours keep a
  // system index such as &H8000000F as written, whereas a cell's BackColor reads back translated.
  const struct {
    std::string property, value;
  } cases[] = {{"TextColor", "255"},
               {"BackColor", "65280"},
               {"FontName", R"("Courier New")"},
               {"FontBold", "True"},
               {"FontItalic", "True"},
               {"FontSize", "14"},
               {"FontStrikeThru", "True"},
               {"SheetName", R"("x")"},
               {"Name", R"("y")"},
               {"RowColUnits", "0"},
               {"GridLines", "False"},
               {"NumRows", "70000"},
               {"NumColumns", "9"},
               {"ColSelect", "False"},
               {"ColResize", "False"},
               {"RowSelect", "False"},
               {"RowResize", "False"},
               {"SelectionMode", "3"},
               {"ListBoxMode", "True"},
               {"GridLineColor", "&H8000000F"},
               {"FixedCellColor", "&H8000000D"},
               {"DisableNoScroll", "1"},
               {"DefaultColumnWidth", "77"},
               {"DefaultRowHeight", "33"},
               {"OleDragAndDrop", "False"},
               {"SizingRegionWidth", "9"},
               {"ThumbScroll", "0"},
               {"ScrollBars", "0"},
               {"ScrollBars", "1"},
               {"ScrollBars", "4"},
               {"FixedColumns", "2"},
               {"FixedRows", "3"},
               {"ShowAddRow", "True"},
               {"AutoSizeColumns", "True"},
               {"RowCacheIncrement", "7"},
               {"CellType", "7"}};
  for (const Build build : kBothBuilds) {
    // Both directions are tried, so the written sheet is once S and once Other.
    for (const auto& [target, bystander] : {std::pair{"S.", "Other."}, {"Other.", "S."}}) {
      OpenSheets(build);
      // Gives both sheets a known 1, so that the case writing 0 is a real change.
      Evaluate("S.ThumbScroll = 1: Other.ThumbScroll = 1");
      for (const auto& [property, value] : cases) {
        const std::string own = target + property;
        const std::string other = bystander + property;
        // a and b hold both sheets' values from before the write. The three results say that the
        // property changed, that it has the new value and that the other sheet kept its own.
        EXPECT_EQ(Evaluate("a = " + own + ": b = " + other + ": " + own + " = " + value,
                           "a <> " + value + ", " + own + " = " + value + ", b = " + other),
                  "T T T")
            << own;
      }
    }
  }
}

TEST_F(ObjectFormattingTest, SheetPropertiesWithRulesOfTheirOwn) {
  // Writes to FontUnderline and FontTransparent have no effect here, and a ScrollBars of 2 reads
  // back as 4. Leaving list box mode brings back the earlier SelectionMode, 2; while the mode is
  // on, SelectionMode stays 1 even when 9 is written. Assigning False to ListBoxMode when it is
  // already off still drops the current cell, whose row then reads -1.
  Expect({
      {"S.FontUnderline = True: S.FontTransparent = True", "S.FontUnderline, S.FontTransparent",
       "F F"},
      {"S.ScrollBars = 2", "S.ScrollBars", "4"},
      {"S.SelectionMode = 2: S.ListBoxMode = True: S.ListBoxMode = False", "S.SelectionMode", "2"},
      {"S.ListBoxMode = True: S.SelectionMode = 9", "S.SelectionMode, S.ListBoxMode", "1 T"},
      {"S.SelectCell 2, 2, True: S.ListBoxMode = False", "S.GetCurrentCell().RowNdx", "-1"},
      {"Set o = S.Row(1): Set S.DataLink = o: a = S.DataLink Is o: Set S.DataLink = Nothing",
       "a, S.DataLink Is Nothing", "T T"},
      {"Other.SetAutoSizeRowHeight True: Other.SetAutoSizeVisibleOnly True",
       "S.GetAutoSizeRowHeight, S.GetAutoSizeColumnWidth, S.GetAutoSizeVisibleOnly", "T F T"},
      {"", "Other.SheetIndex, Other.VisibleRows, Other.VisibleColumns", "1 6 4"},
  });

  const Value sheet = grid.Call("Sheet", 0);
  const std::pair<Value, const char*> readOnly[] = {{sheet, "SheetIndex"},
                                                    {sheet, "VisibleRows"},
                                                    {sheet, "VisibleColumns"},
                                                    {sheet.Call("Row", 1), "GridRow"},
                                                    {sheet.Call("Column", 1), "GridCol"},
                                                    {sheet.Call("Cell", 1, 1), "GridRow"},
                                                    {sheet.Call("Cell", 1, 1), "GridCol"}};
  for (const auto& member : readOnly) {
    // The members exist and can be read, so a write must fail with this particular error and not
    // as an unknown name.
    EXPECT_EQ(ErrorOf([&] { member.first.Put(member.second, 1); }), CTL_E_SETNOTSUPPORTED);
  }
}

class ObjectPaintingTest : public SheetScriptTest {
 protected:
  // Runs the statements and paints what they left pending. Nothing is invalidated here:
  // UpdateWindow paints just the region already marked, so the picture shows a change only if the
  // control asked for the repaint itself. An empty text takes the picture as things stand.
  Picture After(const std::string& statements) {
    Evaluate(statements);
    PumpMessages();
    UpdateWindow(grid.Window());
    return Picture::OfWindow(grid.Window());
  }
};

TEST_F(ObjectPaintingTest, PatternZeroIsNoPatternAndSystemColoursAreTranslated) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  const Picture plain = After("");
  EXPECT_GT(After("S.Cell(2, 2).SetFillPattern 1, vbRed").Count(kRed), 0);
  // The colour is the same as above, so the pattern number alone has to bring back the original
  // picture.
  EXPECT_EQ(After("S.Cell(2, 2).SetFillPattern 0, vbRed"), plain);

  const std::string highlight = std::to_string(GetSysColor(COLOR_HIGHLIGHT));
  for (const std::string property : {"S.GridLineColor = ", "S.FixedCellColor = "}) {
    // Taken again in each round, because the property changed in the round before keeps its new
    // colour.
    const Picture before = After("");
    const Picture translated = After(property + "&H8000000D");
    EXPECT_NE(translated, before) << property;
    // 0D is the index of COLOR_HIGHLIGHT, so writing that colour's plain value must leave the
    // picture as it is.
    EXPECT_EQ(translated, After(property + highlight)) << property;
  }
}

TEST_F(ObjectPaintingTest, ACellKeepsItsPictureAlive) {
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  const Value cell = grid.Call("Sheet", 0).Call("Cell", 2, 2);
  // A cell without a picture still returns an object, whose type says that it is empty.
  EXPECT_EQ(cell.Get("Bitmap").Get("Type"), PICTYPE_NONE);
  {
    OffscreenDc canvas(ClientDc(nullptr).Get(), {8, 8});
    FillSolid(canvas.Get(), {0, 0, 8, 8}, kGreen);
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    // Detach gives up ownership of the bitmap, and the TRUE passed below makes the picture object
    // its new owner, which deletes it when the last reference goes. The local reference ends with
    // this block, so from then on the picture depends on the one that the cell holds.
    description.bmp.hbitmap = canvas.TakeBitmap().Detach();
    ComPtr<IDispatch> picture;
    ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IDispatch, TRUE, picture.PutVoid()), S_OK);
    cell.PutRef("Bitmap", picture);
  }
  // The 8 by 8 bitmap must appear pixel for pixel: 64 green pixels, neither stretched nor cut.
  EXPECT_EQ(After("S.Cell(2, 2).BitmapAlignment = 20").Count(kGreen), 64);
  EXPECT_EQ(cell.Get("BitmapAlignment"), 20);
  EXPECT_EQ(cell.Get("Bitmap").Get("Type"), PICTYPE_BITMAP);
  EXPECT_EQ(After("Set S.Cell(2, 2).Bitmap = Nothing").Count(kGreen), 0);
}

TEST_F(ObjectPaintingTest, WritesAndRefreshesShowWithoutRepaintingEverything) {
  for (const char* statements :
       {R"(S.Cell(1, 1).Text = "x")", R"(S.Cell(1, 1).CellText = "y")",
        R"(S.Row(2).SetCellText "z", False)",
        R"(Grid.SetCellText 3, 1, 0, "p": S.RefreshCell 3, 1)",
        R"(Grid.SetCellText 3, 2, 0, "q": S.RefreshRow 3, 3)",
        R"(Grid.SetCellText 4, 2, 0, "r": Other.RefreshColumn 2, 2)",
        R"(Grid.SetCellText 5, 3, 0, "s": S.RefreshRange 4, 2, 5, 3)", "S.Rows(4, 5).Show False"}) {
    const Picture before = After("");
    const Picture shown = After(statements);
    // The change has to be visible before any full refresh.
    EXPECT_NE(shown, before) << statements;
    // A full repaint must then add nothing; a difference would mean that the statements left some
    // part of the window out of date.
    EXPECT_EQ(shown, After("Grid.Refresh")) << statements;
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A character is one of the sheet's own font, whether or not that sheet is on display.
TEST_F(ObjectFormattingTest, WidthsInCharactersFollowTheSheetsFontWhicheverSheetIsShown) {
  // The leading line break ends the ActivateSheet statement when the two texts are joined below.
  // RowColUnits comes before DefaultColumnWidth, which has no unit argument of its own.
  const std::string statements = R"(
Set o = Other
o.FontName = "Courier New": o.FontSize = 16: o.RowColUnits = 1
o.SetColWidth 1, 10, 1: o.Column(2).SetWidth 10, 1: o.DefaultColumnWidth = 10: o.SetColWidth 3, 150, 0
)";
  // Columns 1 and 2 get their ten characters through the sheet and through a column object, and
  // column 4, never set itself, shows the default width. Column 3 goes the other way: set to 150
  // in unit 0 and read back in unit 1.
  const std::string widths =
      "o.GetColWidth(1, 0), o.Column(2).GetWidth(0), o.GetColWidth(4, 0), o.GetColWidth(3, 1)";
  for (const Build build : kBothBuilds) {
    SCOPED_TRACE(NameOf(build));
    OpenSheets(build);
    // Other is written and measured here while S is on display; the second run shows Other first
    // and must give the same numbers.
    const std::string hidden = Evaluate(statements, widths);
    OpenSheets(build);
    const std::string shown = Evaluate("Grid.ActivateSheet 1" + statements, widths);
    EXPECT_EQ(hidden, shown);
    // And not those of the system font, in which the same calls give narrower columns.
    OpenSheets(build);
    const std::string plain = R"(
Set o = Other
o.RowColUnits = 1
o.SetColWidth 1, 10, 1: o.Column(2).SetWidth 10, 1: o.DefaultColumnWidth = 10: o.SetColWidth 3, 150, 0
)";
    // The equality above would also hold if both runs had ignored the sheet's font, and this
    // comparison rules that out.
    EXPECT_NE(Evaluate(plain, widths), shown);
  }
}

}  // namespace
}  // namespace qv
