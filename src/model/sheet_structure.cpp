// Every change of structure is a renumbering of the displayed lines. For rows of a sorted sheet it
// is split into one of the stored rows and a new row order.
#include <algorithm>
#include <utility>

#include "model/record_binding.h"
#include "model/sheet.h"

namespace qv {
namespace {

// The order that shows the same rows after both renumberings, without those that are new.
std::vector<LineMap::Run> Follow(const RowOrder& order, const LineMap& displayed,
                                 const LineMap& stored, int newSize) {
  // Each new displayed line is led back to its old one, on to the stored row shown there, then to
  // that row's new number. Inserted lines have no old one and drop out, so the caller must add
  // their run.
  return displayed.Inverse().Then(order.ToStored()).Then(stored).Slice(0, newSize - 1);
}

bool IsBlock(int first, int last, int limit) { return 0 <= first && first <= last && last < limit; }

}  // namespace

// Copies of everything in a block of lines, under the displayed lines that they are meant for.
struct CSheet::LineCopies {
  struct Value {
    CQVMapIntToInt* map = nullptr;
    int line = 0;
    int value = 0;
  };

  std::vector<std::pair<CellPos, std::unique_ptr<CCellDataObject>>> cells;
  std::vector<std::pair<int, std::unique_ptr<CQVRowSettings>>> rowSettings;
  std::vector<std::pair<int, std::unique_ptr<CQVColumnSettings>>> columnSettings;
  std::vector<Value> values;
};

// A map left out here would keep its old keys in RenumberStored and be passed over by TakeCopies.
std::vector<CQVMapIntToInt*> LineStateMaps(CQVGridSettings& settings, Axis axis) {
  std::vector maps{&settings.hidden[axis], &settings.sizesPixels[axis], &settings.sizesChars[axis]};
  if (axis == Axis::Column) maps.push_back(&settings.columnWidthsScreen);
  return maps;
}

// Leaves order_ alone: when rows of a sorted sheet are renumbered, the caller must rebuild the
// order afterwards.
void CSheet::RenumberStored(Axis axis, const LineMap& stored) {
  cells_.Renumber(axis, stored);
  if (axis == Axis::Row) {
    rowSettings_.Renumber(stored);
    bookmarks_.Renumber(stored);
  } else {
    columnSettings_.Renumber(stored);
  }
  std::erase_if(anchors_, [](const std::weak_ptr<LineAnchor>& anchor) { return anchor.expired(); });
  for (const std::weak_ptr<LineAnchor>& weak : anchors_) {
    const std::shared_ptr<LineAnchor> anchor = weak.lock();
    // An empty optional compares as less than 0, so an anchor without a line stays as it is.
    if (anchor->axis == axis && anchor->stored >= 0) anchor->stored = stored.Map(*anchor->stored);
  }
  if (!settings_) return;
  for (CQVMapIntToInt* map : LineStateMaps(*settings_, axis)) {
    map->Rekey([&](int line) { return stored.Map(line); });
  }
}

// The sheet holds only a weak pointer, so the anchor is kept up to date for as long as the caller
// owns it. A row is remembered by its stored number, which a new sort order does not change.
std::shared_ptr<const LineAnchor> CSheet::Anchor(Axis axis, int line) {
  auto anchor = std::make_shared<LineAnchor>(
      LineAnchor{axis, axis == Axis::Row ? order_.Stored(line) : line});
  anchors_.push_back(anchor);
  return anchor;
}

std::optional<int> CSheet::AnchoredLine(const LineAnchor& anchor) const {
  if (!anchor.stored || anchor.axis == Axis::Column) return anchor.stored;
  return order_.Displayed(*anchor.stored);
}

void CSheet::FinishRestructuring() {
  RecomputeExtents();
  FixCellGroups();
}

// Nothing in use may be pushed into the docked lines.
bool CSheet::HasRoom(Axis axis, int before, int count) const {
  if (before < 0 || count < 1) return false;
  return std::int64_t{std::max(before, LastUsed(axis) + 1)} + count <= Limit(axis);
}

void CSheet::OpenGap(Axis axis, int before, int count) {
  const LineMap displayed = LineMap::Insertion(before, count, Limit(axis));
  MoveGroups(axis, displayed);
  // Rows among bookmarked ones count as loaded, so that further records land behind them all.
  if (axis == Axis::Row && !bookmarks_.IsEmpty() && order_.Stored(before) <= LoadedRowsEnd()) {
    fill_.highWaterMark = SaturateToInt(std::int64_t{fill_.highWaterMark} + count);
  }
  // In columns, and in rows past the sorted ones, displayed and stored numbers are the same, so
  // one map serves both.
  if (axis == Axis::Column || before >= order_.Size()) {
    RenumberStored(axis, displayed);
    return;
  }
  const int storedBefore = order_.Stored(before);
  // The new rows are stored in front of the row now shown at `before`. If stored rows 2, 0, 1 are
  // shown and one row is inserted before displayed row 1, the new one becomes stored row 0, the
  // others move up by one, and the order becomes 3, 0, 1, 2.
  const LineMap stored = LineMap::Insertion(storedBefore, count, Limit(axis));
  RenumberStored(axis, stored);
  const int size = order_.Size() + count;
  std::vector<LineMap::Run> runs = Follow(order_, displayed, stored, size);
  // Going in by its first line, the run of new rows keeps the runs in rising order.
  runs.insert(std::ranges::lower_bound(runs, before, {}, &LineMap::Run::first),
              {before, before + count - 1, storedBefore});
  order_ = RowOrder(std::move(runs), size);
}

bool CSheet::InsertLines(Axis axis, int before, int count) {
  if (!HasRoom(axis, before, count)) return false;
  OpenGap(axis, before, count);
  FinishRestructuring();
  return true;
}

bool CSheet::DeleteRows(int row, int count) {
  if (!settings_) return false;
  const int rows = std::min(settings_->count.rows, Limit(Axis::Row));
  // Of 10 rows with one locked and one fixed, 8 are scrollable. A count of 9 is refused, while 8
  // from row 7 is accepted and then cut to the 3 rows that exist.
  const std::int64_t scrollable =
      std::int64_t{rows} - settings_->locked.rows - settings_->fixed.rows;
  if (row < 0 || row >= rows || count < 1 || count > scrollable) return false;
  count = std::min(count, rows - row);
  std::vector<RowRun> gone{{row, count}};
  if (const auto binding = Binding()) gone = binding->DeleteRecords(*this, {row, count});
  if (gone.empty()) return false;

  // From the last run to the first, so that removing one does not shift the row numbers of those
  // still to be removed.
  for (auto run = gone.rbegin(); run != gone.rend(); ++run) RemoveRows(run->first, run->count);
  // The grid follows only a whole deletion by itself.
  const bool whole = gone.front().count == count;
  NotifySettingsChanged(whole ? Delivery::Post : Delivery::Send);
  // False can also mean that only some of the rows were deleted; those are gone all the same.
  return whole;
}

void CSheet::RemoveRows(int row, int count) {
  const int last = row + count - 1;
  std::vector<LineMap::Run> storedRows = order_.ToStored().Slice(row, last);
  // Turns each run from displayed lines into the stored rows it shows: where rows 0 to 2 show
  // stored rows 4, 5 and 1, the result is 4 to 5 and 1 to 1.
  for (LineMap::Run& run : storedRows) run = {run.to, run.Map(run.last)};
  const LineMap displayed = LineMap::Deletion({{row, last}}, Limit(Axis::Row));
  const LineMap stored = LineMap::Deletion(std::move(storedRows), Limit(Axis::Row));
  MoveGroups(Axis::Row, displayed);
  RenumberStored(Axis::Row, stored);
  if (row < order_.Size()) {
    // The deletion may reach past the sorted rows: taking 5 rows from row 8 of an order of 10
    // leaves 8 sorted rows, not 5.
    const int size = std::max(row, order_.Size() - count);
    order_ = RowOrder(Follow(order_, displayed, stored, size), size);
  }
  FinishRestructuring();
  // The record source may have let the host run.
  if (settings_) settings_->count.rows = std::max(0, settings_->count.rows - count);
}

bool CSheet::DeleteColumns(int column, int count) {
  const int limit = Limit(Axis::Column);
  if (column < 0 || column >= limit || count < 1) return false;
  const int last = column + std::min(count, limit - column) - 1;
  const LineMap columns = LineMap::Deletion({{column, last}}, limit);
  MoveGroups(Axis::Column, columns);
  RenumberStored(Axis::Column, columns);
  FinishRestructuring();
  return true;
}

bool CSheet::TakesLineMoves(Axis axis) const {
  return axis != Axis::Row || !(request_.HasLiveSource() || recordset_);
}

bool CSheet::MoveLines(Axis axis, int first, int last, int before) {
  if (!IsBlock(first, last, Limit(axis)) || before < 0 || before > Limit(axis)) return false;
  if (first <= before && before <= last) return false;
  if (!TakesLineMoves(axis)) return false;

  const LineMap displayed = LineMap::Move(first, last, before);
  MoveGroups(axis, displayed);
  // Among sorted rows only the order changes and the stored rows stay put, hence the empty map.
  // Elsewhere the stored lines themselves are renumbered.
  if (axis == Axis::Row && std::min(first, before) < order_.Size()) {
    // The order must cover each line that shifts. Moving row 3 before row 8 in an order of 5 rows
    // changes rows 3 to 7, so the size becomes 8.
    const int size = std::max({order_.Size(), last + 1, before});
    order_ = RowOrder(Follow(order_, displayed, LineMap(), size), size);
  } else {
    RenumberStored(axis, displayed);
  }
  FinishRestructuring();
  return true;
}

CSheet::LineCopies CSheet::TakeCopies(Axis axis, int first, int last, int before) const {
  const auto target = [&](int line) { return before + (line - first); };
  LineCopies copies;

  CellRange block = kEveryCell;
  block.first[axis] = first;
  block.last[axis] = last;
  ForEachCell(block, [&](CellPos cell, const CCellDataObject& source) {
    auto copy = std::make_unique<CCellDataObject>();
    copy->CopyFrom(source);
    if (CQVCellSettings* settings = copy->GetSettings()) {
      FollowCell(*settings, axis, cell[axis], target(cell[axis]));
    }
    cell[axis] = target(cell[axis]);
    copies.cells.emplace_back(cell, std::move(copy));
  });

  ForEachLineSettings(axis, first, last, [&](int line, const CQVCellSettings&) {
    if (axis == Axis::Row) {
      copies.rowSettings.emplace_back(target(line),
                                      std::make_unique<CQVRowSettings>(*GetRowSettings(line)));
    } else {
      copies.columnSettings.emplace_back(
          target(line), std::make_unique<CQVColumnSettings>(*GetColumnSettings(line)));
    }
  });

  if (!settings_) return copies;
  for (CQVMapIntToInt* map : LineStateMaps(*settings_, axis)) {
    for (const auto& [stored, value] : *map) {
      const int line = axis == Axis::Row ? order_.Displayed(stored) : stored;
      if (block.Contains(axis, line)) copies.values.push_back({map, target(line), value});
    }
  }
  return copies;
}

// Needs the gap to be open, because only then does order_ know the stored rows behind the new
// displayed ones.
void CSheet::PutCopies(Axis axis, LineCopies copies) {
  for (auto& [cell, copy] : copies.cells) SetCellData(cell.row, cell.column, std::move(copy));
  for (auto& [row, copy] : copies.rowSettings) SetRowSettings(row, std::move(copy));
  for (auto& [column, copy] : copies.columnSettings) SetColumnSettings(column, std::move(copy));
  for (const auto& [map, line, value] : copies.values) {
    map->Set(axis == Axis::Row ? order_.Stored(line) : line, value);
  }
}

bool CSheet::CopyLines(Axis axis, int first, int last, int before) {
  if (!IsBlock(first, last, Limit(axis))) return false;
  const int count = last - first + 1;
  if (!HasRoom(axis, before, count)) return false;
  LineCopies copies = TakeCopies(axis, first, last, before);
  OpenGap(axis, before, count);
  // The pieces of a group that the gap has cut must not be taken for members of its copy.
  FixCellGroups();
  PutCopies(axis, std::move(copies));
  FinishRestructuring();
  return true;
}

}  // namespace qv
