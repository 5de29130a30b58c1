/*
 * Ties sheet columns to source fields. BindColumnsIfUnbound keeps a binding that still fits, or
 * gives each field a data column behind the fixed ones; HasSourceLayout recognises that same
 * layout later. Both read the current binding through BoundColumnsOf.
 */
#include "binding/bound_columns.h"

#include <algorithm>

#include "model/sheet.h"

namespace qv {

std::vector<BoundColumn> BoundColumnsOf(const CSheet& sheet) {
  std::vector<BoundColumn> bound;
  sheet.ForEachLineSettings(Axis::Column, sheet.FixedCount(Axis::Column), kDockedIndex,
                            [&](int column, const CQVCellSettings&) {
                              const int field = sheet.GetColumnField(column);
                              // A negative field marks a column that is not bound.
                              if (field >= 0) bound.push_back({column, field});
                            });
  return bound;
}

bool BindColumnsIfUnbound(CSheet& sheet, int fieldCount) {
  if (sheet.HasBoundColumns()) {
    // Columns bound to another record source's fields would stay on as empty ones.
    const std::vector<BoundColumn> bound = BoundColumnsOf(sheet);
    // Fields count from 0: with three fields, a column bound to field 3 makes the whole binding be
    // replaced.
    if (std::ranges::none_of(
            bound, [&](const BoundColumn& column) { return column.field >= fieldCount; })) {
      return false;
    }
    sheet.UnbindAllColumns();
  }
  const int first = sheet.FixedCount(Axis::Column);
  if (CQVGridSettings* settings = sheet.GetSettings()) {
    // Added in 64 bits, so a large field count is capped and does not overflow.
    settings->count.columns = SaturateToInt(std::int64_t{first} + fieldCount);
  }
  sheet.NotifySettingsChanged(CSheet::Delivery::Send);
  sheet.BindColumns(fieldCount, first);
  return true;
}

bool HasSourceLayout(const CSheet& sheet) {
  const std::vector<BoundColumn> bound = BoundColumnsOf(sheet);
  const int first = sheet.FixedCount(Axis::Column);
  const CQVGridSettings* settings = sheet.GetSettings();
  // With one fixed column and three bound ones, the sheet must have exactly four columns.
  if (bound.empty() || !settings || settings->count.columns != first + std::ssize(bound)) {
    return false;
  }
  for (int index = 0; index < std::ssize(bound); ++index) {
    if (bound[index].column != first + index || bound[index].field != index) return false;
  }
  return true;
}

int WidthOfField(std::string_view name, std::int64_t displaySize) {
  constexpr std::int64_t kMargin = 2;
  constexpr std::int64_t kWidest = 30;
  const auto forName = static_cast<std::int64_t>(name.size()) + kMargin;
  // "City" with display size 10 gives max(4 + 2, 10) = 10, and size 255 is cut to 30. The name
  // keeps the result at 2 or more, even for a negative size.
  return static_cast<int>(std::min(std::max(forName, displaySize), kWidest));
}

bool HasStoredWidth(const CSheet& sheet, int column) {
  const CQVGridSettings* settings = sheet.GetSettings();
  // A width in either unit counts.
  return settings && (settings->sizesPixels.columns.Contains(column) ||
                      settings->sizesChars.columns.Contains(column));
}

}  // namespace qv
