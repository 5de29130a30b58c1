// Cells that show their number as a position within a range: the progress meter, and the trackbar,
// whose thumb can be dragged.
#pragma once

#include <optional>

#include "grid/cell_object.h"

namespace qv {

class GaugeCell : public CQVGridCellObject {
 public:
  GaugeCell();

  void DrawBackground(const Canvas& canvas, const RECT& frame) final;
  void DrawContent(const Canvas&, const RECT&, const RECT&) final {}

 protected:
  // `inner` is the cell without its margins, on a button-coloured face.
  virtual void DrawGauge(const Canvas& canvas, const RECT& inner, double value) = 0;
  // Where the value lies from `low` to `high`, held between 0 and 1; 0 when the two are the same.
  static double Share(double value, double low, double high);
};

class CQVProgressCell : public GaugeCell {
 public:
  static constexpr std::string_view kClassName = "CQVProgressCell";

  CQVProgressCell();

 private:
  void DrawGauge(const Canvas& canvas, const RECT& inner, double value) override;
};

// It needs no window: the grid holds the mouse, and sends its moves to the cell that was pressed.
class CQVTrackBarCell : public GaugeCell {
 public:
  static constexpr std::string_view kClassName = "CQVTrackBarCell";

  CQVTrackBarCell();

  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnSetCursor(UINT flags, POINT point) override;

  // In client coordinates.
  RECT GetThumbRect() const;

 private:
  void DrawGauge(const Canvas& canvas, const RECT& inner, double value) override;
  RECT ThumbOn(const Canvas& canvas, const RECT& track, double value) const;
  int ValueAt(int x) const;

  // Where the pointer last was, while the thumb is held.
  std::optional<POINT> held_;
};

}  // namespace qv
