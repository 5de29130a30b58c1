// Laying a sheet's columns out from the fields of a record source, whatever kind it is.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

class CSheet;

struct BoundColumn {
  int column = 0;
  int field = 0;
};

// The data columns that show a field, from left to right.
std::vector<BoundColumn> BoundColumnsOf(const CSheet& sheet);

// Gives a sheet that has no bound column yet, or whose columns name fields that its record source
// no longer has, one data column for each field, and tells the grid. False when it kept them.
// The count must not be negative.
bool BindColumnsIfUnbound(CSheet& sheet, int fieldCount);

// Whether the columns are those that a set-up gives: field k in data column k and no other
// column, which is what a binding that the host made itself seldom is.
bool HasSourceLayout(const CSheet& sheet);

// In characters: room for the name or for the values, within reason.
int WidthOfField(std::string_view name, std::int64_t displaySize);
bool HasStoredWidth(const CSheet& sheet, int column);

}  // namespace qv
