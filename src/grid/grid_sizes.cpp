// Row and column counts, sizes in both units, and hidden lines.
#include <algorithm>

#include "framework/ui/resources.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "grid/span_walk.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr int kHundredths = 100;

// Tells the host of a line's new size. Its handler may move or remove the sheet: the sheet's index
// now, if it is still there.
std::optional<int> TellOfSize(CQVGrid& grid, Axis axis, int line, float& size, SizeUnits units,
                              int sheet) {
  const HeldSheet asked(grid, sheet);
  if (axis == Axis::Row) {
    grid.OnChangeRowHeight(line, size, units);
  } else {
    grid.OnChangeColWidth(line, size, units);
  }
  return asked.Index();
}
constexpr float kDefaultWidthInChars = 10;
constexpr int kNarrowestFittedColumn = 3;

// Sizes come from the host as floats, which may be negative, huge or not a number.
float ValidSize(float size) { return size > 0 ? size : 0; }

int Truncate(double size) {
  return size > 0 ? static_cast<int>(std::min<double>(size, INT32_MAX)) : 0;
}

// A size in the maps' two units. A column has only one of them until there is a font to convert by.
struct StoredSize {
  std::optional<int> pixels;
  std::optional<int> hundredths;
};

void Store(CQVGridSettings& target, Axis axis, int key, const StoredSize& size) {
  if (size.pixels) target.sizesPixels[axis].Set(key, *size.pixels);
  if (size.hundredths) target.sizesChars[axis].Set(key, *size.hundredths);
}

void StoreWidth(CQVGridSettings& target, int column, const StoredSize& width) {
  Store(target, Axis::Column, column, width);
  if (width.pixels) target.columnWidthsScreen.Set(column, *width.pixels);
}

StoredSize WidthOf(const CQVGridSettings& sheet, int column) {
  if (sheet.hidden.columns.Contains(column)) return {0, 0};
  return {sheet.sizesPixels.columns.Lookup(column).value_or(sheet.defaultSizePixels.columns),
          sheet.sizesChars.columns.Lookup(column).value_or(
              Truncate(sheet.defaultSizeChars.columns * kHundredths))};
}

// The width of the next column once it has taken up the change of `column` to `width`.
StoredSize NeighbourWidth(const CQVGridSettings& sheet, int column, const StoredSize& width) {
  const StoredSize before = WidthOf(sheet, column);
  const StoredSize next = WidthOf(sheet, column + 1);
  const auto takeUp = [&](std::optional<int> StoredSize::*unit) -> std::optional<int> {
    if (!(width.*unit)) return std::nullopt;
    return Truncate(static_cast<double>(*(next.*unit)) + *(before.*unit) - *(width.*unit));
  };
  return {takeUp(&StoredSize::pixels), takeUp(&StoredSize::hundredths)};
}

bool InChars(const CQVGrid& grid, SizeUnits units, int sheet) {
  if (units == kDefaultUnits) {
    const CQVGridSettings* addressed = grid.SheetSettings(sheet);
    units = (addressed != nullptr ? *addressed : grid.Settings()).rowColUnits;
  }
  return units != SizeUnits::Pixels;
}

// The key of a displayed line in its sheet's maps.
int KeyOf(const CQVGrid& grid, Axis axis, int line, int sheet) {
  const int stored = axis == Axis::Row ? grid.GetDataRowIndex(line, sheet) : line;
  return stored >= 0 ? stored : line;
}

StoredSize HeightFromPixels(const CQVGrid& grid, float pixels) {
  return {Truncate(pixels),
          std::max(0, grid.Metrics().PixelsToPoints(Truncate(pixels * kHundredths)))};
}

// A character is one of the sheet's own font, whichever sheet is on display.
float AverageCharWidth(CQVGrid& grid, int sheet) {
  return static_cast<float>(std::max<LONG>(1, grid.SheetFontMetrics(sheet).tmAveCharWidth));
}

// The largest size of a line in pixels. Positions are counted in ints, and a few screens of lines
// this large still add up there and fit the system's 16-bit drawing coordinates.
constexpr int kMaxLinePixels = 32767;

// What the host asks for, cut to that in its units.
float CapSize(CQVGrid& grid, Axis axis, float size, bool inChars, int sheet) {
  if (!(size > 0)) return 0;
  float most = static_cast<float>(kMaxLinePixels);
  if (inChars && axis == Axis::Row) {
    most = static_cast<float>(grid.Metrics().PixelsToPoints(kMaxLinePixels));
  } else if (inChars) {
    most = static_cast<float>(kMaxLinePixels) / AverageCharWidth(grid, sheet);
  }
  return std::min(size, most);
}

