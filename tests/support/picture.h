// Pixels that a test can compare, count and save to look at.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/ui/geometry.h"

namespace qv {

class Picture {
 public:
  // What the window's client area shows now, children included. Nothing is repainted for it.
  static Picture OfWindow(HWND window);
  // A part of the screen, with popups and window frames.
  static Picture OfScreen(const RECT& area);
  // What `draw` puts on a white bitmap.
  static Picture Drawn(SIZE size, const std::function<void(HDC)>& draw);

  SIZE Size() const { return size_; }
  COLORREF At(POINT point) const { return pixels_.at(point.y * size_.cx + point.x); }
  Picture Crop(const RECT& area) const;
  int Count(COLORREF color) const;
  // The smallest rectangle around the pixels of this colour; all zero when there are none.
  RECT BoundsOf(COLORREF color) const;
  // The smallest rectangle around the pixels that differ; all zero when the two are alike.
  RECT Difference(const Picture& other) const;
  bool operator==(const Picture& other) const = default;

  // Writes pictures/<name>.bmp beside the test program.
  void Save(const std::string& name) const;

 private:
  static Picture Copied(HWND window, const RECT& area);
  RECT BoundsWhere(const std::function<bool(POINT)>& matches) const;

  SIZE size_{};
  std::vector<COLORREF> pixels_;
};

void PrintTo(const Picture& picture, std::ostream* out);

}  // namespace qv
