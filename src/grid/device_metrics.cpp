/*
 * Reads a device's resolution and a font's metrics, and derives the default row and column sizes
 * from them.
 */
#include "grid/device_metrics.h"

#include "framework/ui/gdi.h"

namespace qv {

DeviceMetrics DeviceMetrics::Of(HDC dc) {
  return {{GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, LOGPIXELSX)},
          {GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, HORZRES)}};
}

DeviceMetrics DeviceMetrics::OfScreen() { return Of(ClientDc(nullptr).Get()); }

TEXTMETRIC MeasureOnScreen(HFONT font) {
  const ClientDc screen(nullptr);
  const ScopedSelect selected(screen.Get(), font);
  return TextMetrics(screen.Get());
}

int CharPitch(const TEXTMETRIC& font) { return font.tmAveCharWidth + font.tmOverhang + 1; }

int RowPixels(const TEXTMETRIC& font) {
  return font.tmHeight + font.tmExternalLeading + kCellPadding;
}

int ColumnPixels(const TEXTMETRIC& font, float chars) {
  // With a pitch of 8, ten characters give 83 pixels. Zero, negative or NaN leaves just the
  // padding. The limit is applied as a double, because converting a value too large for int is
  // undefined.
  const double text = chars > 0 ? static_cast<float>(CharPitch(font)) * chars : 0;
  return static_cast<int>(std::min<double>(text + kCellPadding, INT32_MAX));
}

}  // namespace qv
