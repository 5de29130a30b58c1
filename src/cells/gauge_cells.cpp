#include "cells/gauge_cells.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "cells/cell_place.h"
#include "framework/ui/dib.h"
#include "framework/ui/gdi.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr double kDefaultMaximum = 100;
constexpr SIZE kThumbPicture{9, 13};
// The part of the thumb that can be pressed, around the point that it marks.
constexpr RECT kThumbReach{-4, -7, 4, 6};
constexpr SIZE kTrackMargin{5, 1};

int DeviceX(const Canvas& canvas, int pixels) { return ToDevice(canvas, Axis::Column, pixels); }
int DeviceY(const Canvas& canvas, int pixels) { return ToDevice(canvas, Axis::Row, pixels); }

RECT InnerRect(const RECT& cell) { return Inset(cell, 2, 2, 1, 1); }

RECT TrackIn(const Canvas& canvas, const RECT& inner) {
  return Inflate(inner, -DeviceX(canvas, kTrackMargin.cx), -DeviceY(canvas, kTrackMargin.cy));
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  if (!IsEmpty(rect)) FillSolid(dc, rect, color);
}

int ClampToInt(double value) {
  return static_cast<int>(std::fmin(std::fmax(value, INT_MIN), INT_MAX));
}

}  // namespace

GaugeCell::GaugeCell() { look_.maxValue = kDefaultMaximum; }

void GaugeCell::DrawBackground(const Canvas& canvas, const RECT& frame) {
  const double value = LeadingInteger(FetchText());
  CQVGridCellObject::DrawBackground(canvas, frame);
  const GroupClip clip(*this, canvas, frame);
  const SavedDc saved(canvas.dc);
  const RECT face = Inflate(PartOnPage(*this, canvas, frame), -1, -1);
  if (IsEmpty(face)) return;
  IntersectClipRect(canvas.dc, face.left, face.top, face.right, face.bottom);
  Fill(canvas.dc, face, GetSysColor(COLOR_BTNFACE));
  DrawGauge(canvas, InnerRect(Inset(frame, 0, 0, 1, 1)), value);
}

double GaugeCell::Share(double value, double low, double high) {
  const double share = low == high ? 0 : (value - low) / (high - low);
  return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

CQVProgressCell::CQVProgressCell() {
  constexpr int kFontSize = 8;
  look_.fontSize = kFontSize;
  look_.fontBold = true;
  look_.backColor = RGB(192, 192, 192);
  look_.textColor = RGB(255, 0, 0);
  look_.fillPattern.color = RGB(0, 0, 255);
  look_.alignment = {VertAlign::Center, HorzAlign::Center};
}

void CQVProgressCell::DrawGauge(const Canvas& canvas, const RECT& inner, double value) {
  const RECT well = Inflate(inner, -DeviceX(canvas, 1), -DeviceY(canvas, 1));
  Fill(canvas.dc, well, look_.backColor);
  Fill(canvas.dc, {well.left, well.top, well.left + 1, well.bottom + 1}, kShadowColor);
  Fill(canvas.dc, {well.left, well.top, well.right + 1, well.top + 1}, kShadowColor);

  RECT bar = Inset(well, 1, 1, 0, 0);
  const auto length = static_cast<int>(Share(value, 0, look_.maxValue) * (Width(well) + 1));
  bar.right = std::min<LONG>(bar.left + length, well.right);
  Fill(canvas.dc, bar, look_.fillPattern.color);
}

CQVTrackBarCell::CQVTrackBarCell() {
  constexpr int kFontSize = 10;
  look_.fontSize = kFontSize;
}

void CQVTrackBarCell::OnLButtonDown(UINT flags, POINT point) {
  held_.reset();
  if (!Contains(GetThumbRect(), point)) {
    Grid().OnLButtonDown(flags, point);
  } else if (look_.editEvent != EditEvent::Never && !Grid().IsCellInvalid()) {
    held_ = point;
  }
}

void CQVTrackBarCell::OnMouseMove(UINT flags, POINT point) {
  // A release outside the grid does not come here.
  if ((flags & MK_LBUTTON) == 0) held_.reset();
  if (!held_) {
    Grid().OnMouseMove(flags, point);
    return;
  }
  // The system also reports a move when the mouse is captured, which must not round the value.
  if (*std::exchange(held_, point) == point) return;
  // As a typed value: in the add row it starts a new record, and the host may refuse it.
  CQVGrid& grid = Grid();
  const std::string text = std::to_string(ValueAt(point.x));
  const CellPlace place(*this);
  grid.OnCellTextChanged(Row(), Column(), text);
  if (!place.StillHolds() || !grid.ValidateCell(Row(), Column(), text) || !place.StillHolds()) {
    return;
  }
  grid.StoreCellText(Anchor().row, Anchor().column, text);
  grid.InvalidateCell(Row(), Column());
}

void CQVTrackBarCell::OnLButtonUp(UINT flags, POINT point) {
  held_.reset();
  Grid().OnLButtonUp(flags, point);
}

void CQVTrackBarCell::OnSetCursor(UINT flags, POINT point) {
  if (Contains(GetThumbRect(), point)) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  } else {
    Grid().SetGridCursor(flags, point);
  }
}

RECT CQVTrackBarCell::GetThumbRect() const {
  const double value = LeadingInteger(FetchText());
  return ThumbOn({}, TrackIn({}, InnerRect(GetCellRect(true))), value);
}

void CQVTrackBarCell::DrawGauge(const Canvas& canvas, const RECT& inner, double value) {
  const RECT track = TrackIn(canvas, inner);
  const auto grooveLine = [&](int above, int left, int right, COLORREF color) {
    const int middle = Center(track).y;
    Fill(canvas.dc,
         {left, middle - DeviceY(canvas, above), right, middle - DeviceY(canvas, above - 1)},
         color);
  };
  grooveLine(3, track.left, track.right, kShadowColor);
  grooveLine(2, track.left, track.right + 1, kHighlightColor);
  grooveLine(2, track.left + 1, track.right, RGB(0, 0, 0));
  grooveLine(1, track.left, track.right + 1, kHighlightColor);

  const RECT thumb = RectAt(TopLeft(ThumbOn(canvas, track, value)),
                            {DeviceX(canvas, kThumbPicture.cx), DeviceY(canvas, kThumbPicture.cy)});
  const HBITMAP picture = Grid().GetBitmap(IDB_TRACK_THUMB);
  if (canvas.IsPrinting()) {
    PrintBitmap(canvas.dc, picture, thumb);
  } else {
    CopyBitmap(canvas.dc, thumb, picture);
  }
}

RECT CQVTrackBarCell::ThumbOn(const Canvas& canvas, const RECT& track, double value) const {
  const int x =
      track.left + static_cast<int>(Share(value, look_.minValue, look_.maxValue) * Width(track));
  const int y = Center(track).y;
  return {x + DeviceX(canvas, kThumbReach.left), y + DeviceY(canvas, kThumbReach.top),
          x + DeviceX(canvas, kThumbReach.right), y + DeviceY(canvas, kThumbReach.bottom)};
}

int CQVTrackBarCell::ValueAt(int x) const {
  const RECT track = TrackIn({}, InnerRect(GetCellRect(true)));
  if (x > track.right) return ClampToInt(look_.maxValue);
  const double share = Share(x, track.left, track.right);
  return ClampToInt(std::trunc(share * (look_.maxValue - look_.minValue)) +
                    std::trunc(look_.minValue));
}

}  // namespace qv
