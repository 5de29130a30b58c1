/*
 * Gets every picture through Drawn, which hands a callback a white canvas and reads the result
 * back as pixels; copying a window or the screen is just a BitBlt used as that callback. Pixels
 * are kept as COLORREFs, row by row from the top, so red and blue are swapped once on the way in
 * and once more when Save writes them out.
 */
#include "support/picture.h"

#include <algorithm>
#include <fstream>

#include "framework/ui/gdi.h"
#include "framework/ui/resources.h"
#include "framework/ui/window.h"

namespace qv {
namespace {

// The negative height puts the top row first, which is the order that At counts in, and 32 bits a
// pixel leave no padding between rows.
BITMAPINFO TopDownFormat(SIZE size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

// A bitmap keeps blue where a COLORREF keeps red.
void SwapRedAndBlue(std::vector<COLORREF>& pixels) {
  for (COLORREF& pixel : pixels) pixel = RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
}

}  // namespace

Picture Picture::OfWindow(HWND window) { return Copied(window, ClientRect(window)); }

Picture Picture::OfScreen(const RECT& area) { return Copied(nullptr, area); }

// A null window stands for the whole screen, so area is then in screen coordinates. The cached DC
// is asked for without DCX_CLIPCHILDREN, which would leave the children out.
Picture Picture::Copied(HWND window, const RECT& area) {
  return Drawn(SizeOf(area), [&](HDC dc) {
    HDC source = GetDCEx(window, nullptr, DCX_CACHE);
    BitBlt(dc, 0, 0, Width(area), Height(area), source, area.left, area.top, SRCCOPY);
    ReleaseDC(window, source);
  });
}

Picture Picture::Drawn(SIZE size, const std::function<void(HDC)>& draw) {
  const ClientDc screen(nullptr);
  OffscreenDc canvas(screen.Get(), size);
  FillSolid(canvas.Get(), RectAt({}, size), RGB(255, 255, 255));
  draw(canvas.Get());

  Picture picture;
  picture.size_ = size;
  picture.pixels_.resize(static_cast<std::size_t>(size.cx) * size.cy);
  BITMAPINFO format = TopDownFormat(size);
  GetDIBits(screen.Get(), canvas.TakeBitmap().Get(), 0, size.cy, picture.pixels_.data(), &format,
            DIB_RGB_COLORS);
  // RGB also clears the fourth byte, so that pixels compare equal to plain colours.
  SwapRedAndBlue(picture.pixels_);
  return picture;
}

// Clipping first keeps At within range: {8, 8, 12, 12} of a 10 x 10 picture gives 2 x 2 pixels.
Picture Picture::Crop(const RECT& area) const {
  const RECT kept = Intersect(area, RectAt({}, size_));
  Picture part;
  part.size_ = SizeOf(kept);
  for (int y = kept.top; y < kept.bottom; ++y) {
    for (int x = kept.left; x < kept.right; ++x) part.pixels_.push_back(At({x, y}));
  }
  return part;
}

int Picture::Count(COLORREF color) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), color));
}

RECT Picture::BoundsOf(COLORREF color) const {
  return BoundsWhere([&](POINT point) { return At(point) == color; });
}

// Pictures of different sizes differ over the area that covers both: 10 x 4 against 6 x 8 gives 10
// x 8.
RECT Picture::Difference(const Picture& other) const {
  if (*this == other) return {};
  if (size_ != other.size_) return Union(RectAt({}, size_), RectAt({}, other.size_));
  return BoundsWhere([&](POINT point) { return At(point) != other.At(point); });
}

// Right and bottom are exclusive: matches at (2, 3) and (5, 4) give {2, 3, 6, 5}.
RECT Picture::BoundsWhere(const std::function<bool(POINT)>& matches) const {
  RECT bounds{};
  for (int y = 0; y < size_.cy; ++y) {
    for (int x = 0; x < size_.cx; ++x) {
      if (matches({x, y})) bounds = Union(bounds, RectAt({x, y}, {1, 1}));
    }
  }
  return bounds;
}

void Picture::Save(const std::string& name) const {
  const std::string program = ModulePath(nullptr);
  const std::string folder = program.substr(0, program.rfind('\\')) + "\\pictures";
  CreateDirectory(folder.c_str(), nullptr);

  std::vector<COLORREF> pixels = pixels_;
  SwapRedAndBlue(pixels);
  const auto pixelBytes = static_cast<DWORD>(pixels.size() * sizeof(COLORREF));
  const BITMAPINFOHEADER format = TopDownFormat(size_).bmiHeader;
  constexpr DWORD kHeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof format;
  // The pixels start after 14 + 40 = 54 bytes of headers, so a 2 x 2 picture makes a file of 70
  // bytes.
  const BITMAPFILEHEADER header{MAKEWORD('B', 'M'), kHeaderBytes + pixelBytes, 0, 0, kHeaderBytes};

  std::ofstream file(folder + "\\" + name + ".bmp", std::ios::binary);
  file.write(reinterpret_cast<const char*>(&header), sizeof header);
  file.write(reinterpret_cast<const char*>(&format), sizeof format);
  file.write(reinterpret_cast<const char*>(pixels.data()), pixelBytes);
}

void PrintTo(const Picture& picture, std::ostream* out) {
  *out << "a picture of " << picture.Size().cx << " x " << picture.Size().cy;
}

}  // namespace qv
