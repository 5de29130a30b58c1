// The pixel sizes of the rows, or of the columns, of the sheet on display, by displayed line. The
// sizes themselves are in the grid's settings; this adds the indexes that make distances and the
// next visible line cost a logarithm, however many lines are hidden or sized.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "model/grid_settings.h"
#include "model/indexes.h"

namespace qv {

class CQVDataSource;

// As the units of a size: the sheet's RowColUnits.
inline constexpr SizeUnits kDefaultUnits{-1};

class LineSizes {
 public:
  LineSizes(Axis axis, const CQVGridSettings& settings) : axis_(axis), settings_(&settings) {}

  bool IsHidden(int line) const;
  // 0 for a hidden line.
  int Pixels(int line) const;
  // The first line that is not hidden, from `line` on in the direction of `step` (1 or -1). It may
  // lie outside the sheet.
  int NextVisible(int line, int step) const;
  // The pixels of all lines before `line`, and those of the lines from `first` to `last`.
  std::int64_t Offset(int line) const;
  std::int64_t Extent(int first, int last) const;

  // The key under which the settings hold a displayed line.
  int Stored(int line) const;

  // Takes the row order from that sheet, and notices when it has changed.
  void FollowOrder(const CQVDataSource* source, int sheet);
  // To be called after the settings have changed: one line's size, whether one line is hidden, or
  // anything at all.
  void NoteResized() { exceptions_.reset(); }
  void NoteHidden(int line, bool hidden);
  void Forget();

 private:
  // A line that is hidden or has a size of its own, with the pixels of such lines up to it.
  struct Exception {
    int line = 0;
    std::int64_t pixelsThrough = 0;
  };
  using Runs = std::map<int, int>;  // First line to last line. Runs never touch.

  int Displayed(int stored) const;
  const Runs& HiddenRuns() const;
  const std::vector<Exception>& Exceptions() const;

  Axis axis_;
  const CQVGridSettings* settings_;
  const CQVDataSource* orderSource_ = nullptr;  // Null while lines are shown as they are stored.
  int orderSheet_ = 0;
  std::uint64_t orderRevision_ = 0;
  // Built when first needed.
  mutable std::optional<Runs> hiddenRuns_;
  mutable std::optional<std::vector<Exception>> exceptions_;
};

}  // namespace qv
