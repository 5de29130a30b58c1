// The properties of the control's own dispatch interface. Its methods (control_members.cpp)
// include this table.
#pragma once

#include "framework/com/dispatch_table.h"

namespace qv {

class CQVOleControl;

// The control's members are numbered by their position in the interface, from 1.
constexpr DISPID Id(int position) { return 0x10000 + position; }

extern const DispatchTable<CQVOleControl> kControlProperties;

// 0 for none, 1 horizontal, 2 vertical, 3 both.
short GetScrollBars(CQVOleControl& control);
void SetScrollBars(CQVOleControl& control, short value);

}  // namespace qv
