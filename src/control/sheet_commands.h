// The commands of the control's window that insert, delete, rename and arrange sheets. The control
// has no menu for them: they come from a host's.
#pragma once

#include "framework/platform.h"

namespace qv {

class CQVOleControl;

// False when `id` is not one of them.
bool HandleSheetCommand(CQVOleControl& control, int id);
// Enables and disables the commands in a menu that is about to open.
void UpdateSheetCommands(const CQVOleControl& control, HMENU menu);

// What stands for AppendSheetByDialog among the values of CurrentSheet.
inline constexpr const char* kNewSheetChoice = "New...";
// Asks for a name, and shows a new sheet of that name after the last one.
void AppendSheetByDialog(CQVOleControl& control);

}  // namespace qv
