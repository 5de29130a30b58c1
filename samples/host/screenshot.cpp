#include "host/screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/archive/file.h"
#include "framework/ui/gdi.h"
#include "framework/ui/window.h"

namespace qv {

void SaveScreenshot(HWND window, const std::string& path) {
  constexpr WORD kSignature = 0x4D42;  // "BM"
  constexpr DWORD kHeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);

  const SIZE size = SizeOf(ClientRect(window));
  const ClientDc screen(nullptr);
  OffscreenDc copy(screen.Get(), size);
  // The window's usual context leaves out its children.
  HDC source = GetDCEx(window, nullptr, DCX_CACHE);
  BitBlt(copy.Get(), 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  ReleaseDC(window, source);
  const Bitmap bitmap = copy.TakeBitmap();

  // Three bytes a pixel: viewers take a fourth for transparency. Rows are padded to four bytes.
  const std::size_t rowBytes = (sizeof(RGBTRIPLE) * size.cx + 3) / 4 * 4;
  std::vector<std::uint8_t> file(kHeaderBytes + rowBytes * size.cy);
  const BITMAPFILEHEADER header{kSignature, static_cast<DWORD>(file.size()), 0, 0, kHeaderBytes};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(screen.Get(), bitmap.Get(), 0, size.cy, file.data() + kHeaderBytes, &info,
            DIB_RGB_COLORS);
  std::memcpy(file.data(), &header, sizeof header);
  std::memcpy(file.data() + sizeof header, &info.bmiHeader, sizeof info.bmiHeader);
  WriteFileBytes(path, file);
}

}  // namespace qv
