// Dragging data out of a window with the left mouse button.
#pragma once

#include <functional>

#include "framework/platform.h"

namespace qv {

// Told the effect that a drop would have. True asks for the standard cursors; otherwise it has
// set one.
using DragFeedback = std::function<bool(DWORD effect)>;

// With the button down: waits until the pointer has left the place where it is, then drags until
// the button is released. Returns the effect of the drop, which is none for a drag that never
// began, was cancelled or was refused. Messages are dispatched meanwhile.
DWORD RunDrag(HWND window, IDataObject& data, DWORD allowedEffects, DragFeedback feedback);

}  // namespace qv
