/*
 * Connects window handles to C++ objects and routes their messages. Dispatch is the procedure of
 * plain and subclassed windows alike: it looks the object up in a shared table, calls its
 * WindowProc and keeps exceptions from reaching the system. Attach and Detach keep the table and
 * hwnd_ in step, from creation or subclassing until WM_NCDESTROY or the object's destructor. The
 * free functions at the end wrap common calls for text, coordinates and placement.
 */
#include "framework/ui/window.h"

#include <mutex>
#include <unordered_map>

#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"

namespace qv {
namespace {

// Which object stands behind which window. A window's user data is not ours to use: containers
// write to it. Controls in different apartments share this table.
class WindowTable {
 public:
  static WindowTable& Instance() {
    static WindowTable table;
    return table;
  }

  void Add(HWND hwnd, Window* window) {
    const std::lock_guard lock(mutex_);
    windows_[hwnd] = window;
  }
  void Remove(HWND hwnd) {
    const std::lock_guard lock(mutex_);
    windows_.erase(hwnd);
  }
  // The lock covers the lookup alone. It does not keep the object alive afterwards; that is what
  // Retain is for.
  Window* Find(HWND hwnd) {
    const std::lock_guard lock(mutex_);
    const auto found = windows_.find(hwnd);
    return found == windows_.end() ? nullptr : found->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, Window*> windows_;
};

// A class must not outlive the library that holds its procedure.
class WindowClass : Immovable {
 public:
  static constexpr const char* kName = "QuorvexWindow";

  explicit WindowClass(WNDPROC procedure) {
    WNDCLASS description{};
    description.style = CS_DBLCLKS;
    description.lpfnWndProc = procedure;
    description.hInstance = ThisModule();
    description.hCursor = LoadCursor(nullptr, IDC_ARROW);
    description.lpszClassName = kName;
    RegisterClass(&description);
  }
  ~WindowClass() { UnregisterClass(kName, ThisModule()); }
};

// Returns the procedure that was in place, which Subclass keeps for DefaultProc to call and Detach
// puts back.
WNDPROC ReplaceProcedure(HWND hwnd, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

Window::~Window() {
  if (HWND hwnd = hwnd_) {
    // Detaching first keeps the messages of DestroyWindow away from an object whose derived parts
    // are already gone. It also nulls hwnd_, hence the copy.
    Detach();
    DestroyWindow(hwnd);
  }
}

Window* Window::FromHwnd(HWND hwnd) { return WindowTable::Instance().Find(hwnd); }

const char* Window::PlainClassName() {
  // Registered when the first plain window is created, and unregistered with the library's other
  // static objects.
  static const WindowClass kClass(&Dispatch);
  return WindowClass::kName;
}

bool Window::CreateHwnd(const WindowOptions& options) {
  const bool plain = options.className == nullptr;
  // For a window that is not a child the same argument is a menu handle, so an id must not be
  // passed there.
  const INT_PTR id = (options.style & WS_CHILD) ? options.id : 0;
  HWND hwnd = CreateWindowEx(
      options.extendedStyle, plain ? PlainClassName() : options.className, options.text.c_str(),
      options.style, options.rect.left, options.rect.top, Width(options.rect), Height(options.rect),
      options.parent, reinterpret_cast<HMENU>(id), ThisModule(), plain ? this : nullptr);
  if (hwnd && !plain) Subclass(hwnd);
  return hwnd != nullptr;
}

void Window::DestroyHwnd() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Window::Subclass(HWND hwnd) {
  // The table must know the window before Dispatch receives its messages; a failed lookup would
  // send them to DefWindowProc instead of the control's own procedure.
  Attach(hwnd);
  subclassed_ = ReplaceProcedure(hwnd, &Dispatch);
}

void Window::Attach(HWND hwnd) {
  WindowTable::Instance().Add(hwnd, this);
  hwnd_ = hwnd;
  OnHwndAttached();
}

void Window::Detach() {
  // The old procedure goes back while hwnd_ is still set; the next line nulls it.
  if (subclassed_) ReplaceProcedure(hwnd_, std::exchange(subclassed_, nullptr));
  WindowTable::Instance().Remove(std::exchange(hwnd_, nullptr));
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(message, wParam, lParam);
}

LRESULT Window::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd_) return 0;
  return subclassed_ ? CallWindowProc(subclassed_, hwnd_, message, wParam, lParam)
                     : DefWindowProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Declared outside the try block so that a shared window survives until the end of this
  // function, even after OnHwndDestroyed has dropped its reference to itself.
  std::shared_ptr<void> alive;
  LRESULT result = 0;
  try {
    if (message == WM_NCCREATE) {
      void* creator = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
      static_cast<Window*>(creator)->Attach(hwnd);
    }
    Window* window = FromHwnd(hwnd);
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE has attached an
    // object.
    if (!window) return DefWindowProc(hwnd, message, wParam, lParam);
    alive = window->Retain();
    result = window->WindowProc(message, wParam, lParam);
  } catch (...) {
    // An unanswered paint request would come back, and fail again, behind the message.
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
    // An answer of -1 makes the system destroy the window and CreateWindowEx return null.
    if (message == WM_CREATE) result = -1;
    ShowCurrentException(hwnd);
  }
  // Looked up afresh, because the handler may have deleted the object, whose destructor then took
  // it out of the table. This part lies outside the try block of a noexcept function, so an
  // exception from OnHwndDestroyed would end the program.
  if (Window* window = message == WM_NCDESTROY ? FromHwnd(hwnd) : nullptr) {
    window->Detach();
    window->OnHwndDestroyed();
  }
  return result;
}

std::string WindowText(HWND window) {
  std::string text(GetWindowTextLength(window), '\0');
  // The length asked for first can be larger than the text, so the string shrinks to what was
  // copied. The extra 1 is for the terminating zero.
  text.resize(GetWindowText(window, text.data(), static_cast<int>(text.size()) + 1));
  return text;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

POINT MapPoint(POINT point, HWND from, HWND to) {
  MapWindowPoints(from, to, &point, 1);
  return point;
}

RECT MapRect(const RECT& rect, HWND from, HWND to) {
  // Maps the top left corner and carries the size over unchanged.
  return RectAt(MapPoint(TopLeft(rect), from, to), SizeOf(rect));
}

void PlaceWindow(HWND window, const RECT& rect) {
  SetWindowPos(window, nullptr, rect.left, rect.top, Width(rect), Height(rect),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT CursorPosition(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  return MapPoint(point, nullptr, window);
}

HWND ModalOwner(HWND window) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  // Falls back to the calling thread's active window, which can itself be null.
  return top ? top : GetActiveWindow();
}

}  // namespace qv
