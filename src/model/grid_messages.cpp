/*
 * Registers the grid's window messages by name and hands out their numbers. Windows gives the same
 * number to everyone in the session who registers the same string, so changing a string here cuts
 * the grid off from senders that use the old one.
 */
#include "model/grid_messages.h"

namespace qv {

const GridMessages& Messages() {
  // Filled once, on the first call; later calls return the same object.
  static const GridMessages kMessages{
      .fillDataCache = RegisterWindowMessage("FillDataCache"),
      .cacheUpdate = RegisterWindowMessage("CacheUpdate"),
      .restoreGridSettings = RegisterWindowMessage("RestoreGridSettings"),
      .setColWidth = RegisterWindowMessage("SetColWidth"),
      .getColWidth = RegisterWindowMessage("GetColWidth"),
      .refreshDesignTime = RegisterWindowMessage("RefreshDesignTime"),
      .clearCachedDCs = RegisterWindowMessage("ClearCachedDCs"),
      .zapCell = RegisterWindowMessage("ZapCell"),
      .controlCell = RegisterWindowMessage("ControlCell"),
      .gcoLostFocus = RegisterWindowMessage("GCOLostFocus"),
      .returnGrid = RegisterWindowMessage("ReturnGrid"),
      .customDestroy = RegisterWindowMessage("Custom Destroy"),
      .popupLostFocus = RegisterWindowMessage("Popup Lost Focus"),
  };
  return kMessages;
}

}  // namespace qv