StoredSize WidthFromPixels(CQVGrid& grid, float pixels, int sheet) {
  if (grid.GetGridFont() == nullptr) return {Truncate(pixels), std::nullopt};
  return {Truncate(pixels), Truncate(pixels / AverageCharWidth(grid, sheet) * kHundredths)};
}

StoredSize WidthFromChars(CQVGrid& grid, float chars, int sheet) {
  const int hundredths = Truncate(static_cast<double>(Truncate(chars)) * kHundredths);
  if (grid.GetGridFont() == nullptr) return {std::nullopt, hundredths};
  return {Truncate(chars * AverageCharWidth(grid, sheet)), hundredths};
}

// Keeps the scroll position, the scroll bar and the cell objects inside a changed count.
void FitViewToCount(CQVGrid& grid, Axis axis) {
  const auto beyondEnd = [&] { return grid.FirstShown(axis) >= grid.LineCount(axis); };
  if (grid.IsReady()) {
    if (axis == Axis::Row && beyondEnd()) {
      grid.SetTopRow(grid.LineCount(axis) - 1, false, grid.ShownSheet());
    }
    grid.UpdateCellCache();
  }
  grid.RecalcScrollRange(axis);
  // Without a scroll bar to scroll by, the view is set back directly.
  if (beyondEnd() && grid.Hwnd() != nullptr) {
    grid.SetFirstShown(axis, grid.FixedCount(axis), false, grid.ShownSheet());
  }
  // Whole columns were selected down to the old last row.
  if (axis == Axis::Row && grid.GetSelection().IsWhole(Axis::Column)) {
    grid.SetCurrentCell(kNoIndex, kNoIndex);
  }
  grid.RecalcAndRedraw();
}

}  // namespace

const LineSizes& CQVGrid::Lines(Axis axis) const {
  lineSizes_[axis].FollowOrder(dataSource_, shownSheet_);
  return lineSizes_[axis];
}

void CQVGrid::ForgetLineIndex() {
  for (const Axis axis : kAxes) lineSizes_[axis].Forget();
}

void CQVGrid::SetLineCount(Axis axis, int count, bool redraw, int sheet) {
  const auto keepAlive = KeepAlive();
  if (axis == Axis::Row && IsCurrentSheet(sheet) && IsEditMode()) {
    if (const auto cell = GetActiveEditCell()) cell->CancelEdit();
  }
  const bool shown =
      UpdateSheet(sheet, [&](CQVGridSettings& target) { target.count[axis] = std::max(0, count); });
  if (shown && redraw) FitViewToCount(*this, axis);
}

float CQVGrid::GetLineSize(Axis axis, int line, SizeUnits units, int sheet) const {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  const int key = KeyOf(*this, axis, line, sheet);
  if (addressed == nullptr || addressed->hidden[axis].Contains(key)) return 0;
  if (!InChars(*this, units, sheet)) {
    const std::optional<int> pixels = addressed->sizesPixels[axis].Lookup(key);
    return static_cast<float>(pixels.value_or(addressed->defaultSizePixels[axis]));
  }
  const std::optional<int> hundredths = addressed->sizesChars[axis].Lookup(key);
  return hundredths ? static_cast<float>(*hundredths) / kHundredths
                    : addressed->defaultSizeChars[axis];
}

int CQVGrid::GetScreenColWidth(int column) const {
  if (settings_.hidden.columns.Contains(column)) return 0;
  return settings_.columnWidthsScreen.Lookup(column).value_or(settings_.defaultSizePixels.columns);
}

void CQVGrid::SetLineSize(Axis axis, int line, float size, bool redraw, SizeUnits units,
                          int sheet) {
  if (axis == Axis::Row) {
    SetRowHeight(line, size, redraw, units, sheet);
  } else {
    SetColWidth(line, size, redraw, units, sheet);
  }
}

