/*
 * Notes the sheet and whether the cell is current, and later lets a disposed cell pass only if it
 * was and still is the current one on that sheet.
 */
#include "cells/cell_place.h"

#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {

CellPlace::CellPlace(const CQVGridCellObject& cell)
    : cell_(cell), sheet_(cell.Grid().CurrentSheet()), wasCurrent_(cell.IsCurrentCell()) {}

bool CellPlace::StillHolds() const {
  return cell_.Grid().CurrentSheet() == sheet_ &&
         (!cell_.IsDisposed() || (wasCurrent_ && cell_.IsCurrentCell()));
}

}  // namespace qv
