/*
 * Checks cell settings against records written out byte by byte, and checks how two sets of
 * settings combine. FullSettings and FullRecord describe the same content, once through the
 * setters and once as bytes, so a new property has to go into both. The tests save and load that
 * pair in each known version, and also use it as the source for overlaying and intersecting.
 */
#include "model/cell_settings.h"

#include <gtest/gtest.h>

#include "model/cell_data_map.h"
#include "model/line_settings.h"
#include "model/valid_strings.h"
#include "support/archive_bytes.h"

namespace qv {
namespace {

using test::HandBytes;
using test::Loaded;
using test::Saved;

// Gives the settings a picture object without a real bitmap. It isn't there after loading, so the
// tests clear it from what they expect.
struct NoPicture : CellPicture {
  HBITMAP Bitmap() const override { return nullptr; }
};

// Every property is set, and none to its initial value.
CQVCellSettings FullSettings() {
  // A property left at its initial value here would go unnoticed if saving or loading skipped it.
  CQVCellSettings s;
  s.Set(kEditEvent, EditEvent::Always);
  s.Set(kFontSize, 12);
  s.Set(kFontName, "Arial");
  for (const auto setting : {kFontBold, kFontItalic, kFontStrikeThru, kFontUnderline, kProtected,
                             kAutoSizeRowHeight, kAutoSizeColumnWidth}) {
    s.Set(setting, true);
  }
  for (const auto setting : {kAutoFont, kAutoBackColor, kAutoTextColor}) s.Set(setting, false);
  s.Set(kBackColor, 21);
  s.Set(kTextColor, 22);
  s.Set(kBorder, {0x101, 2, 3, 4});
  s.Set(kBorderColor, 23);
  s.Set(kFillPattern, {28044, 24});
  s.SetFormat("0.0");
  s.SetInputMask("999");
  s.SetCellClass("Type");
  s.Set(kAlignment, {VertAlign::Center, HorzAlign::Right, true});
  s.Set(kValidStringObject, std::make_shared<CQVValidStrings>("List"));
  s.SetGroup({{1, 2}, {3, 4}});
  s.Set(kContextMenu, "Menu");
  s.Set(kMinValue, -1.5);
  s.Set(kMaxValue, 2.5);
  s.Set(kMaxTextLength, 25);
  s.SetOCXClassName("A.B");
  s.Set(kControlStyles, {26, 27});
  s.Set(kExtendedControlStyle, 28);
  s.Set(kBitmap, std::make_shared<NoPicture>());
  s.Set(kBitmapAlignment, kBitmapStretch);
  return s;
}

Bytes FullRecord(int version) {
  HandBytes b;
  // The group's corners are stored with their numbers swapped: {1, 2} and {3, 4} become 2, 1, 4,
  // 3. Flags are split: 0xBFFFFFDD is the low half, and from version 4 on the 7 holds those from
  // bit 32 up. Version 3 adds the two bytes for automatic sizing.
  b.U16({version}).I32({4, 12}).U8({1, 1, 1, 1}).Str({"Arial"}).I32({21, 22}).U8({0, 0, 0, 1});
  b.I32({8, 0x101, 2, 3, 4, 23, 28044}).Str({"0.0", "999", "Type"}).I32({0xBFFFFFDD, 1, 2});
  b.U8({1}).I32({28044, 24}).Str({"List"}).U8({1}).I32({2, 1, 4, 3}).Str({"Menu"});
  b.F64(-1.5).F64(2.5).I32({25}).Str({"A.B"});
  if (version >= 3) b.U8({1, 1});
  if (version >= 4) b.I32({7, 26, 27, 28, 0, 0x40}).Then(Bytes(24));
  return b;
}

TEST(CellSettingsTest, EveryRecordVersionLoads) {
  const CQVCellSettings full = FullSettings();
  EXPECT_EQ(Saved(full), FullRecord(4));

  CellProperties expected = full.Values();
  // Loading without a source leaves the list unlinked, as there is nowhere to look up its name.
  expected.bitmap.reset();
  expected.validStrings.reset();
  const auto newest = Loaded<CQVCellSettings>(FullRecord(4));
  EXPECT_TRUE(newest.Values() == expected);
  EXPECT_EQ(newest.Flags(), full.Flags());

  // An older record lacks these fields, so the loader has to supply values: version 3 gets
  // 0x40000000 for both control styles, version 2 gets none.
  expected.controlStyles = {0x40000000, 0x40000000};
  expected.extendedControlStyle = 0;
  expected.bitmapAlignment = 0;
  const auto third = Loaded<CQVCellSettings>(FullRecord(3));
  EXPECT_TRUE(third.Values() == expected);
  // Version 3 stores the automatic sizing values but not their flags, which lie above bit 31. The
  // values load as true although they don't count as set.
  EXPECT_EQ(third.Flags(), 0xBFFFFFDD);

  expected.controlStyles = {};
  expected.autoSizeRowHeight = expected.autoSizeColumnWidth = false;
  EXPECT_TRUE(Loaded<CQVCellSettings>(FullRecord(2)).Values() == expected);

  // A version outside 2 to 4 isn't an error here: the record loads as settings with nothing set.
  for (const int unknown : {1, 5}) {
    EXPECT_EQ(Loaded<CQVCellSettings>(HandBytes().U16({unknown})).Flags(), 0u);
  }
}

// Alike neighbours cannot be told apart in a record that has them all.
TEST(CellSettingsTest, EachSwitchHasItsOwnByteAndFlag) {
  // Offsets hold for a record whose strings are empty. The version takes 2 bytes and two 32-bit
  // numbers follow, so the first switch is at 10.
  const struct {
    Setting<bool> setting;
    std::size_t offset;
    SettingFlags flag;
  } cases[] = {{kFontBold, 10, 0x10000},
               {kFontItalic, 11, 0x40000},
               {kFontStrikeThru, 12, 0x100000},
               {kFontUnderline, 13, 0x200000},
               {kAutoFont, 23, 0x400},
               {kAutoBackColor, 24, 0x100},
               {kAutoTextColor, 25, 0x200},
               {kAutoSizeRowHeight, 119, 1ULL << 32},
               {kAutoSizeColumnWidth, 120, 2ULL << 32}};
  for (const auto& [setting, offset, flag] : cases) {
    for (const bool value : {false, true}) {
      const auto settings = CQVCellSettings::Of(setting, value);
      EXPECT_EQ(Saved(settings).at(offset), value) << offset;
      // The flag says that a switch was set, not that it is on, so it is there for false as well.
      EXPECT_EQ(settings.Flags(), flag);
    }
  }
}

TEST(CellSettingsTest, AListIsFoundAgainByNameInTheLoadingSource) {
  CCellDataMap source;
  // The source has no list of that name yet, so the value is null, but the flag stays.
  const auto unlinked = Loaded<CQVCellSettings>(FullRecord(4), &source);
  EXPECT_EQ(unlinked.Get(kValidStringObject), nullptr);
  EXPECT_TRUE(unlinked.Has(kValidStringObject));

  const auto list = std::make_shared<CQVValidStrings>("List");
  source.AddValidStrings(list);
  EXPECT_EQ(Loaded<CQVCellSettings>(FullRecord(4), &source).Get(kValidStringObject), list);
}

TEST(CellSettingsTest, RowsAndColumnsEmbedTheRecord) {
  // A row is its own version 0 and the cell record, and a column is the same bytes with the field
  // ordinal behind them.
  const Bytes row = HandBytes().U16({0}).Then(FullRecord(4));
  const Bytes column = HandBytes().Then(row).I32({5});
  EXPECT_EQ(Saved(CQVRowSettings{FullSettings()}), row);
  EXPECT_EQ(Saved(CQVColumnSettings{FullSettings(), 5}), column);
  EXPECT_EQ(Loaded<CQVRowSettings>(row).cell.Get(kFormat), "0.0");
  EXPECT_EQ(Loaded<CQVColumnSettings>(column).fieldOrdinal, 5);
  // Two bytes, low one first, give version 1, which a column doesn't know, so it stays unbound.
  EXPECT_EQ(Loaded<CQVColumnSettings>({1, 0}).fieldOrdinal, kUnboundField);
}

TEST(CellSettingsTest, ALevelHandsOnWhatItSetsButNotItsTypeOrGroup) {
  const CQVCellSettings full = FullSettings();
  CQVCellSettings target;
  // These settings carry full values and a type, yet nothing may reach the target.
  target.Overlay(CQVCellSettings(full.Values(), "Type"));
  EXPECT_TRUE(target.Values() == CellProperties{});

  target.Overlay(full);
  CellProperties expected = full.Values();
  expected.cellType.clear();
  expected.group = kNoGroup;
  EXPECT_TRUE(target.Values() == expected);
  // The group's value is held back, but of the flags just the type's is missing.
  EXPECT_EQ(target.Flags(), full.Flags() & ~kCellType.flag);
}

TEST(CellSettingsTest, IntersectingKeepsWhatIsSharedAndNeutralisesTheRest) {
  const CQVCellSettings full = FullSettings();
  CQVCellSettings other = full;
  // Alignment differs in its last part alone, and still the whole of it is neutralised. The flags
  // don't change, because both sides set these properties even though they disagree.
  other.Set(kTextColor, 99);
  other.Set(kAlignment, {VertAlign::Center, HorzAlign::Right, false});
  other.Intersect(full);
  CellProperties expected = full.Values();
  expected.textColor = 0xFFFFFFFF;
  expected.alignment = {};
  EXPECT_TRUE(other.Values() == expected);
  EXPECT_EQ(other.Flags(), full.Flags());

  other = full;
  // Format is the one property set on both sides. Its values "0.0" and "#" differ, so the value is
  // cleared while its flag remains; the rest lose both.
  other.Intersect(CQVCellSettings::Of(kFormat, "#"));
  expected = {};
  expected.backColor = expected.textColor = expected.borderColor = 0xFFFFFFFF;
  expected.border = {-1, -1, -1, -1};
  expected.fillPattern = {0, 0xFFFFFFFF};
  EXPECT_TRUE(other.Values() == expected);
  EXPECT_EQ(other.Flags(), kFormat.flag);
}

}  // namespace
}  // namespace qv
