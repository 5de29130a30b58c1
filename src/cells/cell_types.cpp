#include "cells/cell_types.h"

#include "cells/edit_cell.h"
#include "grid/cell_type_registry.h"

namespace qv {

void RegisterCellTypes() { RegisterCellClass(CellClassOf<CQVEditCell>()); }

}  // namespace qv
