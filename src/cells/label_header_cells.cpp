#include "cells/label_header_cells.h"

#include "framework/ui/resources.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {

LabelHeaderCell::LabelHeaderCell() { look_.alignment = {VertAlign::Center, HorzAlign::Center}; }

void LabelHeaderCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  if (canvas.IsPrinting()) CreateDrawFont(canvas.dc);
  DrawCellText(canvas, Label(), frame, TextAreaOnPage(*this, canvas, textArea), TextFormat(),
               look_.textColor);
}

std::string CQVLetteredHeaderCell::Label() const {
  static const std::string kAlphabet = LoadText(IDS_COLUMN_LETTERS);
  const auto base = static_cast<int>(kAlphabet.size());
  std::string label;
  for (int n = Column() - Grid().FixedCount(Axis::Column); base > 0 && n >= 0; n = (n / base) - 1) {
    label.insert(label.begin(), kAlphabet[static_cast<std::size_t>(n % base)]);
  }
  return label;
}

std::string CQVNumberedHeaderCell::Label() const {
  return std::to_string(Row() - Grid().FixedCount(Axis::Row) + 1);
}

}  // namespace qv
