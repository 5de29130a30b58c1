// Turns a control's mouse and key messages into the standard events, in user mode.
#pragma once

#include "framework/platform.h"

namespace qv {

class OleControl;

// Shift (1), Ctrl (2) and Alt (4), as events and containers take them.
short ShiftState();

class StockEvents {
 public:
  explicit StockEvents(OleControl& control) : control_(control) {}

  // A handler may change the key in `wParam`. False when it has cancelled the message.
  bool OnMessage(UINT message, WPARAM& wParam, LPARAM lParam);

 private:
  void OnButtonDown(short button, POINT point);
  void OnButtonUp(short button, POINT point);
  void OnDoubleClick(short button);
  void FireMouseEvent(DISPID event, short buttons, POINT point);
  bool FireKeyEvent(DISPID event, WPARAM& key);

  OleControl& control_;
  int pressed_ = 0;        // The buttons that went down over the control.
  int doubleClicked_ = 0;  // Those of them whose release is no click of its own.
};

}  // namespace qv
