#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/data_source.h"
#include "model/sheet.h"
#include "model/text_folding.h"

namespace qv {
namespace {

bool Satisfies(SeekCondition condition, int order) {
  switch (condition) {
    case SeekCondition::Equal:
      return order == 0;
    case SeekCondition::Less:
      return order < 0;
    case SeekCondition::LessOrEqual:
      return order <= 0;
    case SeekCondition::Greater:
      return order > 0;
    case SeekCondition::GreaterOrEqual:
      return order >= 0;
  }
  return false;
}

CellRange BoundingBox(const std::vector<CellRange>& areas) {
  CellRange box{{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (const CellRange& area : areas) {
    for (const Axis axis : kAxes) {
      box.first[axis] = std::min(box.first[axis], area.first[axis]);
      box.last[axis] = std::max(box.last[axis], area.last[axis]);
    }
  }
  return box;
}

}  // namespace

// A scan in reading order, or against it. On a bound sheet its end moves on as records are read;
// it holds on to nothing of the store, since the host may change the sheet between any two cells.
class CSheet::Search {
 public:
  Search(CSheet& sheet, SeekOptions& seek, SheetView* view)
      : sheet_(sheet), seek_(seek), view_(view), step_(seek.forward ? 1 : -1), wanted_(seek.text) {
    if (!seek.matchCase) FoldForComparing(wanted_);
    // Texts that come from elsewhere leave no trace in the store.
    const bool fromStore = !CallsBack() && !IsBound();
    skipsBlanks_ = fromStore && !Matches({});
    for (const Axis axis : kAxes) {
      bounds_.first[axis] = std::max(0, sheet.FixedCount(axis));
      bounds_.last[axis] = sheet.LastUsed(axis);
      if (!sheet.settings_) continue;
      const int lastShown = std::clamp(sheet.settings_->count[axis], 0, sheet.Limit(axis)) - 1;
      bounds_.last[axis] = fromStore ? std::min(bounds_.last[axis], lastShown) : lastShown;
    }
    if (seek.areas) {
      areas_ = BoundingBox(*seek.areas);
      bounds_ = bounds_.Intersection(*areas_);
    }
    // Going backwards starts from the last record.
    if (!seek.forward) ReadThrough(INT_MAX);
  }

  // What the sheet's records say, through the door by which they come in.
  static std::string RecordText(CSheet& sheet, CellPos cell) {
    CQVDataSource* owner = sheet.owner_;
    if (!sheet.recordset_ || !owner) return sheet.GetCellText(cell.row, cell.column);
    return owner->GetCellText(cell.row, cell.column, owner->IndexOf(sheet));
  }
  // Whether the write was kept: a refusal is left in the data source's error record.
  static bool WriteRecord(CSheet& sheet, CellPos cell, const std::string& text) {
    CQVDataSource* owner = sheet.owner_;
    if (!sheet.recordset_ || !owner) {
      sheet.SetCellText(cell.row, cell.column, text);
      return true;
    }
    owner->ClearLastDataError();
    owner->SetCellText(cell.row, cell.column, text, owner->IndexOf(sheet));
    return !owner->GetLastDataError();
  }

  bool Find(bool next) {
    const CellPos corner = seek_.forward ? bounds_.first : bounds_.last;
    CellPos from = next ? seek_.position : corner;
    if (next) from.column = SaturateToInt(std::int64_t{from.column} + step_);

    for (auto row = NextRow(from.row); row; row = NextRow(*row + step_)) {
      for (auto column = NextColumn(*row == from.row ? from.column : corner.column); column;
           column = NextColumn(*column + step_)) {
        const CellPos cell{*row, *column};
        if (!InScope(cell) || !Matches(TextOf(cell))) continue;
        seek_.position = cell;
        if (view_) view_->OnMatch(cell);
        return true;
      }
    }
    for (const Axis axis : kAxes) {
      seek_.position[axis] =
          seek_.forward ? std::max(0, sheet_.FixedCount(axis)) - 1 : sheet_.extent_[axis] + 1;
    }
    return false;
  }

 private:
  bool CallsBack() const { return seek_.callBack && view_; }

  // `line`, or the start of the bounds when it lies before them; nothing when it lies beyond.
  std::optional<int> Bounded(Axis axis, std::optional<int> line) const {
    if (!line) return std::nullopt;
    const int entered =
        seek_.forward ? std::max(*line, bounds_.first[axis]) : std::min(*line, bounds_.last[axis]);
    return bounds_.Contains(axis, entered) ? std::optional(entered) : std::nullopt;
  }

  std::optional<int> NextColumn(int from) const {
    const std::optional<int> column = Bounded(Axis::Column, from);
    if (!column || !skipsBlanks_) return column;
    return Bounded(Axis::Column, sheet_.cells_.NearestUsed(Axis::Column, *column, step_));
  }

  // A bound sheet has read only some of its records: the scan reads on, as scrolling would, until
  // the row is read or there are no more.
  bool IsBound() const { return sheet_.settings_ && (sheet_.recordset_ || sheet_.Binding()); }
  void ReadThrough(std::int64_t row) {
    if (!IsBound()) return;
    // Texts read on the way, through the host's door too, may have read records already.
    while (row > bounds_.last.row) {
      if (FollowRecordsRead()) continue;
      if (sheet_.fill_.noMoreData || !sheet_.settings_) break;
      const int before = sheet_.settings_->count.rows;
      const int lastRecord = before - 1 - (sheet_.settings_->showAddRow ? 1 : 0);
      if (lastRecord < sheet_.FixedCount(Axis::Row)) break;
      RecordText(sheet_, {lastRecord, std::max(0, sheet_.FixedCount(Axis::Column))});
      if (!FollowRecordsRead()) break;
    }
  }

  // Moves the end of the scan on to the rows the sheet has now. True when it moved.
  bool FollowRecordsRead() {
    if (!sheet_.settings_ || (areas_ && areas_->last.row <= bounds_.last.row)) return false;
    int last = std::clamp(sheet_.settings_->count.rows, 0, sheet_.Limit(Axis::Row)) - 1;
    if (areas_) last = std::min(last, areas_->last.row);
    return last > std::exchange(bounds_.last.row, std::max(bounds_.last.row, last));
  }

  std::optional<int> NextRow(int from) {
    if (seek_.forward) ReadThrough(from);
    std::optional<int> row = Bounded(Axis::Row, from);
    while (row && skipsBlanks_) {
      // Within one run of the order, displayed rows follow each other as they are stored.
      const LineMap::Run run = sheet_.order_.ToStored().RunsIn(*row, *row).front();
      const int end = seek_.forward ? std::min(run.last, bounds_.last.row)
                                    : std::max(run.first, bounds_.first.row);
      if (end == *row) break;
      if (const auto stored = sheet_.cells_.NearestUsed(Axis::Row, run.Map(*row), step_)) {
        const std::int64_t used = *stored - run.Delta();
        if ((end - used) * step_ >= 0) return static_cast<int>(used);
      }
      row = Bounded(Axis::Row, end + step_);
    }
    return row;
  }

  bool InScope(CellPos cell) const {
    return !seek_.areas || std::ranges::any_of(*seek_.areas, [cell](const CellRange& area) {
      return area.Contains(cell);
    });
  }

  std::string TextOf(CellPos cell) const {
    return CallsBack() ? view_->FetchText(cell) : RecordText(sheet_, cell);
  }

  bool Matches(std::string text) const {
    if (!seek_.matchCase) FoldForComparing(text);
    return seek_.matchWholeCell ? Satisfies(seek_.condition, text.compare(wanted_))
                                : text.find(wanted_) != std::string::npos;
  }

  CSheet& sheet_;
  SeekOptions& seek_;
  SheetView* view_;
  int step_;
  std::string wanted_;
  bool skipsBlanks_ = false;
  CellRange bounds_;
  std::optional<CellRange> areas_;
};

bool CSheet::Seek(SeekOptions& seek, bool next, SheetView* view) {
  return Search(*this, seek, view).Find(next);
}

int CSheet::Replace(SeekOptions& seek, const ReplaceOptions& replace, bool next, SheetView* view) {
  Search search(*this, seek, view);
  int count = 0;
  bool goOn = next;
  while (search.Find(std::exchange(goOn, true))) {
    const CellPos cell = seek.position;
    bool kept = true;
    if (replace.callBack && view) {
      kept = view->StoreText(cell, replace.replacement);
    } else {
      kept = Search::WriteRecord(*this, cell, replace.replacement);
      if (!kept && view) view->OnRefused(cell);
    }
    if (!kept) {
      // The record keeps its text, which still matches: the scan goes on past it.
      if (!replace.replaceAll) break;
      continue;
    }
    if (view) view->OnReplaced(cell);
    ++count;
    if (!replace.replaceAll) break;
  }
  return count;
}

}  // namespace qv
