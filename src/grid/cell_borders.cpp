// Drawing a cell's own border, side by side.
#include <array>

#include "grid/cell_drawing.h"
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {
namespace {

// The order matters: Style() casts the number taken from a border code straight to this type, and
// a number beyond the last name draws nothing.
enum class BorderStyle { None, Dot, Dash, SolidOne, SolidTwo, SolidThree, Double, Raised, Inset };

// The sides run clockwise round the frame.
struct Side {
  POINT from;
  POINT to;
  // A step of one unit from `from` towards `to`.
  POINT direction;
  int code;

  bool IsOutline() const { return code > 0 && OutlineStyleOf(code) != 0; }
  BorderStyle Style() const {
    return static_cast<BorderStyle>(IsOutline() ? OutlineStyleOf(code) : BorderStyleOf(code));
  }
  bool JoinsDoubleLines() const { return IsOutline() || Style() == BorderStyle::Double; }
  // Going clockwise, the top side runs to the right and the left side runs upwards.
  bool IsTopOrLeft() const { return direction.x > 0 || direction.y < 0; }
  // Outwards is to the left of the direction of travel. With y growing downwards, a top side with
  // direction (1, 0) moved outwards by 1 goes from y to y - 1.
  POINT Moved(POINT point, int along, int outwards) const {
    return {point.x + (direction.x * along) + (direction.y * outwards),
            point.y + (direction.y * along) - (direction.x * outwards)};
  }
};

class BorderPainter {
 public:
  BorderPainter(const CQVGridCellObject& cell, const Canvas& canvas)
      : grid_(cell.Grid()), look_(cell.Look()), canvas_(canvas) {}

  void Draw(const Side& side, const Side& before, const Side& after) const {
    const BorderStyle style = side.Style();
    switch (style) {
      case BorderStyle::Dot:
      case BorderStyle::Dash:
        // The solid line in the back colour fills the gaps of the dotted or dashed pen, which
        // would otherwise show what was drawn there before, as the background mode is transparent.
        Line(side.from, side.to, PS_SOLID, 1, look_.backColor);
        Line(side.from, side.to, style == BorderStyle::Dot ? PS_DOT : PS_DASH, 1,
             look_.borderColor);
        break;
      case BorderStyle::SolidOne:
        Line(side.from, side.to, PS_SOLID, 1, look_.borderColor);
        break;
      case BorderStyle::SolidTwo:
        Line(side.from, side.to, PS_INSIDEFRAME, 2, look_.borderColor);
        break;
      case BorderStyle::SolidThree:
        Line(side.from, side.to, PS_INSIDEFRAME, 3, look_.borderColor);
        break;
      case BorderStyle::Double:
        DrawDouble(side, before.JoinsDoubleLines(), after.JoinsDoubleLines());
        break;
      case BorderStyle::Raised:
      case BorderStyle::Inset:
        // Raised has its top and left sides light and the others dark. Inset turns the comparison
        // round, so its top side is dark.
        Line(side.from, side.to, PS_SOLID, 1,
             side.IsTopOrLeft() == (style == BorderStyle::Raised) ? kHighlightColor : kShadowColor);
        break;
      default:
        break;
    }
  }

 private:
  void DrawDouble(const Side& side, bool joinsAtStart, bool joinsAtEnd) const {
    // Clears the strip between the two lines, which lie one unit to either side of it.
    Line(side.from, side.to, PS_SOLID, 1, look_.backColor);
    const int unit = ToDevice(canvas_, Axis::Column, 1);
    // At a joined corner the outer line is longer and the inner one shorter.
    for (const int offset : {unit, -unit}) {
      // For a top side from (10, 10) to (50, 10) with unit 1 and both ends joined, the outer line
      // runs from (9, 9) to (51, 9) and the inner one from (11, 11) to (49, 11). An end that is
      // not joined keeps its x.
      Line(side.Moved(side.from, joinsAtStart ? -offset : 0, offset),
           side.Moved(side.to, joinsAtEnd ? offset : 0, offset), PS_SOLID, 1, look_.borderColor);
    }
  }

  void Line(POINT from, POINT to, int penStyle, int units, COLORREF color) const {
    // The width is scaled by the column axis for every side, so that horizontal and vertical lines
    // get the same thickness.
    const HPEN pen = grid_.GetPen(penStyle, ToDevice(canvas_, Axis::Column, units), color);
    SelectObject(canvas_.dc, pen);
    MoveToEx(canvas_.dc, from.x, from.y, nullptr);
    // LineTo leaves out the end point, which is where the next side clockwise begins.
    LineTo(canvas_.dc, to.x, to.y);
  }

  CQVGrid& grid_;
  const CellProperties& look_;
  const Canvas& canvas_;
};

// A group's right and bottom sides are set on the cells that lie there.
CellBorder BorderOfGroup(const CQVGridCellObject& cell) {
  // The top and left sides stay those of this cell. So do the right and bottom ones when no object
  // is found for the cell at that edge.
  CellBorder border = cell.Look().border;
  const CellPos last = cell.Look().group.last;
  if (const auto right = cell.Grid().GetCellObject(cell.Row(), last.column)) {
    border.right = right->Look().border.right;
  }
  if (const auto bottom = cell.Grid().GetCellObject(last.row, cell.Column())) {
    border.bottom = bottom->Look().border.bottom;
  }
  return border;
}

}  // namespace

void CQVGridCellObject::DrawBorder(const Canvas& canvas, const RECT& frame) {
  const CellBorder border = IsGrouped() ? BorderOfGroup(*this) : look_.border;
  if (border == kBorderless) return;
  RECT r = PartOnPage(*this, canvas, frame);
  if (IsGrouped()) r = UnscrolledPart(*this, r);
  if (IsRectEmpty(&r)) return;

  const std::array<Side, 4> sides{{
      {{r.left, r.top}, {r.right, r.top}, {1, 0}, border.top},
      {{r.right, r.top}, {r.right, r.bottom}, {0, 1}, border.right},
      {{r.right, r.bottom}, {r.left, r.bottom}, {-1, 0}, border.bottom},
      {{r.left, r.bottom}, {r.left, r.top}, {0, -1}, border.left},
  }};
  SetBkMode(canvas.dc, TRANSPARENT);
  const BorderPainter painter(*this, canvas);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    // The neighbours are taken in a circle: for the top side at 0, the one before is 3, the left
    // side, and the one after is 1, the right side.
    painter.Draw(sides[i], sides[(i + 3) % 4], sides[(i + 1) % 4]);
  }
  // Takes the last pen out of the DC, since a pen cannot be deleted properly while it is selected.
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
}

}  // namespace qv
