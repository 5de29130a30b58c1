/*
 * Checks how grid settings, class mappings and integer maps are stored, loaded and shifted. A
 * hand-built settings record is loaded, compared field by field and saved again, and the same
 * builder supplies older, truncated and out-of-range records. The integer map test at the end
 * works in memory.
 */
#include "model/grid_settings.h"

#include <gtest/gtest.h>

#include "model/gco_mappings.h"
#include "support/archive_bytes.h"

namespace qv {
namespace {

using test::HandBytes;
using test::Loaded;
using test::Saved;

// Each number is different, and rows differ from columns wherever the two are paired.
Bytes Record(int version, std::string_view face = "Arial", int topRow = 4, int numRows = 21) {
  // Pairs do not share one order. Line counts, fixed lines and locked lines store the column
  // first, while docked lines, default pixel sizes and line drag styles store the row first.
  HandBytes b;
  b.U16({version}).I32({1}).U8({0}).I32({10}).U8({1}).I32({20, numRows}).U8({1, 0, 0, 1});
  b.I32({11}).U8({0}).I32({12, 2, 1, 4, 3});
  b.I32({-13, 700}).U8({1, 0, 1}).Str({face}).I32({13, 14}).U8({1, 0}).I32({15, 16, 17});
  b.U8({5, 6, 1, 0, 1}).I32({18}).U8({7}).I32({19}).U8({1}).I32({22, 6, 4}).Str({"Caption"});
  // Loading resets the scroll position to the first scrollable cell, written above as 6, 4. The
  // default topRow must therefore stay 4 for the record to come back unchanged. 0x3FC00000 and
  // 0x40200000 are the bits of the floats 1.5 and 2.5.
  b.I32({6, topRow, 23, 24, 0x3FC00000, 0x40200000, 1}).Str({"Type"});
  // Each map holds one pair, with its place in the record as the key: the third is written as 1,
  // 3, 103. A map loaded into the wrong member then fails its lookup.
  for (int map = 1; map <= 7; ++map) b.I32({1, map, 100 + map});
  b.I32({25, 26, 27, 28, 3, 29}).U16({8, 1, 0, 1, 0}).I32({30, 2, 1}).U16({1});
  b.I32({31, 32, 33, 34, 35, 36}).Str({"x", "y", "Fallback"}).I32({37, 38}).Str({"Menu"});
  b.U16({1, 0, 9});
  if (version >= 4) b.U16({1, 0, 0, 1, 1});
  if (version >= 5) b.I32({39, 40, 41}).Then(Bytes(24));
  return b;
}

template <typename T>
PerAxis<T> RowsColumns(T rows, T columns) {
  return {rows, columns};
}

TEST(GridSettingsTest, TheRecordFillsTheRightFieldsAndIsWrittenBackAlike) {
  const auto s = Loaded<CQVGridSettings>(Record(5));
  EXPECT_EQ(Saved(s), Record(5));

  EXPECT_EQ(
      (std::vector{s.count, s.fixed, s.locked, s.docked, s.defaultSizePixels, s.lineDragStyle}),
      (std::vector<PerAxis<int>>{{21, 20}, {1, 2}, {3, 4}, {37, 38}, {23, 24}, {26, 27}}));
  for (const auto pair : {s.resizable, s.scrollBar, s.autoSizeLines}) {
    EXPECT_EQ(pair, RowsColumns(true, false));
  }
  for (const auto pair : {s.selectable, s.sizeAcrossCells, s.autoSizeControl}) {
    EXPECT_EQ(pair, RowsColumns(false, true));
  }
  EXPECT_EQ(s.defaultSizeChars, RowsColumns(1.5F, 2.5F));
  EXPECT_EQ(
      (std::vector{s.backColor, s.fixedCellColor, s.gridLineColor, s.textColor, s.hwndBackColor}),
      (std::vector<COLORREF>{10, 12, 14, 19, 28}));
  EXPECT_EQ((std::vector{s.disableNoScroll, s.fontSize, s.selectionMode, s.sizingRegionWidth,
                         s.rangeDragStyle, s.tabControlStyle, s.dropDownRows}),
            (std::vector{11, 13, 15, 18, 25, 29, 30}));
  int key = 0;
  for (const auto& map :
       {s.hidden.rows, s.hidden.columns, s.sizesPixels.columns, s.sizesPixels.rows,
        s.columnWidthsScreen, s.sizesChars.columns, s.sizesChars.rows}) {
    ++key;
    EXPECT_EQ(map.Lookup(key), 100 + key);
  }
  EXPECT_TRUE(s.gridLines && !s.showSelection && s.hiliteNoFocus && !s.pasteOnDrop);
  EXPECT_TRUE(s.font.lfItalic && !s.font.lfStrikeOut && s.font.lfUnderline);
  EXPECT_EQ(s.font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(s.defaultAlignment, (CellAlignment{VertAlign::Bottom, HorzAlign::Center, true}));
  EXPECT_EQ(s.contextMenu + s.fallbackContextMenu, "MenuFallback");
}

TEST(GridSettingsTest, OlderRecordsLackTheirLastFields) {
  auto expected = Loaded<CQVGridSettings>(Record(5));
  // Saving writes version 5 whatever was loaded, so an older record must match the full settings
  // with the fields it lacks cleared.
  expected.controlStyles = {};
  expected.extendedControlStyle = 0;
  EXPECT_EQ(Saved(Loaded<CQVGridSettings>(Record(4))), Saved(expected));

  expected.autoSizeLines = expected.autoSizeControl = {};
  expected.autoSizeVisibleOnly = false;
  EXPECT_EQ(Saved(Loaded<CQVGridSettings>(Record(3))), Saved(expected));

  // The record ends right after the version number, so the defaults must come back without another
  // read.
  for (const int unknown : {2, 6}) {
    EXPECT_EQ(Saved(Loaded<CQVGridSettings>(HandBytes().U16({unknown}))), Saved(CQVGridSettings{}));
  }
}

TEST(GridSettingsTest, LoadingForgetsThePositionAndBoundsWhatItReads) {
  // The stored top row 40 gives way to the first scrollable row 4. The face name is cut to 31
  // characters because lfFaceName holds 32 with its terminating null, and -5 rows become 0.
  const auto s = Loaded<CQVGridSettings>(Record(5, std::string(40, 'f'), 40, -5));
  EXPECT_EQ(s.scrollPos, RowsColumns(4, 6));
  EXPECT_EQ(s.currentCell, (CellPos{-1, -1}));
  EXPECT_EQ(s.font.lfFaceName, std::string(31, 'f'));
  EXPECT_EQ(s.count.rows, 0);

  const Bytes whole = Record(5);
  // Cuts the record at each length from zero to one byte short; none may yield half-filled
  // settings.
  for (auto end = whole.begin(); end != whole.end(); ++end) {
    EXPECT_THROW(Loaded<CQVGridSettings>(Bytes(whole.begin(), end)), ArchiveException);
  }
}

TEST(GridSettingsTest, ACopyIsNeverScrolledIntoItsFrozenLines) {
  CQVGridSettings source;
  source.firstScrollable = {2, 3};
  source.scrollPos = {9, 1};
  CQVGridSettings copy;
  copy.Copy(source);
  // Column 1 lies before the first scrollable column 3 and is raised to it, while row 9 is already
  // past row 2.
  EXPECT_EQ(copy.scrollPos, RowsColumns(9, 3));
}

TEST(GCOMappingsTest, BlocksStayPairedWithTheirTypes) {
  const auto record = [](HandBytes::Numbers types) -> Bytes {
    return HandBytes()
        .U16({0})
        .I32({2})
        .Str({"A", "B"})
        .I32({1, 5, 0, 0, 0, 1, 6, 1})
        .Str({"B"})
        .I32({1, 2, 1, 4, 3})
        .I32(types);
  };
  const CQVGCOMappings mappings{.classNames = {"A", "B"},
                                .lineTypes = {{{5, 0}}, {{6, 1}}},
                                .blocks = {{{{1, 2}, {3, 4}}, 1}},
                                .defaultClass = "B",
                                .reservedMaps = {}};
  EXPECT_EQ(Saved(mappings), record({1, 1}));
  EXPECT_TRUE(Loaded<CQVGCOMappings>(record({1, 1})) == mappings);
  // The types have a count of their own. A surplus type is ignored, a block without one is
  // dropped, and a huge count with no data behind it throws.
  EXPECT_TRUE(Loaded<CQVGCOMappings>(record({2, 1, 0})) == mappings);
  EXPECT_TRUE(Loaded<CQVGCOMappings>(record({0})).blocks.empty());
  EXPECT_THROW(Loaded<CQVGCOMappings>(record({INT32_MAX})), ArchiveException);
}

TEST(IntMapTest, KeysFollowTheirLinesAndDockedOnesStay) {
  constexpr int kLimit = kDockedIndex - 1;
  const CQVMapIntToInt start{{1, 10}, {2, 20}, {5, 50}, {kDockedIndex, 99}};
  // Inserting 3 keys at 2 moves 2 to 5 and 5 to 8. Inserting kLimit - 2 puts 2 on kLimit, and 5
  // would pass it, so that entry is dropped. Deleting 3 keys from 2 removes 2 to 4 and moves 5 to
  // 2. A count of INT32_MAX must not overflow when combined with first, and a negative count
  // changes nothing.
  const struct {
    void (CQVMapIntToInt::*shift)(int, int, int);
    int first, count;
    CQVMapIntToInt expected;
  } cases[] = {
      {&CQVMapIntToInt::InsertKeys, 2, 3, {{1, 10}, {5, 20}, {8, 50}, {kDockedIndex, 99}}},
      {&CQVMapIntToInt::InsertKeys, 2, kLimit - 2, {{1, 10}, {kLimit, 20}, {kDockedIndex, 99}}},
      {&CQVMapIntToInt::DeleteKeys, 2, 3, {{1, 10}, {2, 50}, {kDockedIndex, 99}}},
      {&CQVMapIntToInt::DeleteKeys, 2, INT32_MAX, {{1, 10}, {kDockedIndex, 99}}},
      {&CQVMapIntToInt::DeleteKeys, 2, -1, start}};
  for (const auto& [shift, first, count, expected] : cases) {
    CQVMapIntToInt map = start;
    (map.*shift)(first, count, kLimit);
    EXPECT_EQ(map, expected) << first << ", " << count;
  }
}

}  // namespace
}  // namespace qv
