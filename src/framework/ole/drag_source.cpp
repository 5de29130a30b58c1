#include "framework/ole/drag_source.h"

#include "framework/com/com_object.h"
#include "framework/com/guard.h"
#include "framework/ui/window.h"

namespace qv {
namespace {

// How far the pointer may stray, in pixels, before a drag begins.
constexpr int kStartDistance = 4;

class DropSource final : public ComObject<IDropSource> {
 public:
  explicit DropSource(DragFeedback feedback) : feedback_(std::move(feedback)) {}

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
    if (escapePressed || (keys & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }

  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    return GuardCom([&] { return feedback_(effect) ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK; });
  }

 private:
  DragFeedback feedback_;
};

bool GivesUp(const MSG& message) {
  return message.message == WM_LBUTTONUP || message.message == WM_RBUTTONDOWN ||
         (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE);
}

// Keeps the mouse and the keys to itself, and lets everything else through.
bool PointerLeavesStart(HWND window) {
  const RECT start =
      Inflate(RectAt(CursorPosition(window), {1, 1}), kStartDistance, kStartDistance);
  SetCapture(window);
  while (GetCapture() == window && IsKeyDown(VK_LBUTTON)) {
    MSG message;
    if (GetMessage(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (GivesUp(message)) return false;
    const UINT id = message.message;
    if (id == WM_MOUSEMOVE && !Contains(start, MapPoint(message.pt, nullptr, window))) return true;
    const bool isInput =
        (WM_MOUSEFIRST <= id && id <= WM_MOUSELAST) || (WM_KEYFIRST <= id && id <= WM_KEYLAST);
    if (!isInput) DispatchMessage(&message);
  }
  return false;
}

}  // namespace

DWORD RunDrag(HWND window, IDataObject& data, DWORD allowedEffects, DragFeedback feedback) {
  const bool begins = PointerLeavesStart(window);
  if (GetCapture() == window) ReleaseCapture();
  if (!begins) return DROPEFFECT_NONE;

  const auto source = MakeCom<DropSource>(std::move(feedback));
  DWORD effect = DROPEFFECT_NONE;
  if (DoDragDrop(&data, source.Get(), allowedEffects, &effect) != DRAGDROP_S_DROP) {
    return DROPEFFECT_NONE;
  }
  return effect & allowedEffects & ~DROPEFFECT_SCROLL;
}

}  // namespace qv
