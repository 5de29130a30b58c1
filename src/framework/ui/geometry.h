// Value-style operations on the system's points, sizes and rectangles.
#pragma once

#include <algorithm>

#include "framework/platform.h"

// These belong to the namespace of their operands, or templates would not find them.
constexpr bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
constexpr bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace qv {

constexpr int Width(const RECT& rect) { return rect.right - rect.left; }
constexpr int Height(const RECT& rect) { return rect.bottom - rect.top; }
constexpr SIZE SizeOf(const RECT& rect) { return {Width(rect), Height(rect)}; }
constexpr POINT TopLeft(const RECT& rect) { return {rect.left, rect.top}; }
constexpr POINT Center(const RECT& rect) {
  return {rect.left + Width(rect) / 2, rect.top + Height(rect) / 2};
}
constexpr bool IsEmpty(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}
constexpr bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

constexpr RECT RectAt(POINT origin, SIZE size) {
  return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}
constexpr RECT Offset(const RECT& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
// Each side moved inwards by its own amount.
constexpr RECT Inset(const RECT& rect, int left, int top, int right, int bottom) {
  return {rect.left + left, rect.top + top, rect.right - right, rect.bottom - bottom};
}
constexpr RECT Inflate(const RECT& rect, int dx, int dy) { return Inset(rect, -dx, -dy, -dx, -dy); }

// All zero when the two do not meet.
constexpr RECT Intersect(const RECT& a, const RECT& b) {
  const RECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
  return IsEmpty(common) ? RECT{} : common;
}
constexpr RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The position that a mouse message carries.
constexpr POINT PointFromLParam(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace qv
