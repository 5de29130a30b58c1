// Works out where a navigation key leads from the current cell. It only reads the grid.
#pragma once

#include <optional>

#include "framework/platform.h"
#include "model/indexes.h"

namespace qv {

class CQVGrid;

struct KeyMove {
  // The current cell when the key leads nowhere.
  CellPos target;
  // There were only protected cells that way.
  bool blocked = false;
  bool leavesGrid = false;
  // The top row and left column that paging, Home and End ask for.
  PerAxis<std::optional<int>> scrollTo;
  // The direction (1 or -1) in which an arrow key pushes the view along.
  PerAxis<int> push;
};

class KeyNavigator {
 public:
  // `heldKeys` has the key-state bits.
  KeyNavigator(const CQVGrid& grid, UINT key, int heldKeys);

  // Nothing for a key that does not navigate. Protected cells are passed over, and a merged block
  // is entered at its anchor.
  std::optional<KeyMove> Move() const;
  // Where the keyboard enters a grid that has no current cell.
  static std::optional<CellPos> FirstUnprotectedCell(const CQVGrid& grid);

 private:
  // Never onto a hidden line.
  std::optional<KeyMove> Step(CellPos from) const;
  std::optional<KeyMove> LineStep(CellPos from) const;
  KeyMove Arrow(CellPos from, Axis axis, int step) const;
  KeyMove Extend(Axis axis, int step) const;
  KeyMove Page(CellPos from, int step) const;
  KeyMove HomeOrEnd(CellPos from, int step) const;
  std::optional<KeyMove> Tab(CellPos from) const;

  const CQVGrid& grid_;
  UINT key_;
  bool shift_;
  bool ctrl_;
};

}  // namespace qv
