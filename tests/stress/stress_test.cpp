/*
 * Runs rounds of a stress test until the time is up, and builds the richly filled control that
 * tests work on. Each round gets dice and a watchdog entry made from the same seed, which grows by
 * one per round, so a failed round can be repeated by starting at its seed. Opening the control
 * fills its first sheet with cells of twenty types and with formats, then repaints and drops the
 * events this caused.
 */
#include "stress/stress_test.h"

#include <cstdio>

#include "support/command_line.h"

namespace qv {
namespace {

constexpr unsigned kUsualSeconds = 15;
constexpr int kCellTypes = 20;

void FillWithEveryCellType(const Value& sheet, const Value& list) {
  sheet.Put("NumRows", 12);
  sheet.Put("NumColumns", 6);
  sheet.Put("CellType", 1);
  // Four to a row: type 7 goes to row 2, column 4, and type 19 to row 5, column 4.
  for (int type = 0; type < kCellTypes; ++type) {
    const Value cell = sheet.Call("Cell", 1 + type / 4, 1 + type % 4);
    cell.Put("CellType", type);
    cell.Put("EditEvent", 1 + type % 4);
    cell.Put("Text", std::to_string(type));
    if (type >= 2 && type <= 6) cell.Call("SetValidStringObject", list);
  }
}

void Decorate(const Value& sheet) {
  const Value cell = sheet.Call("Cell", 6, 1);
  cell.Put("Text", "1234.5");
  cell.Put("Format", "$#,##0.00");
  cell.Put("Tag", "tag");
  cell.Put("FontSize", 12);
  cell.Call("SetCellBorder", 1, 2, 3, 4);
  cell.Call("SetFillPattern", 3, 0xFF);
  cell.Call("SetAlignment", 1, 2, true);
  sheet.Call("Cell", 6, 2).Call("SetInputMask", "(###) ???");
  sheet.Call("Row", 7).Put("BackColor", 0xFFFF);
  sheet.Call("Column", 2).Put("FontBold", true);
  sheet.Call("GroupCells", 7, 1, 8, 2);
  sheet.Call("SetRowHeight", 2, 24, 0);
  sheet.Call("SetColWidth", 1, 60, 0);
  sheet.Call("ShowRow", 9, false);
  sheet.Call("LockColumn", 1, true);
  sheet.Call("Report").Put("Heading1", "Heading");
}

}  // namespace

void StressTest::RunRounds(const std::function<void(Dice&)>& round, int fewest) {
  const ULONGLONG end = GetTickCount64() + 1000ULL * NumberOption("seconds", kUsualSeconds);
  const unsigned firstSeed = NumberOption("seed", 1);
  int rounds = 0;
  // The clock is read only between rounds, so a round that has begun is finished even past the
  // end.
  for (; rounds < fewest || GetTickCount64() < end; ++rounds) {
    watchdog.BeginRound(firstSeed + rounds);
    Dice dice(firstSeed + rounds);
    EXPECT_NO_THROW(round(dice));
    // Returns at once, so the account still shows the steps of the failed round.
    ASSERT_FALSE(HasFailure()) << watchdog.Account();
    messages.Take();
  }
  std::printf("%d rounds from seed %u\n", rounds, firstSeed);
}

void StressTest::OpenRichControl(Build build) {
  grid.Open({.build = build});
  const Value list = CreateObjectOf(build, "OCXVALIDSTRINGS");
  for (const char* entry : {"Tea", "Jam"}) {
    list.Call("SetItemDataString", list.Call("SetValidString", entry), "1");
  }
  grid.Call("RegisterValidStringObject", "Goods", list);
  grid.Put("ShowTabs", true);
  grid.Call("InsertNewSheet", 1, "Notes");
  grid.Put("DockedRows", 1);
  grid.Call("SetRangeText", 0, 0, 1, 1, 1, "b,2;a,1", ",", ";");
  grid.Call("ActivateSheet", 0);
  const Value sheet = grid.Call("Sheet", 0);
  FillWithEveryCellType(sheet, list);
  Decorate(sheet);
  Repaint();
}

void StressTest::Repaint() {
  grid.Call("Refresh");
  PumpMessages();
  grid.TakeEvents();
}

}  // namespace qv