void CQVGrid::SetRowHeight(int row, float height, bool redraw, SizeUnits units, int sheet) {
  const auto keepAlive = KeepAlive();
  sheet = ResolveSheet(sheet);
  const int key = KeyOf(*this, Axis::Row, row, sheet);
  const std::optional<int> now = TellOfSize(*this, Axis::Row, key, height, units, sheet);
  if (!now) return;
  sheet = *now;

  height = CapSize(*this, Axis::Row, height, InChars(*this, units, sheet), sheet);
  const int points = Truncate(height);
  const StoredSize size = InChars(*this, units, sheet)
                              ? StoredSize{std::max(0, metrics_.PointsToPixels(points)),
                                           Truncate(static_cast<double>(points) * kHundredths)}
                              : HeightFromPixels(*this, height);
  if (!UpdateSheet(sheet, [&](CQVGridSettings& target) { Store(target, Axis::Row, key, size); })) {
    return;
  }
  lineSizes_.rows.NoteResized();
  if (redraw) RecalcAndRedraw();
}

void CQVGrid::SetLineSizes(Axis axis, int first, int last, float size, SizeUnits units, int sheet) {
  const auto keepAlive = KeepAlive();
  sheet = ResolveSheet(sheet);
  ForEachLineToStore(
      *this, axis, first, last, sheet,
      [&](int line) {
        if (axis == Axis::Row) {
          SetRowHeight(line, size, false, units, sheet);
        } else {
          ChangeColWidth(line, size, units, sheet);
        }
      },
      [&] {
        if (IsCurrentSheet(sheet)) RecalcAndRedraw();
      });
}

void CQVGrid::SetColWidth(int column, float width, bool redraw, SizeUnits units, int sheet) {
  const auto keepAlive = KeepAlive();
  if (!ChangeColWidth(column, width, units, sheet)) return;
  if (redraw) RecalcAndRedraw();
  for (const Axis axis : kAxes) RecalcScrollRange(axis, false);
}

bool CQVGrid::ChangeColWidth(int column, float width, SizeUnits units, int sheet) {
  sheet = ResolveSheet(sheet);
  if (ready_) {
    const std::optional<int> now = TellOfSize(*this, Axis::Column, column, width, units, sheet);
    if (!now) return false;
    sheet = *now;
  }

  const CQVGridSettings* addressed = SheetSettings(sheet);
  if (addressed == nullptr) return false;
  const bool inChars = InChars(*this, units, sheet);
  width = CapSize(*this, Axis::Column, width, inChars, sheet);
  const StoredSize size =
      inChars ? WidthFromChars(*this, width, sheet) : WidthFromPixels(*this, width, sheet);
  std::optional<StoredSize> neighbour;
  if (addressed->autoSizeColumns && column < kDockedIndex) {
    neighbour = NeighbourWidth(*addressed, column, size);
  }
  const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) {
    StoreWidth(target, column, size);
    if (neighbour) StoreWidth(target, column + 1, *neighbour);
  });
  if (shown) lineSizes_.columns.NoteResized();
  return shown;
}

void CQVGrid::StoreLinePixels(Axis axis, int line, float pixels) {
  Store(settings_, axis, KeyOf(*this, axis, line, shownSheet_),
        axis == Axis::Row ? HeightFromPixels(*this, pixels)
                          : WidthFromPixels(*this, pixels, shownSheet_));
  lineSizes_[axis].NoteResized();
}

void CQVGrid::SetDefaultLineSize(Axis axis, float size, bool redraw, SizeUnits units, int sheet) {
  size = ValidSize(size);
  const bool inChars = InChars(*this, units, sheet);
  float chars = size;
  int pixels = Truncate(size);
  if (axis == Axis::Row && inChars) {
    pixels = std::max(0, metrics_.PointsToPixels(Truncate(size)));
  } else if (axis == Axis::Row) {
    chars = static_cast<float>(metrics_.PixelsToPoints(pixels));
  } else if (const auto pitch = static_cast<float>(CharPitch(SheetFontMetrics(sheet))); inChars) {
    pixels = Truncate(pitch * size);
  } else {
    chars = size / pitch;
  }
  const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) {
    target.defaultSizePixels[axis] = pixels;
    target.defaultSizeChars[axis] = chars;
  });
  if (!shown || !redraw) return;
  const auto keepAlive = KeepAlive();
  RecalcGridRect();
  RecalcAndRedraw();
}

