// Measures the shipped control through IDispatch, beside the list view and bare C++ or GDI doing
// the same work in the same process. An argument runs only the groups whose name contains it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "framework/text.h"
#include "framework/ui/gdi.h"
#include "measure.h"
#include "subjects.h"
#include "support/heap_usage.h"
#include "support/sql_connection.h"
#include "support/temp_folder.h"

namespace qv::bench {
namespace {

constexpr int kRows = 100'000;
constexpr int kRuns = 5;
constexpr int kShortRuns = 101;
constexpr int kSlowRuns = 3;
constexpr int kTable = 1;
constexpr int kSnapshot = 3;

struct StoreFigures {
  double fill, read, bytesPerCell;
};

template <typename Subject, typename... Arguments>
StoreFigures MeasureStore(const Texts& texts, Arguments... arguments) {
  const std::size_t cells = texts.narrow.size();
  std::vector<double> fills, reads, sizes;
  for (int run = 0; run < kRuns; ++run) {
    const Subject subject(arguments...);
    const std::size_t before = MeasureHeaps().bytes;
    fills.push_back(Seconds([&] { subject.Fill(texts); }));
    sizes.push_back(static_cast<double>(MeasureHeaps().bytes - before) / cells);
    reads.push_back(Seconds([&] {
      Require(subject.Read(texts.rows) == cells * texts.At(0, 0).size(), "every text back");
    }));
  }
  return {Median(fills), Median(reads), Median(sizes)};
}

void Store(const Texts& texts) {
  const StoreFigures grid = MeasureStore<Grid>(texts, texts.rows);
  const StoreFigures list = MeasureStore<ListView>(texts);
  PrintTimes("fill", grid.fill, "list view", list.fill, 0.35);
  PrintTimes("read every cell", grid.read, "list view", list.read, 1);
  PrintBytes("memory for a cell", grid.bytesPerCell, "list view", list.bytesPerCell, 128);
}

// One opaque ExtTextOut for each cell of a page, in the font that a new grid has.
void PaintBarePage(HWND window, const Texts& texts, int firstRow, SIZE cells, SIZE cellSize) {
  const ClientDc dc(window);
  const ScopedSelect font(dc.Get(), GetStockObject(SYSTEM_FONT));
  for (int row = 0; row < cells.cy; ++row) {
    for (int column = 0; column < cells.cx; ++column) {
      const RECT cell = RectAt({column * cellSize.cx, row * cellSize.cy}, cellSize);
      const std::string& text = texts.At(firstRow + row, column % kColumns);
      ExtTextOut(dc.Get(), cell.left + 2, cell.top + 2, ETO_OPAQUE, &cell, text.data(),
                 static_cast<UINT>(text.size()), nullptr);
    }
  }
}

void Paging(const Texts& texts) {
  const Grid grid(texts.rows);
  grid.Fill(texts);
  const DispatchClient sheet = grid.Sheet();
  const SIZE cells{sheet.Get("VisibleColumns").ToInt(), sheet.Get("VisibleRows").ToInt()};
  const SIZE cellSize{sheet.Call("GetColWidth", 1, 0).ToInt(),
                      sheet.Call("GetRowHeight", 1, 0).ToInt()};

  int row = 1;
  const auto nextPage = [&] { return row = 1 + (row + 997) % (texts.rows - 2 * cells.cy); };
  const double ours = MedianSeconds(kShortRuns, [&] { grid.ShowRow(nextPage()); });
  Require(grid.Get("VScrollPos").ToInt() == row, "the grid on the last page asked for");
  const double bare = MedianSeconds(
      kShortRuns, [&] { PaintBarePage(grid.Window(), texts, nextPage(), cells, cellSize); });
  PrintTimes("go to another page, repaint", ours, "ExtTextOut for each cell", bare, 4);
}

void Sorting(const Texts& texts) {
  const Grid grid(texts.rows);
  grid.Fill(texts);
  const auto sortBy = [&](int column) {
    grid.Call("Sort", column, true, -1, true, -1, true, -1, true, false);
  };
  const double ours = MedianOf(kRuns, [&] {
    sortBy(-1);
    return Seconds([&] { sortBy(1); });
  });

  std::vector<const char*> keys(texts.rows);
  const double bare = MedianOf(kRuns, [&] {
    for (int row = 0; row < texts.rows; ++row) keys[row] = texts.At(row, 0).c_str();
    return Seconds([&] {
      std::stable_sort(keys.begin(), keys.end(),
                       [](const char* a, const char* b) { return _stricmp(a, b) < 0; });
    });
  });
  Require(grid.Call("GetCellText", texts.rows, 1, 0).ToString() == keys.back(), "the same order");
  PrintTimes("sort on one column", ours, "std::stable_sort", bare, 2);
}

// Each operation that goes through a whole sheet, with its median time.
std::vector<std::pair<std::string, double>> WholeSheetTimes(const Texts& texts) {
  const test::TempFolder folder;
  const std::string settings = folder.Path("grid.qvs");
  const std::string table = folder.Path("grid.txt");
  const Grid grid(texts.rows);
  grid.Fill(texts);

  std::vector<std::pair<std::string, double>> times;
  const auto measure = [&](const char* name, const std::function<void()>& work) {
    times.emplace_back(name, MedianSeconds(kRuns, work));
  };
  measure("save", [&] { grid.Call("SaveGridSettings", true, settings); });
  measure("load", [&] { grid.Call("LoadGridSettings", settings); });
  measure("export", [&] {
    const Variant lines =
        grid.Sheet().Call("Export", table, ",", "\r\n", true, true, true, true, false);
    Require(lines.ToInt() >= texts.rows, "every row exported");
  });
  measure("import", [&] {
    const Variant lines =
        grid.Sheet().Call("Import", table, ",", "\r\n", true, true, true, true, true, false, false);
    Require(lines.ToInt() >= texts.rows, "every row imported");
  });
  measure("GetRangeText", [&] {
    const Variant text = grid.Call("GetRangeText", 1, 1, texts.rows, kColumns, 0, "\t", "\r\n");
    Require(SysStringLen(text.bstrVal) > texts.narrow.size(), "the text of every cell");
  });
  measure("replace all", [&] {
    long row = 1;
    long column = 1;
    const Variant count = grid.Call("Replace", "a", "aaaaaaaa", &row, &column, true, true, false, 0,
                                    false, true, false);
    Require(count.ToInt() > texts.rows, "a quarter of the cells replaced");
  });
  return times;
}

// Binds a new grid to a SQLite table of this many rows, and reads every cell through it.
double BoundTableTime(int rows) {
  const test::TempFolder folder;
  const std::string attributes = SqliteAttributes(folder.Path("bench.db"));
  SqlConnection database(attributes);
  std::string columns;
  for (int column = 1; column < kColumns; ++column) {
    columns += Printf(", CAST(hex(randomblob(4)) AS TEXT) AS c%d", column);
  }
  database.Run(
      Printf("CREATE TABLE Texts AS WITH RECURSIVE counter(n) AS "
             "(SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < %d) "
             "SELECT CAST(n AS INTEGER) AS id%s FROM counter",
             rows, columns.c_str()));

  return MedianOf(kSlowRuns, [&] {
    const Grid grid(1);
    const DispatchClient request(grid.Sheet().Call("GetDatabaseRequest").pdispVal);
    request.Put("DatabaseConnect", "ODBC;" + attributes);
    request.Put("RecordSourceType", kTable);
    request.Put("RecordSource", "Texts");
    request.Put("RecordsetType", kSnapshot);
    return Seconds([&] {
      grid.Sheet().Call("RefreshExternalData");
      grid.Read(rows);
      Require(grid.Call("GetCellText", rows, 1, 0).ToInt() == rows, "the table's last record");
    });
  });
}

void Database(const Texts& texts) {
  PrintTimes("read a bound SQLite table", BoundTableTime(texts.rows), "a tenth of the rows",
             BoundTableTime(texts.rows / 10), 15);
}

void Scaling(const Texts& texts) {
  const auto small = WholeSheetTimes(Texts(texts.rows / 10));
  const auto large = WholeSheetTimes(texts);
  for (std::size_t i = 0; i < large.size(); ++i) {
    PrintTimes(large[i].first, large[i].second, "a tenth of the rows", small[i].second, 15);
  }
}

std::map<std::string, double> OneRowTimes(int lastRow) {
  const Grid grid(lastRow);
  grid.Fill(Texts(100));
  grid.Call("SetCellText", lastRow, 1, 0, "last");
  const DispatchClient sheet = grid.Sheet();
  std::vector<double> repaints, inserts, deletes;
  for (int run = 0; run < kShortRuns; ++run) {
    repaints.push_back(Seconds([&] { grid.Repaint(); }));
    inserts.push_back(Seconds([&] { sheet.Call("InsertRow", 5, 1, 1); }));
    Require(grid.Call("GetCellText", lastRow + 1, 1, 0).ToString() == "last", "a row inserted");
    deletes.push_back(Seconds([&] { sheet.Call("DeleteRow", 5, 1); }));
    PumpMessages();
  }
  return {{"repaint", Median(repaints)}, {"insert", Median(inserts)}, {"delete", Median(deletes)}};
}

void FarRow(const Texts& /*texts*/) {
  const auto small = OneRowTimes(100);
  for (const auto& [work, seconds] : OneRowTimes(2'000'000'000)) {
    PrintTimes(work + ", 2,000,000,000 rows", seconds, "100 rows", small.at(work), 2);
  }
}

// Inserts typed rows into a sheet that already has `typedRows` of them.
double TypedInsertTime(int typedRows, int inserted) {
  constexpr int kEditCell = 1;
  return MedianOf(kSlowRuns, [&] {
    const Grid grid(1);
    const DispatchClient sheet = grid.Sheet();
    if (typedRows > 0) sheet.Call("InsertRow", 1, typedRows, kEditCell);
    const double seconds = Seconds([&] { sheet.Call("InsertRow", 1, inserted, kEditCell); });
    Require(sheet.Get("NumRows").ToInt() == 2 + typedRows + inserted, "the rows inserted");
    return seconds;
  });
}

void TypedRows(const Texts& texts) {
  const int rows = 2 * texts.rows;
  PrintTimes("insert 200,000 typed rows", TypedInsertTime(rows, rows),
             "into a sheet without typed rows", TypedInsertTime(0, rows), 3);
}

void Run(const std::string& wanted) {
  const std::pair<std::string, void (*)(const Texts&)> groups[] = {
      {"store", Store},       {"paging", Paging}, {"sorting", Sorting}, {"scaling", Scaling},
      {"database", Database}, {"far", FarRow},    {"typed", TypedRows}};
  const Texts texts(kRows);
  PrintHeading();
  for (const auto& [name, run] : groups) {
    if (name.find(wanted) != std::string::npos) run(texts);
  }
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
  OleInitialize(nullptr);
  const qv::ScopeExit uninitialize([] { OleUninitialize(); });
  try {
    qv::bench::Run(argc > 1 ? argv[1] : "");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
