// What the grid draws with and on: cached GDI objects, its window's device context, the off-screen
// bitmap, and the record of what is inverted on screen.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

struct GdiDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <typename H>
using Owned = std::unique_ptr<std::remove_pointer_t<H>, GdiDeleter>;

// Objects are made on first request and live as long as the cache, so cells may keep the handles.
class GdiCache {
 public:
  HBRUSH Brush(COLORREF color);
  HPEN Pen(int style, int width, COLORREF color);
  HFONT Font(const LOGFONT& font);
  HBITMAP Bitmap(int id);
  HBRUSH PatternBrush(int id);

 private:
  std::map<COLORREF, Owned<HBRUSH>> brushes_;
  std::map<std::tuple<int, int, COLORREF>, Owned<HPEN>> pens_;
  std::map<std::string, Owned<HFONT>> fonts_;
  std::map<int, Owned<HBITMAP>> bitmaps_;
  std::map<int, Owned<HBRUSH>> patterns_;
};

// The client context of the grid's window, which leaves child windows alone. Without a window it
// is a context like the screen's that draws nowhere.
class CQVGridDC {
 public:
  explicit CQVGridDC(HWND window);
  ~CQVGridDC();
  CQVGridDC(const CQVGridDC&) = delete;
  CQVGridDC& operator=(const CQVGridDC&) = delete;

  HDC Handle() const { return dc_; }
  HWND Window() const { return window_; }

 private:
  HWND window_;
  HDC dc_;
};

// A bitmap like the screen, selected into a context of its own.
class BackBuffer {
 public:
  explicit BackBuffer(SIZE size);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // Null when there was no memory for the bitmap.
  HDC Handle() const { return bitmap_ ? dc_ : nullptr; }
  bool Holds(SIZE size) const { return bitmap_ && size.cx <= size_.cx && size.cy <= size_.cy; }

 private:
  SIZE size_;
  HDC dc_;
  Owned<HBITMAP> bitmap_;
};

// A region of the window that is shown inverted. Outside the window's update region it always
// describes the pixels on screen.
class InvertedRegion {
 public:
  InvertedRegion();

  // Inverts the difference to `wanted` in the window's context.
  void Show(Owned<HRGN> wanted, HDC windowDC);
  // Inverts the region over freshly painted cells.
  void Repeat(HDC dc) const;
  // Follows pixels that were scrolled inside `band`.
  void Scroll(const RECT& band, POINT by);

 private:
  Owned<HRGN> region_;
};

struct GridSurface {
  GdiCache objects;  // first, so that it outlives the contexts its objects are selected into
  std::unique_ptr<CQVGridDC> windowDC;
  std::unique_ptr<BackBuffer> backBuffer;
  InvertedRegion selection;
  InvertedRegion currentCell;
  // How far the scrolling lines have moved, modulo the size of a fill pattern.
  PerAxis<int> patternShift;
  unsigned paints = 0;  // lets a paint notice that another ran inside it
};

inline constexpr int kPatternSize = 8;

}  // namespace qv