void CQVGrid::DeriveDefaultSizes(HDC dc) {
  PerAxis<int>& pixels = settings_.defaultSizePixels;
  PerAxis<float>& chars = settings_.defaultSizeChars;
  const bool noHeight = pixels.rows == 0 || chars.rows == 0;
  const bool noWidth = pixels.columns == 0 || chars.columns == 0;
  if (!noHeight && !noWidth) return;

  if (settings_.rowColUnits == SizeUnits::Pixels) {
    const std::string sample = LoadText(IDS_SAMPLE_TEXT);
    const SIZE extent = TextExtent(dc, sample);
    // Only what is missing: a size that the host has set outlasts the other one being derived.
    if (noHeight) pixels.rows = extent.cy + kCellPadding;
    if (noWidth) {
      pixels.columns = extent.cx + kCellPadding;
      chars.columns = static_cast<float>(sample.size());
    }
  } else {
    const TEXTMETRIC font = TextMetrics(dc);
    if (chars.columns == 0) {
      chars.columns =
          pixels.columns != 0 ? static_cast<float>(pixels.columns) : kDefaultWidthInChars;
    }
    pixels.columns = ColumnPixels(font, chars.columns);
    if (noHeight) pixels.rows = RowPixels(font);
  }
  if (noHeight) chars.rows = static_cast<float>(metrics_.PixelsToPoints(pixels.rows));
}

void CQVGrid::FitColumnsToRect(const RECT& rect) {
  const int width = rect.right - rect.left;
  if (width <= 0) return;
  const auto keepAlive = KeepAlive();
  UpdateCellCache(CacheUpdate::LayoutOnly);
  const int count = LineCount(Axis::Column);
  if (VisibleCount(Axis::Column) == 0 || count <= 0 || width / kNarrowestFittedColumn < count ||
      Lines(Axis::Column).Extent(0, count - 1) == width) {
    return;
  }

  const float share = static_cast<float>(width) / static_cast<float>(count);
  const int remainder = width - Truncate(share) * count;
  const auto store = [&](int column, float pixels) {
    const float extra = column == count - 1 ? static_cast<float>(remainder) : 0;
    settings_.sizesPixels.columns.Set(column, Truncate(ValidSize(pixels) + extra));
    lineSizes_.columns.NoteResized();
  };
  // The columns fit before the host hears of it, so a handler that redraws does not start over.
  for (int column = 0; column < count; ++column) store(column, share);
  const int sheet = shownSheet_;
  for (int column = 0; column < count; ++column) {
    float pixels = share;
    OnChangeColWidth(column, pixels, SizeUnits::Pixels);
    if (shownSheet_ != sheet || LineCount(Axis::Column) != count) break;
    store(column, pixels);
  }
  UpdateCellCache(CacheUpdate::LayoutOnly);
}

bool CQVGrid::IsLineHidden(Axis axis, int line, int sheet) const {
  const CQVGridSettings* addressed = SheetSettings(sheet);
  return addressed != nullptr && !addressed->hidden[axis].IsEmpty() &&
         addressed->hidden[axis].Contains(KeyOf(*this, axis, line, sheet));
}

CQVGrid::LineSizeState CQVGrid::GetLineSizeState(Axis axis, int line, int sheet) const {
  LineSizeState state;
  state.key = KeyOf(*this, axis, line, sheet);
  if (const CQVGridSettings* addressed = SheetSettings(sheet)) {
    state.pixels = addressed->sizesPixels[axis].Lookup(state.key);
    state.hundredths = addressed->sizesChars[axis].Lookup(state.key);
    if (axis == Axis::Column) state.screenWidth = addressed->columnWidthsScreen.Lookup(state.key);
    state.hidden = addressed->hidden[axis].Contains(state.key);
  }
  return state;
}

void CQVGrid::RestoreLineSizeState(Axis axis, const LineSizeState& state, int sheet) {
  const auto put = [key = state.key](CQVMapIntToInt& map, std::optional<int> value) {
    if (value) {
      map.Set(key, *value);
    } else {
      map.Remove(key);
    }
  };
  UpdateSheet(sheet, [&](CQVGridSettings& target) {
    put(target.sizesPixels[axis], state.pixels);
    put(target.sizesChars[axis], state.hundredths);
    if (axis == Axis::Column) put(target.columnWidthsScreen, state.screenWidth);
    put(target.hidden[axis], state.hidden ? std::optional<int>(1) : std::nullopt);
  });
}

void CQVGrid::SetLineHidden(Axis axis, int line, bool hidden, int sheet) {
  const int key = KeyOf(*this, axis, line, sheet);
  const bool shown = UpdateSheet(sheet, [&](CQVGridSettings& target) {
    if (hidden) {
      target.hidden[axis].Set(key, 1);
    } else {
      target.hidden[axis].Remove(key);
    }
  });
  if (shown) lineSizes_[axis].NoteHidden(line, hidden);
}

}  // namespace qv
