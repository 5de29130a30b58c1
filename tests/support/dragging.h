// OLE drags for tests: real ones, driven with the system's pointer, and other programs' data
// handed straight to a window's drop target.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/com/com_ptr.h"

namespace qv {

struct Spot {
  HWND window;
  POINT point;  // in its client coordinates
};

struct DragOptions {
  UINT modifiers = 0;   // kShift and kCtrl, pressed once the drag has begun
  bool cancel = false;  // with Escape
  std::function<void()> beforeRelease{};
};

// Presses the button, waits until the window follows the mouse in a loop of its own, moves there
// and releases it.
void DragAndDrop(const Spot& from, const Spot& to, const DragOptions& options = {});

// Exactly these bytes, with no terminator added.
ComPtr<IDataObject> ForeignData(std::string bytes, CLIPFORMAT format = CF_TEXT,
                                DWORD medium = TYMED_HGLOBAL);

// A drag from another program over a window. The results are drop effects.
class ForeignDrag {
 public:
  ForeignDrag(HWND window, ComPtr<IDataObject> data,
              DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

  // The first call enters the window.
  DWORD MoveTo(POINT point, UINT modifiers = 0);
  void Leave();
  // Drops even where the window has said that it takes nothing.
  DWORD DropAt(POINT point, UINT modifiers = 0);

 private:
  POINTL OnScreen(POINT point) const;

  HWND window_;
  ComPtr<IDropTarget> target_;
  ComPtr<IDataObject> data_;
  DWORD allowed_;
  bool entered_ = false;
};

}  // namespace qv
