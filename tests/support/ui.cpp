/*
 * Plays a user's part on the test's own thread: keys, mouse and dialog answers are made here, not
 * by the system. Input functions first set the thread's keyboard state, then deliver the message,
 * then pump whatever it has posted, so its effects are visible when they return. Message boxes and
 * dialogs run their own loops inside such a call, so hooks on this thread catch them as they open.
 * Filters, logs and drivers register themselves in the variables below for as long as they live.
 */
#include "support/ui.h"

#include <algorithm>
#include <array>

void PrintTo(const POINT& point, std::ostream* out) {
  *out << '(' << point.x << ", " << point.y << ')';
}

void PrintTo(const SIZE& size, std::ostream* out) { *out << size.cx << " x " << size.cy; }

void PrintTo(const RECT& rect, std::ostream* out) {
  *out << '(' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}

namespace qv {
namespace {

constexpr DWORD kPatienceMs = 10'000;
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0x440;
constexpr UINT_PTR kDialogTimer = 0x7E57;

// Hooks and the message loop have no context argument.
std::vector<const ScopedMessageFilter*> messageFilters;
// The newest log and driver alive. Each remembers the one before it and puts it back when it goes,
// so they have to be destroyed in reverse order.
MessageBoxLog* innermostLog = nullptr;
DialogDriver* innermostDriver = nullptr;
// The MK_ flags of the buttons now down, kept between calls so that the moves of a drag carry
// them.
UINT heldButtons = 0;

void Deliver(MSG& message) {
  // The newest filter is asked first, and one that returns true swallows the message. A filter can
  // remove others while it runs, which is why the index is checked again.
  for (std::size_t i = messageFilters.size(); i-- > 0;) {
    if (i < messageFilters.size() && (*messageFilters[i])(message)) return;
  }
  TranslateMessage(&message);
  DispatchMessage(&message);
}

void SendKey(UINT message, UINT virtualKey, LPARAM flags) {
  const LPARAM scanCode = MapVirtualKey(virtualKey, MAPVK_VK_TO_VSC);
  // The low word is a repeat count of 1, the scan code starts at bit 16, and the flags lie above
  // it. Scan code 0x1E without flags gives 0x001E0001.
  MSG key{GetFocus(), message, virtualKey, flags | scanCode << 16 | 1, GetTickCount(), {}};
  // Not sent straight to the window: filters must see the key, and TranslateMessage has to post
  // the WM_CHAR, which the pumping then delivers.
  Deliver(key);
  PumpMessages();
}

HWND MouseTarget(HWND window, POINT screen) {
  if (HWND capture = GetCapture()) return capture;
  // ChildWindowFromPointEx looks at direct children only, so the search goes down a level at a
  // time until no child lies under the point.
  for (;;) {
    HWND child = ChildWindowFromPointEx(window, MapPoint(screen, nullptr, window),
                                        CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    if (!child || child == window) return window;
    window = child;
  }
}

void SendMouse(HWND window, UINT message, POINT point, UINT modifiers, bool rest = false) {
  const POINT screen = MapPoint(point, window, nullptr);
  // The real cursor moves too, for code that asks where it is. Pumping throws away the
  // WM_MOUSEMOVE that this causes.
  SetCursorPos(screen.x, screen.y);
  PumpMessages();

  HWND target = MouseTarget(window, screen);
  const POINT local = MapPoint(screen, nullptr, target);
  HoldKeys(modifiers | heldButtons);
  // Windows sends no WM_SETCURSOR while the mouse is captured.
  if (!GetCapture()) {
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(HTCLIENT, message));
  }
  // A window that waits to see whether the button rests finds that the mouse has gone on.
  if (message == WM_LBUTTONDOWN && !rest) PostMessage(nullptr, WM_MOUSEMOVE, 0, 0);
  // A mouse message has no flag for Alt in wParam. It shows in the keyboard state alone.
  SendMessage(target, message, (modifiers & ~kAlt) | heldButtons, MAKELPARAM(local.x, local.y));
  PumpMessages();
  HoldKeys(heldButtons);
}

void SendButton(HWND window, UINT message, UINT buttons, POINT point, UINT modifiers) {
  // Set before sending: a button's down message includes its own flag, and its up message doesn't.
  heldButtons = buttons;
  SendMouse(window, message, point, modifiers);
}

// The top-level dialog that a hook's message has just initialised, or null.
HWND InitializedDialog(int code, LPARAM lParam) {
  const auto* handled = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code != HC_ACTION || handled->message != WM_INITDIALOG) return nullptr;
  // Child dialogs, such as the pages of a property sheet, are left out.
  return (GetWindowLong(handled->hwnd, GWL_STYLE) & WS_CHILD) ? nullptr : handled->hwnd;
}

// A dialog that lacks either control counts as an ordinary one and is left to DialogDriver.
bool IsMessageBox(HWND dialog) {
  return GetDlgItem(dialog, kMessageBoxTextId) && GetDlgItem(dialog, kMessageBoxIconId);
}

HHOOK HookHandledMessages(HOOKPROC procedure) {
  return SetWindowsHookEx(WH_CALLWNDPROCRET, procedure, nullptr, GetCurrentThreadId());
}

}  // namespace

