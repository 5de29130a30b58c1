// A C++ object behind a window: one of our own class, or a subclassed standard control.
#pragma once

#include <memory>
#include <string>

#include "framework/scope.h"
#include "framework/ui/geometry.h"

namespace qv {

struct WindowOptions {
  // A standard class such as "EDIT". Null gives a plain window that gets double clicks, has the
  // arrow cursor and paints no background.
  const char* className = nullptr;
  std::string text{};
  DWORD style = WS_CHILD;
  DWORD extendedStyle = 0;
  RECT rect{};
  HWND parent = nullptr;
  int id = 0;  // Of a child window.
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Destroys the window, whose last messages no longer reach the object.
  virtual ~Window();

  HWND Hwnd() const { return hwnd_; }
  // The object behind a window of this module, or null.
  static Window* FromHwnd(HWND hwnd);

  // A plain window sees WM_CREATE; a standard control is subclassed once it exists.
  bool CreateHwnd(const WindowOptions& options);
  void DestroyHwnd();
  // Puts this object in front of an existing window's procedure.
  void Subclass(HWND hwnd);

 protected:
  // An exception that leaves it is shown to the user, and never reaches the system.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What the window would do without this object. Does nothing once the window is gone.
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  // A strong reference that is held while a message is handled, for windows whose owner can let go
  // of them meanwhile. Without one, a handler that destroys the object must not touch it again.
  virtual std::shared_ptr<void> Retain() { return nullptr; }
  virtual void OnHwndAttached() {}
  // After the last message. Hwnd() is already null.
  virtual void OnHwndDestroyed() {}

 private:
  static LRESULT CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  static const char* PlainClassName();
  void Attach(HWND hwnd);
  void Detach();

  HWND hwnd_ = nullptr;
  WNDPROC subclassed_ = nullptr;
};

// A window that lives at least as long as its HWND and its running handlers, so that its owner may
// forget it at any time. Make it with std::make_shared.
class SharedWindow : public Window, public std::enable_shared_from_this<SharedWindow> {
 protected:
  std::shared_ptr<void> Retain() override { return self_; }
  void OnHwndAttached() override { self_ = shared_from_this(); }
  // An override calls this one.
  void OnHwndDestroyed() override { self_.reset(); }

 private:
  std::shared_ptr<SharedWindow> self_;
};

std::string WindowText(HWND window);
RECT ClientRect(HWND window);
// In screen coordinates.
RECT WindowRect(HWND window);
// From one window's client coordinates to another's; null is the screen.
POINT MapPoint(POINT point, HWND from, HWND to);
RECT MapRect(const RECT& rect, HWND from, HWND to);
// Moves and sizes without activating or reordering.
void PlaceWindow(HWND window, const RECT& rect);
// The pointer's position in the window's client coordinates.
POINT CursorPosition(HWND window);
// The top-level window that should own a modal dialog shown for `window`, which may be null.
HWND ModalOwner(HWND window);

// As of the message being handled.
inline bool IsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace qv
