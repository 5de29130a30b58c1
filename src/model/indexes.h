// How rows, columns, cells and sheets are addressed. Everything that is alike for rows and columns
// is written once, over an Axis.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>

namespace qv {

// To the grid, the sheet on display. A data source never accepts it.
inline constexpr int kCurrentSheet = -1;
// No row or column.
inline constexpr int kNoIndex = -1;
// The last docked row or column. Further docked lines count down from it.
inline constexpr int kDockedIndex = 2147483646;
// As the end of a range: every row or column.
inline constexpr int kWholeLine = 2147483647;

enum class Axis { Row, Column };

inline constexpr std::array kAxes{Axis::Row, Axis::Column};

constexpr Axis Across(Axis axis) { return axis == Axis::Row ? Axis::Column : Axis::Row; }

// One value for the rows and one for the columns.
template <typename T>
struct PerAxis {
  T rows{};
  T columns{};

  constexpr T& operator[](Axis axis) { return axis == Axis::Row ? rows : columns; }
  constexpr const T& operator[](Axis axis) const { return axis == Axis::Row ? rows : columns; }
  bool operator==(const PerAxis&) const = default;
};

// Index arithmetic is done in 64 bits and brought back with this.
constexpr int SaturateToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

struct CellPos {
  int row = kNoIndex;
  int column = kNoIndex;

  // The cell at `line` on `axis` and at `across` on the other one.
  static constexpr CellPos On(Axis axis, int line, int across) {
    return axis == Axis::Row ? CellPos{line, across} : CellPos{across, line};
  }

  constexpr int& operator[](Axis axis) { return axis == Axis::Row ? row : column; }
  constexpr int operator[](Axis axis) const { return axis == Axis::Row ? row : column; }
  auto operator<=>(const CellPos&) const = default;
};

// A block of cells, both corners included.
struct CellRange {
  CellPos first;
  CellPos last;

  static constexpr CellRange Of(CellPos cell) { return {cell, cell}; }

  constexpr bool Contains(Axis axis, int line) const {
    return first[axis] <= line && line <= last[axis];
  }
  constexpr bool Contains(CellPos cell) const {
    return Contains(Axis::Row, cell.row) && Contains(Axis::Column, cell.column);
  }
  constexpr bool IsEmpty() const { return last.row < first.row || last.column < first.column; }
  constexpr std::int64_t Count(Axis axis) const {
    return std::max<std::int64_t>(0, std::int64_t{last[axis]} - first[axis] + 1);
  }
  // The same corners, with `first` at the top left.
  constexpr CellRange Normalized() const {
    return {{std::min(first.row, last.row), std::min(first.column, last.column)},
            {std::max(first.row, last.row), std::max(first.column, last.column)}};
  }
  constexpr CellRange Intersection(const CellRange& other) const {
    return {{std::max(first.row, other.first.row), std::max(first.column, other.first.column)},
            {std::min(last.row, other.last.row), std::min(last.column, other.last.column)}};
  }
  bool operator==(const CellRange&) const = default;
};

}  // namespace qv
