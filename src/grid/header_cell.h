// The cell of the fixed rows and columns: a raised face with a caption. In column 0 it also marks
// the current row, the row being edited and the add row.
#pragma once

#include "grid/cell_object.h"

namespace qv {

class CQVHeaderCell : public CQVGridCellObject {
 public:
  static constexpr std::string_view kClassName = "CQVHeaderCell";

  void ApplySettings() override;
  void DrawBackground(const Canvas& canvas, const RECT& frame) override;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;

 private:
  void DrawRowIndicator(const Canvas& canvas, const RECT& frame) const;
};

}  // namespace qv
