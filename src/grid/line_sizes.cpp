/*
 * Answers how large lines are and where they begin, from two maps in the grid's settings: hidden
 * lines and own sizes. Those maps are keyed by stored line while callers ask by displayed line, so
 * Stored and Displayed translate between the two when rows are sorted. Two caches by displayed
 * line, the runs of hidden lines and the sorted exceptions with running totals, are built on first
 * use. FollowOrder, NoteHidden, NoteResized and Forget drop or amend them, so a change to the
 * settings has to be followed by the matching call.
 */
#include "grid/line_sizes.h"

#include <algorithm>
#include <iterator>

#include "model/data_source.h"

namespace qv {
namespace {

// Up to this many lines are added up one by one, which spares building the index.
constexpr std::int64_t kShortSpan = 64;

// The run that contains the line, or the end.
template <typename Runs>
auto RunAt(Runs& runs, int line) {
  auto run = runs.upper_bound(line);
  if (run == runs.begin()) return runs.end();
  --run;
  return run->second >= line ? run : runs.end();
}

// Runs are joined as they meet: with 2 to 4 and 6 to 8 present, adding 5 takes the end 8 from the
// later run, erases that run and stretches the earlier one to 2 to 8.
void AddToRuns(std::map<int, int>& runs, int line) {
  if (RunAt(runs, line) != runs.end()) return;
  int last = line;
  if (const auto after = runs.find(line + 1); after != runs.end()) {
    last = after->second;
    runs.erase(after);
  }
  if (const auto before = RunAt(runs, line - 1); before != runs.end()) {
    before->second = last;
  } else {
    runs[line] = last;
  }
}

void RemoveFromRuns(std::map<int, int>& runs, int line) {
  const auto run = RunAt(runs, line);
  if (run == runs.end()) return;
  // The part after the line is stored while the run still has its old end: taking 5 out of 2 to 8
  // adds 6 to 8, then cuts the run to 2 to 4.
  if (run->second > line) runs[line + 1] = run->second;
  if (run->first < line) {
    run->second = line - 1;
  } else {
    runs.erase(run);
  }
}

// A map from an archive, or one that a host wrote to, may hold any key.
bool IsLine(int line) { return line >= 0 && line <= kDockedIndex; }

}  // namespace

bool LineSizes::IsHidden(int line) const {
  const CQVMapIntToInt& hidden = settings_->hidden[axis_];
  return !hidden.IsEmpty() && hidden.Contains(Stored(line));
}

int LineSizes::Pixels(int line) const {
  const int stored = Stored(line);
  if (settings_->hidden[axis_].Contains(stored)) return 0;
  const std::optional<int> own = settings_->sizesPixels[axis_].Lookup(stored);
  return std::max(0, own.value_or(settings_->defaultSizePixels[axis_]));
}

int LineSizes::NextVisible(int line, int step) const {
  if (!IsHidden(line)) return line;
  const Runs& runs = HiddenRuns();
  const auto run = RunAt(runs, line);
  if (run == runs.end()) return line;
  // AddToRuns joins neighbours, so the line just past a run is not in another run and no loop is
  // needed.
  return step > 0 ? run->second + 1 : run->first - 1;
}

std::int64_t LineSizes::Offset(int line) const {
  if (line <= 0) return 0;
  const std::vector<Exception>& exceptions = Exceptions();
  const auto end = std::ranges::lower_bound(exceptions, line, {}, &Exception::line);
  const std::int64_t count = end - exceptions.begin();
  return (line - count) * std::max(0, settings_->defaultSizePixels[axis_]) +
         (count > 0 ? std::prev(end)->pixelsThrough : 0);
}

std::int64_t LineSizes::Extent(int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, kDockedIndex);
  if (std::int64_t{last} - first >= kShortSpan) return Offset(last + 1) - Offset(first);
  std::int64_t pixels = 0;
  for (int line = first; line <= last; ++line) pixels += Pixels(line);
  return pixels;
}

int LineSizes::Stored(int line) const {
  return orderSource_ != nullptr ? orderSource_->GetStoredRow(line, orderSheet_) : line;
}

int LineSizes::Displayed(int stored) const {
  return orderSource_ != nullptr ? orderSource_->GetDisplayedRow(stored, orderSheet_) : stored;
}

void LineSizes::FollowOrder(const CQVDataSource* source, int sheet) {
  const bool canBeSorted = axis_ == Axis::Row && source != nullptr;
  const std::uint64_t revision = canBeSorted ? source->GetRowOrderRevision(sheet) : 0;
  // Both caches are by displayed line, so a new order invalidates them. Revision 0 stands for the
  // stored order.
  if (revision != orderRevision_) Forget();
  orderSource_ = revision != 0 ? source : nullptr;
  orderSheet_ = sheet;
  orderRevision_ = revision;
}

void LineSizes::NoteHidden(int line, bool hidden) {
  exceptions_.reset();
  // The runs are kept up, so that hiding many lines with a layout after each is not quadratic.
  if (!hiddenRuns_ || !IsLine(line)) return;
  if (hidden) {
    AddToRuns(*hiddenRuns_, line);
  } else {
    RemoveFromRuns(*hiddenRuns_, line);
  }
}

void LineSizes::Forget() {
  hiddenRuns_.reset();
  exceptions_.reset();
}

const LineSizes::Runs& LineSizes::HiddenRuns() const {
  if (hiddenRuns_) return *hiddenRuns_;
  Runs runs;
  for (const auto& [stored, value] : settings_->hidden[axis_]) {
    if (const int line = Displayed(stored); IsLine(line)) AddToRuns(runs, line);
  }
  return hiddenRuns_.emplace(std::move(runs));
}

const std::vector<LineSizes::Exception>& LineSizes::Exceptions() const {
  if (exceptions_) return *exceptions_;
  std::vector<Exception> exceptions;
  const auto add = [&](int stored, int pixels) {
    if (const int line = Displayed(stored); IsLine(line)) exceptions.push_back({line, pixels});
  };
  const CQVMapIntToInt& hidden = settings_->hidden[axis_];
  for (const auto& [stored, value] : hidden) add(stored, 0);
  for (const auto& [stored, pixels] : settings_->sizesPixels[axis_]) {
    // A line both hidden and sized must go in once, as hidden, or Offset would count it twice.
    if (!hidden.Contains(stored)) add(stored, std::max(0, pixels));
  }
  std::ranges::sort(exceptions, {}, &Exception::line);
  std::int64_t total = 0;
  for (Exception& exception : exceptions) {
    // Until here pixelsThrough holds the line's own pixels: 0, 50 and 30 become 0, 50 and 80.
    total += exception.pixelsThrough;
    exception.pixelsThrough = total;
  }
  return exceptions_.emplace(std::move(exceptions));
}

}  // namespace qv
