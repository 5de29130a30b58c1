// Device-independent bitmaps. A screen bitmap cannot be selected into a printer's context, so
// whatever is printed goes through one of these.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "framework/ui/gdi.h"

namespace qv {

class CQVDIB {
 public:
  // Converts the bitmap, or without one the bitmap that is selected into `dc`.
  bool CreateFromBitmap(HDC dc, HBITMAP bitmap);
  // Takes the picture from the bytes of a .bmp file. A failure is shown, and changes nothing.
  bool Read(std::span<const std::byte> file);
  void Free() { *this = {}; }

  bool IsEmpty() const { return pixels_.empty(); }
  const BITMAPINFOHEADER& Header() const { return format_.header; }
  // Empty when the pixels hold their own colours.
  std::span<const RGBQUAD> Colors() const;

  // Stretches the whole picture into the rectangle.
  void Draw(HDC dc, int x, int y, int width, int height) const;
  // The same, with the picture's own palette realised for the duration.
  void DrawWithPalette(HDC dc, const RECT& target) const;

 private:
  // A BITMAPINFO with room for the longest colour table.
  struct Format {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  };

  bool Parse(std::span<const std::byte> file);

  Format format_{};
  std::vector<std::byte> pixels_;
};

// The logical palette of a bitmap's colour table.
class CQVDIBPal {
 public:
  // False when the bitmap has no colour table.
  bool Create(const CQVDIB& dib);

  HPALETTE Get() const { return palette_.Get(); }

 private:
  Palette palette_;
};

// Draws a screen bitmap on any device.
void PrintBitmap(HDC dc, HBITMAP bitmap, const RECT& target);

}  // namespace qv
