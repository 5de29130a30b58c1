/*
 * Holds a picture as a header, a colour table and pixel rows, filled from a GDI bitmap or the
 * bytes of a .bmp file and drawn with StretchDIBits. Both ways in must leave at most 256 colours
 * and enough pixels for the header, because Colors and Draw do not check again. An empty pixel
 * vector means that there is no picture.
 */
#include "framework/ui/dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/ui/message_box.h"

namespace qv {
namespace {

constexpr WORD kFileSignature = MAKEWORD('B', 'M');
constexpr DWORD kMaxColors = 256;
constexpr DWORD kColorMaskCount = 3;
constexpr WORD kPaletteVersion = 0x300;

// A count of 0 in the header stands for the full table of the depth: 16 colours at 4 bits, 256 at
// 8, none at 24.
DWORD ColorCount(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return header.biClrUsed;
  const WORD bits = header.biBitCount;
  return bits == 1 || bits == 4 || bits == 8 ? 1U << bits : 0;
}

std::uint64_t RowBytes(const BITMAPINFOHEADER& header) {
  // Rows are padded to 32 bits: 10 pixels at 24 bits make 240 bits, which round up to 8 units, or
  // 32 bytes.
  return (static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
}

// Whether drawing stays within this many bytes of pixels.
bool PixelsSuffice(const BITMAPINFOHEADER& header, std::size_t bytes) {
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biBitCount == 0) return false;
  if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) {
    // Dividing avoids a product that could overflow: 100 bytes hold 3 rows of 32. The first check
    // keeps the divisor above 0. A negative height marks rows stored top down, so its magnitude
    // counts.
    return bytes / RowBytes(header) >= static_cast<std::uint64_t>(std::llabs(header.biHeight));
  }
  return header.biSizeImage != 0 && header.biSizeImage <= bytes;
}

// Copies from the front of `source` and steps past what was copied.
bool Take(std::span<const std::byte>& source, void* target, std::size_t size) {
  if (source.size() < size) return false;
  std::memcpy(target, source.data(), size);
  source = source.subspan(size);
  return true;
}

}  // namespace

bool CQVDIB::CreateFromBitmap(HDC dc, HBITMAP bitmap) {
  Free();
  // A bitmap cannot be read while it is selected, so a placeholder takes its place meanwhile.
  const Bitmap placeholder(bitmap ? nullptr : CreateCompatibleBitmap(dc, 1, 1));
  // The selected bitmap must be fetched before the placeholder pushes it out. On return, swapped
  // is destroyed first and puts it back, so that the placeholder can be deleted.
  if (!bitmap) bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  const ScopedSelect swapped(dc, placeholder.Get());

  BITMAP source{};
  if (!GetObject(bitmap, sizeof source, &source)) return false;
  const auto depth = static_cast<WORD>(source.bmPlanes * source.bmBitsPixel);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = source.bmWidth;
  header.biHeight = source.bmHeight;
  header.biPlanes = 1;
  // A 16-bit bitmap is converted to 8 bits, with a colour table that GetDIBits fills in.
  header.biBitCount = depth == 16 ? 8 : depth;

  try {
    pixels_.resize(RowBytes(header) * header.biHeight);
  } catch (const std::bad_alloc&) {
    ShowMessage(nullptr, "Not memory to print bitmap", MB_OK);
    return false;
  }
  format_.header = header;
  const int rows = GetDIBits(ClientDc(nullptr).Get(), bitmap, 0, header.biHeight, pixels_.data(),
                             reinterpret_cast<BITMAPINFO*>(&format_), DIB_RGB_COLORS);
  // GetDIBits may write to the header too; restoring it keeps the values that the pixel buffer was
  // sized by.
  format_.header = header;
  if (rows == 0) Free();
  return rows != 0;
}

bool CQVDIB::Read(std::span<const std::byte> file) {
  // Parse fills its object step by step, so a spare one takes the risk and a failure leaves the
  // current picture alone.
  CQVDIB read;
  if (!read.Parse(file)) {
    ShowMessage(nullptr, "Failed to read Bitmap File", MB_OK);
    return false;
  }
  *this = std::move(read);
  return true;
}

bool CQVDIB::Parse(std::span<const std::byte> file) {
  std::span<const std::byte> rest = file;
  BITMAPFILEHEADER fileHeader{};
  if (!Take(rest, &fileHeader, sizeof fileHeader) || fileHeader.bfType != kFileSignature) {
    return false;
  }
  BITMAPINFOHEADER& header = format_.header;
  if (!Take(rest, &header, sizeof header) || header.biSize != sizeof header) return false;

  // This limit keeps the copy below within format_.colors. With BI_BITFIELDS, three colour masks
  // are read into the table's place instead.
  if (ColorCount(header) > kMaxColors) return false;
  const DWORD entries = header.biCompression == BI_BITFIELDS ? kColorMaskCount : ColorCount(header);
  if (!Take(rest, format_.colors, entries * sizeof(RGBQUAD))) return false;

  // Neither first nor subspan checks its argument, so the order bfOffBits, bfSize, file size has
  // to be established here.
  if (fileHeader.bfOffBits > fileHeader.bfSize || fileHeader.bfSize > file.size()) return false;
  const auto pixels = file.first(fileHeader.bfSize).subspan(fileHeader.bfOffBits);
  if (!PixelsSuffice(header, pixels.size())) return false;
  pixels_.assign(pixels.begin(), pixels.end());
  return true;
}

std::span<const RGBQUAD> CQVDIB::Colors() const { return {format_.colors, ColorCount(Header())}; }

void CQVDIB::Draw(HDC dc, int x, int y, int width, int height) const {
  if (IsEmpty()) return;
  const int previousMode = SetStretchBltMode(dc, BLACKONWHITE);
  StretchDIBits(dc, x, y, width, height, 0, 0, Header().biWidth, std::abs(Header().biHeight),
                pixels_.data(), reinterpret_cast<const BITMAPINFO*>(&format_), DIB_RGB_COLORS,
                SRCCOPY);
  SetStretchBltMode(dc, previousMode);
}

void CQVDIB::DrawWithPalette(HDC dc, const RECT& target) const {
  CQVDIBPal palette;
  // Without a colour table, or when a call fails, previous is null and the picture is drawn with
  // the palette already in dc. Otherwise the old palette goes back before the new one is deleted
  // at the end of the scope.
  HPALETTE previous = palette.Create(*this) ? SelectPalette(dc, palette.Get(), TRUE) : nullptr;
  if (previous) RealizePalette(dc);
  Draw(dc, target.left, target.top, Width(target), Height(target));
  if (previous) SelectPalette(dc, previous, TRUE);
}

bool CQVDIBPal::Create(const CQVDIB& dib) {
  if (dib.Colors().empty()) return false;
  // A LOGPALETTE with room for its entries.
  struct {
    WORD version = kPaletteVersion;
    WORD count = 0;
    PALETTEENTRY entries[kMaxColors]{};
  } logical;
  for (const RGBQUAD& color : dib.Colors()) {
    logical.entries[logical.count++] = {color.rgbRed, color.rgbGreen, color.rgbBlue, 0};
  }
  palette_.Reset(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
  return static_cast<bool>(palette_);
}

void PrintBitmap(HDC dc, HBITMAP bitmap, const RECT& target) {
  CQVDIB dib;
  // A null bitmap must stop here, because CreateFromBitmap would convert the one selected in dc
  // instead.
  if (bitmap && dib.CreateFromBitmap(dc, bitmap)) dib.DrawWithPalette(dc, target);
}

}  // namespace qv
