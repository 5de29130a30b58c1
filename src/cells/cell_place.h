// Remembers where a cell was before the host was called, to decide afterwards whether its new text
// may still be stored.
#pragma once

namespace qv {

class CQVGridCellObject;

class CellPlace {
 public:
  explicit CellPlace(const CQVGridCellObject& cell);

  // When a handler has rebuilt the cell objects, the text is still wanted where the current cell
  // shows that nothing has moved. Anywhere else it could overwrite another cell.
  bool StillHolds() const;

 private:
  const CQVGridCellObject& cell_;
  int sheet_;
  bool wasCurrent_;
};

}  // namespace qv
