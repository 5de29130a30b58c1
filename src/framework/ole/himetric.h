// OLE measures objects in hundredths of a millimetre; windows are measured in screen pixels.
#pragma once

#include "framework/ui/gdi.h"

namespace qv {

inline constexpr int kHimetricPerInch = 2540;

inline SIZE HimetricToPixels(SIZE himetric) {
  const SIZE dpi = Resolution(ClientDc(nullptr).Get());
  return {MulDiv(himetric.cx, dpi.cx, kHimetricPerInch),
          MulDiv(himetric.cy, dpi.cy, kHimetricPerInch)};
}

inline SIZE PixelsToHimetric(SIZE pixels) {
  const SIZE dpi = Resolution(ClientDc(nullptr).Get());
  return {MulDiv(pixels.cx, kHimetricPerInch, dpi.cx), MulDiv(pixels.cy, kHimetricPerInch, dpi.cy)};
}

}  // namespace qv
