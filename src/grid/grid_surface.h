// What the grid draws with and on: cached GDI objects, its window's device context, the off-screen
// bitmap, and the record of what is inverted on screen.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "framework/ui/gdi.h"
#include "model/indexes.h"

namespace qv {

inline Region RectRegion(const RECT& rect) { return Region(CreateRectRgnIndirect(&rect)); }

// Objects are made on first request and live as long as the cache, so cells may keep the handles.
class GdiCache {
 public:
  HBRUSH GetBrush(COLORREF color);
  HPEN GetPen(int style, int width, COLORREF color);
  HFONT GetFont(const LOGFONT& font);
  HBITMAP GetBitmap(int id);
  HBRUSH GetPatternBrush(int id);

 private:
  std::map<COLORREF, Brush> brushes_;
  std::map<std::tuple<int, int, COLORREF>, Pen> pens_;
  std::map<std::string, Font> fonts_;
  std::map<int, Bitmap> bitmaps_;
  std::map<int, Brush> patterns_;
};

// The client context of the grid's window, which leaves child windows alone. Without a window it
// is a context like the screen's that draws nowhere.
class CQVGridDC : Immovable {
 public:
  explicit CQVGridDC(HWND window);
  ~CQVGridDC();

  HDC Handle() const { return dc_; }
  HWND Window() const { return window_; }

 private:
  HWND window_;
  HDC dc_;
};

// A region of the window that is shown inverted. Outside the window's update region it always
// describes the pixels on screen.
class InvertedRegion {
 public:
  // Inverts the difference to `wanted` in the window's context.
  void Show(Region wanted, HDC windowDC);
  // Inverts the region over freshly painted cells.
  void Repeat(HDC dc) const;
  // Follows pixels that were scrolled inside `band`.
  void Scroll(const RECT& band, POINT by);

 private:
  Region region_ = RectRegion({});
};

struct GridSurface {
  GdiCache objects;  // first, so that it outlives the contexts its objects are selected into
  std::unique_ptr<CQVGridDC> windowDC;
  std::unique_ptr<OffscreenDc> backBuffer;
  InvertedRegion selection;
  InvertedRegion currentCell;
  InvertedRegion resizeLine;
  std::optional<RECT> dropFeedback;
  // How far the scrolling lines have moved, modulo the size of a fill pattern.
  PerAxis<int> patternShift;
  unsigned paints = 0;  // lets a paint notice that another ran inside it
};

inline constexpr int kPatternSize = 8;

}  // namespace qv
