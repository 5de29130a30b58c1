// Owners for GDI objects and device contexts, and guards for what is selected into them.
#pragma once

#include <string_view>

#include "framework/handle.h"
#include "framework/scope.h"
#include "framework/ui/geometry.h"

namespace qv {

struct GdiObjectCloser {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using Bitmap = UniqueHandle<HBITMAP, GdiObjectCloser>;
using Brush = UniqueHandle<HBRUSH, GdiObjectCloser>;
using Font = UniqueHandle<HFONT, GdiObjectCloser>;
using Palette = UniqueHandle<HPALETTE, GdiObjectCloser>;
using Pen = UniqueHandle<HPEN, GdiObjectCloser>;
using Region = UniqueHandle<HRGN, GdiObjectCloser>;

// The font, but no taller than can be drawn in reasonable time and memory.
Font CreateBoundedFont(LOGFONT font);

struct DcCloser {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A context from CreateDC, CreateIC or CreateCompatibleDC.
using OwnedDc = UniqueHandle<HDC, DcCloser>;

// The context of a window's client area, or of the screen when the window is null.
class ClientDc : Immovable {
 public:
  explicit ClientDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ClientDc() { ReleaseDC(window_, dc_); }

  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The context for answering WM_PAINT.
class PaintDc : Immovable {
 public:
  explicit PaintDc(HWND window) : window_(window) { BeginPaint(window, &paint_); }
  ~PaintDc() { EndPaint(window_, &paint_); }

  HDC Get() const { return paint_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// A context that draws into a bitmap of its own, compatible with another context.
class OffscreenDc : Immovable {
 public:
  OffscreenDc(HDC compatibleWith, SIZE size);

  HDC Get() const { return dc_.Get(); }
  SIZE Size() const { return size_; }
  // False when the system had no memory for the bitmap.
  explicit operator bool() const { return dc_ && bitmap_; }
  // Ends the drawing and hands over the result.
  Bitmap TakeBitmap();

 private:
  SIZE size_;
  Bitmap bitmap_;
  OwnedDc dc_;  // After the bitmap, which cannot be deleted while it is selected.
};

// Selects a font, pen, brush or bitmap until the scope ends. A null object changes nothing.
class [[nodiscard]] ScopedSelect : Immovable {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelect() {
    if (previous_) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Restores the whole state of a context when the scope ends.
class [[nodiscard]] SavedDc : Immovable {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), state_(SaveDC(dc)) {}
  ~SavedDc() { RestoreDC(dc_, state_); }

 private:
  HDC dc_;
  int state_;
};

// An OLE colour as RGB. System colours are looked up; anything invalid is black.
COLORREF ToRgb(OLE_COLOR color);

// Dots per inch, horizontally and vertically.
SIZE Resolution(HDC dc);
SIZE BitmapSize(HBITMAP bitmap);
SIZE TextExtent(HDC dc, std::string_view text);
TEXTMETRIC TextMetrics(HDC dc);

// Fills without a brush, and leaves the context's background colour as it was.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame just inside the rectangle, lit from the top left.
void DrawBevel(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// Copies the whole bitmap onto `target`, stretching it where the sizes differ.
void BlitBitmap(HDC dc, HBITMAP bitmap, const RECT& target, DWORD operation = SRCCOPY);

}  // namespace qv
