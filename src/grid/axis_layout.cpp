/*
 * Computes which lines of an axis are on screen and at which pixels, then answers lookups in both
 * directions. The constructor places the docked lines from the far edge inwards, then the frozen
 * and the scrolling ones from the near edge until the room is used up. The lines with pixels end
 * up in one ascending list, split at undocked_, and the lookups bisect its two parts. Hidden lines
 * are absent from the list but still count as screen indexes.
 */
#include "grid/axis_layout.h"

#include <algorithm>

#include "grid/line_sizes.h"

namespace qv {
namespace {

// The first line from `line` on that has pixels, or `stop`. Bisects, because a run of hidden or
// empty lines can be as long as the sheet.
int SkipEmptyLines(const LineSizes& sizes, int line, int stop) {
  // The lines from `line` up to `low` are known to be empty. With 5 and 6 hidden, 7 visible and a
  // stop of 9, the middle 7 gives high = 7, then the middle 6 gives low = 7, the answer.
  int low = line;
  int high = stop;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (sizes.Extent(line, middle) > 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

auto FirstFrom(std::span<const PlacedLine> lines, int line) {
  return std::ranges::lower_bound(lines, line, {}, &PlacedLine::line);
}

PixelSpan Cover(std::span<const PlacedLine> lines, int first, int last) {
  const auto begin = FirstFrom(lines, first);
  const auto end = std::ranges::upper_bound(lines, last, {}, &PlacedLine::line);
  // Nothing between `first` and `last` has pixels, or the two are reversed.
  if (begin >= end) return {};
  return {begin->pixels.begin, std::prev(end)->pixels.end};
}

}  // namespace

AxisLayout::AxisLayout(const AxisBands& bands, const LineSizes& sizes, PixelSpan window)
    : bands_(bands), window_(window), areaEnd_(window.begin), dockedBegin_(window.end) {
  bands_.firstScrolling = std::max(bands_.firstScrolling, bands_.frozen);
  if (window.IsEmpty()) return;

  // Docked lines come first because dockedBegin_ limits how far the others may go.
  const std::vector<PlacedLine> docked = PlaceDocked(sizes);
  const int count = std::min(bands_.count, kWholeLine - std::max(bands_.docked, 0));
  Place(sizes, 0, std::min(bands_.frozen, count));
  Place(sizes, bands_.firstScrolling, count);
  // Compared before the next line cuts areaEnd_ back, after which the answer would be true in
  // every case.
  allFit_ = areaEnd_ <= dockedBegin_;
  areaEnd_ = std::min(areaEnd_, dockedBegin_);
  undocked_ = lines_.size();
  // They were placed from the edge inwards with falling line numbers; reversing them keeps the
  // list ascending, which the binary searches rely on.
  lines_.insert(lines_.end(), docked.rbegin(), docked.rend());
}

std::vector<PlacedLine> AxisLayout::PlaceDocked(const LineSizes& sizes) {
  std::vector<PlacedLine> docked;
  for (int i = 0; i < bands_.docked && dockedBegin_ > window_.begin; ++i) {
    const int line = kDockedIndex - i;
    const int size = sizes.Pixels(line);
    if (size <= 0) continue;
    const int begin = ClampPixel(std::int64_t{dockedBegin_} - size);
    docked.push_back({line, {begin, dockedBegin_}});
    // In a window from 0 to 100, docked sizes of 30 and 80 give the spans 70 to 100 and -10 to 70.
    // The stored span keeps its -10, while the band is cut to 0 and the loop ends.
    dockedBegin_ = std::max(begin, window_.begin);
  }
  return docked;
}

// With room up to 100 and sizes 40, 0 and 70, the spans 0 to 40 and 40 to 110 are stored. The
// hidden line between them is skipped but counted, so visibleCount_ grows by 3.
void AxisLayout::Place(const LineSizes& sizes, int first, int stop) {
  int line = first;
  while (line < stop && areaEnd_ <= dockedBegin_) {
    const int size = sizes.Pixels(line);
    if (size <= 0) {
      line = SkipEmptyLines(sizes, line + 1, stop);
      continue;
    }
    const int end = ClampPixel(std::int64_t{areaEnd_} + size);
    lines_.push_back({line++, {areaEnd_, end}});
    areaEnd_ = end;
  }
  visibleCount_ += line - first;
}

int AxisLayout::ScreenIndex(int line) const {
  // Lines between the frozen ones and firstScrolling are scrolled out of sight.
  if (line < 0 || (line >= bands_.frozen && line < bands_.firstScrolling)) return kNoIndex;
  const int index = line < bands_.frozen ? line : line - bands_.firstScrolling + bands_.frozen;
  return index < visibleCount_ ? index : kNoIndex;
}

bool AxisLayout::IsVisible(int line) const {
  return IsDocked(line) || ScreenIndex(line) != kNoIndex;
}

int AxisLayout::LastLine() const {
  const int index = visibleCount_ - 1;
  return index < bands_.frozen ? index : index - bands_.frozen + bands_.firstScrolling;
}

std::optional<PixelSpan> AxisLayout::Pixels(int line) const {
  if (!IsVisible(line)) return std::nullopt;
  const bool docked = IsDocked(line);
  const auto lines = docked ? DockedLines() : UndockedLines();
  const auto next = FirstFrom(lines, line);
  if (next != lines.end() && next->line == line) return next->pixels;
  // A hidden line sits where the next line with pixels begins, or at the end of its own band when
  // none follows.
  const int edge = next != lines.end() ? next->pixels.begin : docked ? window_.end : areaEnd_;
  return PixelSpan{edge, edge};
}

PixelSpan AxisLayout::UndockedPixels(int first, int last) const {
  return Cover(UndockedLines(), first, last);
}

PixelSpan AxisLayout::DockedPixels(int first, int last) const {
  return Cover(DockedLines(), first, last);
}

int AxisLayout::LineAt(int pixel) const {
  if (pixel < window_.begin || pixel >= window_.end) return kNoIndex;
  // The last undocked line can reach under the docked band, where the docked line wins.
  const auto lines = pixel >= dockedBegin_ ? DockedLines() : UndockedLines();
  // Finds the first line that ends after the pixel. With spans 0 to 40 and 40 to 110, pixel 39
  // belongs to the first and pixel 40 to the second.
  const auto found = std::ranges::upper_bound(
      lines, pixel, {}, [](const PlacedLine& placed) { return placed.pixels.end; });
  return found == lines.end() ? kNoIndex : found->line;
}

int AxisLayout::EdgeBefore(int line) const {
  const auto lines = UndockedLines();
  const auto next = FirstFrom(lines, line);
  return next == lines.end() ? areaEnd_ : next->pixels.begin;
}

int AxisLayout::FixedEdge() const { return EdgeBefore(bands_.fixed); }

// Lines that are scrolled away are not in the list, so the search from `frozen` lands on the first
// scrolling line with pixels, or gives areaEnd_.
int AxisLayout::ScrollEdge() const { return EdgeBefore(bands_.frozen); }

}  // namespace qv
