// Where the rows, or the columns, of a sheet lie on screen. Along an axis come the fixed and locked
// ("frozen") lines, then the scrolling ones, and at the far edge the docked ones.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/indexes.h"

namespace qv {

class LineSizes;

// Lines can be of any size; positions far off screen stop where GDI can still draw to them.
constexpr int ClampPixel(std::int64_t pixel) {
  constexpr std::int64_t kFar = 1 << 24;
  return static_cast<int>(std::clamp(pixel, -kFar, kFar));
}

// A stretch of pixels along one axis, `end` excluded.
struct PixelSpan {
  int begin = 0;
  int end = 0;

  int Size() const { return end - begin; }
  bool IsEmpty() const { return end <= begin; }
  bool operator==(const PixelSpan&) const = default;
};

struct PlacedLine {
  int line = kNoIndex;
  PixelSpan pixels;

  bool operator==(const PlacedLine&) const = default;
};

// How a sheet divides one axis.
struct AxisBands {
  int count = 0;  // docked lines not included
  int fixed = 0;
  int frozen = 0;  // fixed and locked
  int docked = 0;
  int firstScrolling = 0;  // the top row or left column

  bool operator==(const AxisBands&) const = default;
};

// Lines on screen are numbered by a screen index. A hidden line takes an index but no pixels, and
// costs nothing here: only lines with pixels are stored.
class AxisLayout {
 public:
  AxisLayout() = default;
  AxisLayout(const AxisBands& bands, const LineSizes& sizes, PixelSpan window);

  const AxisBands& Bands() const { return bands_; }
  // The lines that have pixels, ascending. The last undocked one may reach past Area().
  std::span<const PlacedLine> Lines() const { return lines_; }
  std::span<const PlacedLine> UndockedLines() const { return Lines().first(undocked_); }
  std::span<const PlacedLine> DockedLines() const { return Lines().subspan(undocked_); }

  // The number of screen indexes, docked lines not included.
  int VisibleCount() const { return visibleCount_; }
  // kNoIndex for a line that is off screen or docked.
  int ScreenIndex(int line) const;
  bool IsVisible(int line) const;
  // The last undocked line on screen, kNoIndex when there is none.
  int LastLine() const;
  // False when the last line on screen is cut by the edge.
  bool AllFit() const { return allFit_; }

  // Nothing when the line is off screen; an empty span when it is hidden.
  std::optional<PixelSpan> Pixels(int line) const;
  // What the lines from `first` to `last` cover among the undocked or the docked lines.
  PixelSpan UndockedPixels(int first, int last) const;
  PixelSpan DockedPixels(int first, int last) const;
  // kNoIndex where no line is shown.
  int LineAt(int pixel) const;

  // All the room there is, the part of it that undocked lines fill, and the docked band.
  PixelSpan Window() const { return window_; }
  PixelSpan Area() const { return {window_.begin, areaEnd_}; }
  PixelSpan DockedArea() const { return {dockedBegin_, window_.end}; }
  // Where the fixed lines end, and where the scrolling lines begin.
  int FixedEdge() const;
  int ScrollEdge() const;

  bool operator==(const AxisLayout&) const = default;

 private:
  bool IsDocked(int line) const { return line > kDockedIndex - bands_.docked; }
  std::vector<PlacedLine> PlaceDocked(const LineSizes& sizes);
  // Places lines from `first` up to `stop`, excluded, until the room is used up.
  void Place(const LineSizes& sizes, int first, int stop);
  // Where an undocked line begins, or would begin.
  int EdgeBefore(int line) const;

  AxisBands bands_;
  PixelSpan window_;
  std::vector<PlacedLine> lines_;
  std::size_t undocked_ = 0;
  int visibleCount_ = 0;
  int areaEnd_ = 0;
  int dockedBegin_ = 0;
  bool allFit_ = true;
};

}  // namespace qv