void PumpMessages() {
  for (MSG message; PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);) {
    // Moves in the queue come from the real mouse or from SetCursorPos and would disturb a test.
    // SendMouse sends its own moves directly.
    if (message.message != WM_MOUSEMOVE) Deliver(message);
  }
}

bool PumpUntil(const std::function<bool()>& condition) {
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  for (PumpMessages(); !condition(); PumpMessages()) {
    if (GetTickCount64() > deadline) return false;
    // Wakes for new messages or after 10 ms, so a condition that changes without a message is
    // noticed as well.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

ScopedMessageFilter::ScopedMessageFilter(std::function<bool(MSG&)> filter)
    : filter_(std::move(filter)) {
  messageFilters.push_back(this);
}

// Erased by address, so filters may go in any order.
ScopedMessageFilter::~ScopedMessageFilter() { std::erase(messageFilters, this); }

TestFrame::TestFrame(SIZE size) {
  CreateHwnd({.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, .rect = RectAt({40, 40}, size)});
  SetForegroundWindow(Hwnd());
  // A test that stopped in the middle of a drag must not leave a button down for the next.
  heldButtons = 0;
  HoldKeys(0);
  PumpMessages();
}

void HoldKeys(UINT keys) {
  constexpr std::pair<UINT, int> kKeys[] = {
      {kShift, VK_SHIFT}, {kShift, VK_LSHIFT}, {kCtrl, VK_CONTROL},      {kCtrl, VK_LCONTROL},
      {kAlt, VK_MENU},    {kAlt, VK_LMENU},    {MK_LBUTTON, VK_LBUTTON}, {MK_RBUTTON, VK_RBUTTON}};
  // The whole table is replaced, so a key that isn't named is up. The high bit, 0x80, means down.
  // This reaches GetKeyState on this thread, but not GetAsyncKeyState.
  std::array<BYTE, 256> state{};
  for (const auto& [flag, virtualKey] : kKeys) state[virtualKey] = (keys & flag) ? 0x80 : 0;
  SetKeyboardState(state.data());
}

void PressKey(UINT virtualKey, UINT modifiers) {
  const bool alt = (modifiers & kAlt) != 0;
  // The KF_ flags are meant for the high word of lParam, hence the shifts by 16.
  const LPARAM context = alt ? KF_ALTDOWN << 16 : 0;
  HoldKeys(modifiers | heldButtons);
  SendKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, context);
  SendKey(alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, context | LPARAM{KF_UP | KF_REPEAT} << 16);
  HoldKeys(heldButtons);
}

void TypeText(std::string_view text) {
  for (const char c : text) {
    // The low byte is the key, and bit 0 of the high byte asks for Shift: on a US keyboard 'A'
    // gives 0x0141, so key 0x41 with Shift.
    const SHORT key = VkKeyScan(c);
    PressKey(LOBYTE(key), (HIBYTE(key) & 1) ? kShift : 0);
  }
}

void MouseDown(HWND window, POINT point, UINT modifiers) {
  SendButton(window, WM_LBUTTONDOWN, MK_LBUTTON, point, modifiers);
}

void MouseDownAndRest(HWND window, POINT point, UINT modifiers) {
  heldButtons = MK_LBUTTON;
  SendMouse(window, WM_LBUTTONDOWN, point, modifiers, true);
}

void MouseMove(HWND window, POINT point, UINT modifiers) {
  SendMouse(window, WM_MOUSEMOVE, point, modifiers);
}

void MouseUp(HWND window, POINT point, UINT modifiers) {
  SendButton(window, WM_LBUTTONUP, 0, point, modifiers);
}

void Click(HWND window, POINT point, UINT modifiers) {
  MouseMove(window, point, modifiers);
  MouseDown(window, point, modifiers);
  MouseUp(window, point, modifiers);
}

void DoubleClick(HWND window, POINT point, UINT modifiers) {
  Click(window, point, modifiers);
  // As in Windows, the second press arrives as a double-click message instead of another button
  // down.
  SendButton(window, WM_LBUTTONDBLCLK, MK_LBUTTON, point, modifiers);
  MouseUp(window, point, modifiers);
}

void RightClick(HWND window, POINT point, UINT modifiers) {
  MouseMove(window, point, modifiers);
  SendButton(window, WM_RBUTTONDOWN, MK_RBUTTON, point, modifiers);
  SendButton(window, WM_RBUTTONUP, 0, point, modifiers);
}

void Drag(HWND window, POINT from, POINT to, UINT modifiers) {
  MouseMove(window, from, modifiers);
  MouseDown(window, from, modifiers);
  // A stop halfway gives the target more than one move: from (10, 10) to (50, 30) it passes (30,
  // 20).
  MouseMove(window, {(from.x + to.x) / 2, (from.y + to.y) / 2}, modifiers);
  MouseMove(window, to, modifiers);
  MouseUp(window, to, modifiers);
}

MessageBoxLog::MessageBoxLog() : outer_(std::exchange(innermostLog, this)) {
  // Only the outermost log sets a hook. A second one would record and answer the same box twice.
  if (!outer_) hook_ = HookHandledMessages(&OnMessageHandled);
}

MessageBoxLog::~MessageBoxLog() {
  if (hook_) UnhookWindowsHookEx(hook_);
  innermostLog = outer_;
}

LRESULT CALLBACK MessageBoxLog::OnMessageHandled(int code, WPARAM wParam, LPARAM lParam) {
  if (HWND box = InitializedDialog(code, lParam); box && IsMessageBox(box)) {
    innermostLog->texts_.push_back(WindowText(GetDlgItem(box, kMessageBoxTextId)));
    innermostLog->caption_ = WindowText(box);
    // Posted, so that the box takes the focus and pumps messages as it would for a person.
    PostMessage(box, WM_COMMAND, innermostLog->answer_, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

DialogDriver::DialogDriver(std::function<void(HWND)> drive)
    : drive_(std::move(drive)),
      outer_(std::exchange(innermostDriver, this)),
      hook_(HookHandledMessages(&OnMessageHandled)) {}

DialogDriver::~DialogDriver() {
  UnhookWindowsHookEx(hook_);
  innermostDriver = outer_;
}

LRESULT CALLBACK DialogDriver::OnMessageHandled(int code, WPARAM wParam, LPARAM lParam) {
  // A timer is the last thing that a message loop looks at: it comes after showing and painting.
  if (HWND dialog = InitializedDialog(code, lParam); dialog && !IsMessageBox(dialog)) {
    // Nested drivers each have a hook, but a timer with the same window and id replaces the
    // earlier one, so the dialog is driven once.
    SetTimer(dialog, kDialogTimer, USER_TIMER_MINIMUM, &OnDialogIdle);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogDriver::OnDialogIdle(HWND dialog, UINT /*message*/, UINT_PTR timer,
                                         DWORD /*time*/) {
  // On a busy machine the first tick can come before the dialog is shown.
  if (!IsWindowVisible(dialog)) return;
  // Stopped before driving, because the driver may pump messages and would otherwise be called
  // again by the next tick.
  KillTimer(dialog, timer);
  if (!innermostDriver) return;
  ++innermostDriver->seen_;
  innermostDriver->drive_(dialog);
}

void PressButton(HWND dialog, int id) {
  // Sent, not posted: the dialog has handled the command when this returns.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace qv
