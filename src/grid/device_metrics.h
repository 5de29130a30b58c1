// The resolution and size of the device that a grid measures for. Rows run along y.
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

  float PixelsPerPoint() const { return static_cast<float>(dpi.rows) / kPointsPerInch; }
  int PointsToPixels(int points) const { return MulDiv(points, dpi.rows, kPointsPerInch); }
  int PixelsToPoints(int pixels) const { return MulDiv(pixels, kPointsPerInch, dpi.rows); }
};

}  // namespace qv
