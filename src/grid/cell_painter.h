// Walks the cells that a clip rectangle shows and has them draw themselves.
#pragma once

#include <vector>

#include "grid/cell_object.h"
#include "model/indexes.h"

namespace qv {

// Every pixel comes out the same whatever the clip, which is what partial repaints rely on.
class CellPainter {
 public:
  // Paints the cells that show within `clip` in the context `destination`, which is the canvas or
  // where it will be copied to. `patternShift` is how far the scrolling lines' patterns have moved.
  CellPainter(CQVGrid& grid, const Canvas& canvas, HDC destination, const RECT& clip,
              PerAxis<int> patternShift = {});

  void PaintUndocked();
  // The docked cells, over the others, and the lines that set them off.
  void PaintDocked();

 private:
  struct Item {
    CellPos pos;
    RECT rect;  // of the whole block, for a merged cell
  };

  // Which lines of each axis: the docked ones or the others.
  using Layer = PerAxis<bool>;

  bool Shows(const RECT& rect) const;
  std::vector<Item> Collect(Layer docked) const;
  void PaintLayer(Layer docked);
  void PaintBackground(const Item& item);
  void PaintForeground(const Item& item);
  void AlignPatterns(CellPos pos);
  void PaintSeparator(Axis axis);

  CQVGrid& grid_;
  Canvas canvas_;
  RECT clip_;
  HDC complexClip_;  // the destination, when it shows less than the whole of clip_
  PerAxis<int> patternShift_;
  POINT brushOrigin_{};
};

}  // namespace qv
