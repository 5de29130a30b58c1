// The dispatch ids of the control's own events, as resources/idl/events.idl declares them.
#pragma once

#include "framework/platform.h"

namespace qv {

enum EventId : DISPID {
  kOnGetCellText = 1001,
  kOnSetCellText,
  kSelChange,
  kOnActivateSheet,
  kOnValidateCell,
  kOnCellSelChange,
  kOnGetCellValidString,
  kOnChangeRowHeight,
  kOnChangeColWidth,
  kOnCellError,
  kOnCellClick,
  kOnCellDblClick,
  kOnCellNotify,
  kOnGetDefaultCellText,
  kOnClearAllData,
  kOnAddRow,
  kOnAddColumn,
  kOnDeleteRow,
  kOnDeleteColumn,
  kOnInsertRow,
  kOnInsertColumn,
  kOnCopyRow,
  kOnCopyColumn,
  kOnMoveRow,
  kOnMoveColumn,
  kIsPageBreakRow,
  kIsPageBreakColumn,
  kOnFillCache,
  kOnCellActivate,
  kOnCellDeactivate,
  kOnCellCreateHwnd,
  kOnCellDestroyHwnd,
  kOnGetCellBitmap,
  kOCXCellMouseDown,
  kOCXCellMouseMove,
  kOCXCellMouseUp,
  kOCXCellClick,
  kOCXCellDblClick,
  kOCXCellKeyUp,
  kOCXCellKeyDown,
  kOCXCellKeyPress,
  kOnHScroll,
  kOnVScroll,
  kOnGridError,  // Declared, and never fired.
  kOLEStartDrag,
  kOLEGiveFeedback,
  kOLESetData,
  kOLECompleteDrag,
  kOLEDragOver,
  kOLEDragDrop,
};

}  // namespace qv
