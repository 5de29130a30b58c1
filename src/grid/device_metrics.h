// What a grid measures by: the resolution of its device, and the size of a line of text in a font.
#pragma once

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

inline constexpr int kPointsPerInch = 72;

struct DeviceMetrics {
  PerAxis<int> dpi;         // LOGPIXELSY, LOGPIXELSX.
  PerAxis<int> resolution;  // VERTRES, HORZRES.

  static DeviceMetrics Of(HDC dc);
  static DeviceMetrics OfScreen();

  int PointsToPixels(int points) const { return MulDiv(points, dpi.rows, kPointsPerInch); }
  int PixelsToPoints(int pixels) const { return MulDiv(pixels, kPointsPerInch, dpi.rows); }
};

// What a default row or column has beyond its text, in pixels.
inline constexpr int kCellPadding = 3;

// The metrics of a font on the screen. Null stands for the system font.
TEXTMETRIC MeasureOnScreen(HFONT font);
// The room that a default column width allows for each character.
int CharPitch(const TEXTMETRIC& font);
// The default row height in a font, and the default column width for that many characters.
int RowPixels(const TEXTMETRIC& font);
int ColumnPixels(const TEXTMETRIC& font, float chars);

}  // namespace qv
