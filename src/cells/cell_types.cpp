/*
 * Hands the editing and drawn cell classes to the grid's registry one by one, and after them the
 * class that carries a control's saved state.
 */
#include "cells/cell_types.h"

#include "cells/button_cells.h"
#include "cells/combo_box_cell.h"
#include "cells/control_stream.h"
#include "cells/date_time_cell.h"
#include "cells/drop_down_grid.h"
#include "cells/drop_down_list_cell.h"
#include "cells/edit_cell.h"
#include "cells/gauge_cells.h"
#include "cells/label_header_cells.h"
#include "cells/modify_button_cell.h"
#include "cells/numeric_cells.h"
#include "cells/ocx_cell.h"
#include "cells/spin_button_cell.h"
#include "cells/toggle_cells.h"
#include "grid/cell_type_registry.h"

namespace qv {

void RegisterCellTypes() {
  // New classes belong after the existing ones. One inserted before CQVSpinBtnCell, the third
  // here, would make that the fourth and shift each type below it, so that mappings stored earlier
  // would name the wrong types.
  RegisterCellClass(CellClassOf<CQVLetteredHeaderCell>());
  RegisterCellClass(CellClassOf<CQVNumberedHeaderCell>());
  RegisterCellClass(CellClassOf<CQVSpinBtnCell>());
  RegisterCellClass(CellClassOf<CQVIntCell>());
  RegisterCellClass(CellClassOf<CQVFloatCell>());
  RegisterCellClass(CellClassOf<CQVDateTimeCell>());
  RegisterCellClass(CellClassOf<CQVDialogPromptCell>());
  RegisterCellClass(CellClassOf<CQVDropDownGrid>());
  RegisterCellClass(CellClassOf<CQVProgressCell>());
  RegisterCellClass(CellClassOf<CQVTrackBarCell>());
  RegisterCellClass(CellClassOf<CQVModBtnCell>());
  RegisterCellClass(CellClassOf<CQVEditCell>());
  RegisterCellClass(CellClassOf<CQVDropDownListCell>());
  RegisterCellClass(CellClassOf<CQVComboBoxCell>());
  RegisterCellClass(CellClassOf<CQVCheckBoxCell>());
  RegisterCellClass(CellClassOf<CQVRadioBtnCell>());
  RegisterCellClass(CellClassOf<CQVButtonCell>());
  RegisterCellClass(CellClassOf<CQVOCXCell>());
  // CQVStream is an archived object and not a cell, so it is registered by its RuntimeClass.
  RegisterRuntimeClass(CQVStream::kClass);
}

}  // namespace qv
