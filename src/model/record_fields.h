// Groups of fields that several archive records share. Each function serves both directions: it
// takes a writer and a constant value, or a reader and a value to fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/archive/archive.h"

namespace qv {

void ExchangeBytes(auto& archive, auto&... values) {
  archive.template Fields<std::uint8_t>(values...);
}

void ExchangeWords(auto& archive, auto&... values) {
  archive.template Fields<std::uint16_t>(values...);
}

void ExchangeInts(auto& archive, auto&... values) {
  archive.template Fields<std::int32_t>(values...);
}

void ExchangeBorder(auto& archive, auto& border) {
  ExchangeInts(archive, border.left, border.top, border.right, border.bottom);
}

// A CellRange, stored as a rectangle.
void ExchangeRange(auto& archive, auto& range) {
  ExchangeInts(archive, range.first.column, range.first.row, range.last.column, range.last.row);
}

// The room for growth at the end of a settings record: written as zero, read and dropped.
void ExchangeReservedTail(auto& archive) {
  std::array<int, 4> zero{};
  std::array<std::string, 4> empty;
  ExchangeBytes(archive, zero[0], zero[1], zero[2], zero[3]);
  ExchangeInts(archive, zero[0], zero[1], zero[2], zero[3]);
  archive.Strings(empty[0], empty[1], empty[2], empty[3]);
}

}  // namespace qv
