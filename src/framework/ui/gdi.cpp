/*
 * Wraps GDI calls for fonts, offscreen drawing, colours, measuring, filling and copying.
 * Measurements start from zeroed structures, so a failed query reads as zero. What a function
 * selects or sets in the caller's context is put back before it returns.
 */
#include "framework/ui/gdi.h"

#include <algorithm>

namespace qv {

Font CreateBoundedFont(LOGFONT font) {
  constexpr LONG kMostPixels = 2048;
  // A negative height counts the character and a positive one the cell, so both signs are bounded:
  // -5000 becomes -2048.
  font.lfHeight = std::clamp(font.lfHeight, -kMostPixels, kMostPixels);
  font.lfWidth = std::clamp(font.lfWidth, -kMostPixels, kMostPixels);
  return Font(CreateFontIndirect(&font));
}

OffscreenDc::OffscreenDc(HDC compatibleWith, SIZE size)
    : size_(size),
      bitmap_(CreateCompatibleBitmap(compatibleWith, size.cx, size.cy)),
      dc_(CreateCompatibleDC(compatibleWith)) {
  SelectObject(dc_.Get(), bitmap_.Get());
}

Bitmap OffscreenDc::TakeBitmap() {
  // The context goes first, since a bitmap still selected in it could not be selected elsewhere or
  // deleted. Afterwards the object tests false.
  dc_.Reset();
  return std::move(bitmap_);
}

COLORREF ToRgb(OLE_COLOR color) {
  // Plain RGB values end at 0xFFFFFF; system colours have the top bit set and go on to be
  // translated.
  if (color <= RGB(255, 255, 255)) return color;
  COLORREF rgb = 0;
  return SUCCEEDED(OleTranslateColor(color, nullptr, &rgb)) ? rgb : 0;
}

SIZE Resolution(HDC dc) { return {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)}; }

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return {info.bmWidth, info.bmHeight};
}

SIZE TextExtent(HDC dc, std::string_view text) {
  SIZE extent{};
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent);
  return extent;
}

TEXTMETRIC TextMetrics(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return metrics;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  const COLORREF previous = SetBkColor(dc, color);
  // With ETO_OPAQUE and no characters, the call just paints the rectangle in the background
  // colour.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

void DrawBevel(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left edges stop one pixel short, leaving the shared corners to bottomRight. In a
  // 10 by 10 rectangle at the origin, the top covers x 0 to 8 and the right edge takes x 9.
  FillSolid(dc, {rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
  FillSolid(dc, {rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
  FillSolid(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
  FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

void BlitBitmap(HDC dc, HBITMAP bitmap, const RECT& target, DWORD operation) {
  if (!bitmap) return;
  const SIZE size = BitmapSize(bitmap);
  const OwnedDc source(CreateCompatibleDC(nullptr));
  // Declared after source, so the bitmap is deselected before the context is deleted.
  const ScopedSelect selected(source.Get(), bitmap);
  StretchBlt(dc, target.left, target.top, Width(target), Height(target), source.Get(), 0, 0,
             size.cx, size.cy, operation);
}

}  // namespace qv
