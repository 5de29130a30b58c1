// Standing in for the person at the screen: messages, keys, the mouse, message boxes and dialogs.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scope.h"
#include "framework/ui/window.h"
#include "support/picture.h"

void PrintTo(const POINT& point, std::ostream* out);
void PrintTo(const SIZE& size, std::ostream* out);
void PrintTo(const RECT& rect, std::ostream* out);

namespace qv {

// Handles everything that is waiting, painting included. Moves of the real pointer are dropped.
void PumpMessages();
// Handles messages until the condition holds. False when it has not after ten seconds.
bool PumpUntil(const std::function<bool()>& condition);

// Sees each message before it is dispatched, as a container's loop does, and returns true for one
// that it has consumed.
class ScopedMessageFilter : Immovable {
 public:
  explicit ScopedMessageFilter(std::function<bool(MSG&)> filter);
  ~ScopedMessageFilter();

  bool operator()(MSG& message) const { return filter_(message); }

 private:
  std::function<bool(MSG&)> filter_;
};

// A visible, active top-level window without a frame, to put the windows under test in.
class TestFrame : public Window {
 public:
  explicit TestFrame(SIZE size = {800, 600});
};

// Modifier keys, as flags.
inline constexpr UINT kShift = MK_SHIFT;
inline constexpr UINT kCtrl = MK_CONTROL;
inline constexpr UINT kAlt = MK_ALT;

// Makes GetKeyState report exactly these modifiers and MK_ mouse buttons.
void HoldKeys(UINT keys);
// Presses and releases a key in the window that has the focus, with the character that it types.
void PressKey(UINT virtualKey, UINT modifiers = 0);
void TypeText(std::string_view text);

// Points are in the window's client coordinates. Each message goes where the system would send it:
// to the window that has captured the mouse, else to the innermost child under the point.
void MouseDown(HWND window, POINT point, UINT modifiers = 0);
// Keeps the mouse still for as long as the window cares to wait, as one does to start a drag.
void MouseDownAndRest(HWND window, POINT point, UINT modifiers = 0);
void MouseMove(HWND window, POINT point, UINT modifiers = 0);
void MouseUp(HWND window, POINT point, UINT modifiers = 0);
void Click(HWND window, POINT point, UINT modifiers = 0);
void DoubleClick(HWND window, POINT point, UINT modifiers = 0);
void RightClick(HWND window, POINT point, UINT modifiers = 0);
void Drag(HWND window, POINT from, POINT to, UINT modifiers = 0);

// While it lives, this thread's message boxes are recorded and answered at once. One that appears
// outside any log fails the test.
class MessageBoxLog : Immovable {
 public:
  MessageBoxLog();
  ~MessageBoxLog();

  // The button that is pressed; IDOK to begin with.
  void AnswerWith(int button) { answer_ = button; }
  // The texts shown since the last call.
  std::vector<std::string> Take() { return std::exchange(texts_, {}); }
  std::size_t Count() const { return texts_.size(); }
  const std::string& LastCaption() const { return caption_; }

 private:
  static LRESULT CALLBACK OnMessageHandled(int code, WPARAM wParam, LPARAM lParam);

  MessageBoxLog* outer_;
  HHOOK hook_ = nullptr;
  int answer_ = IDOK;
  std::vector<std::string> texts_;
  std::string caption_;
};

// While it lives, each dialog that this thread opens is handed to `drive` once it is on screen.
// `drive` closes it, for instance with PressButton(dialog, IDOK).
class DialogDriver : Immovable {
 public:
  explicit DialogDriver(std::function<void(HWND dialog)> drive);
  ~DialogDriver();

  int DialogsSeen() const { return seen_; }

 private:
  static LRESULT CALLBACK OnMessageHandled(int code, WPARAM wParam, LPARAM lParam);
  static void CALLBACK OnDialogIdle(HWND dialog, UINT message, UINT_PTR timer, DWORD time);

  std::function<void(HWND)> drive_;
  DialogDriver* outer_;
  HHOOK hook_;
  int seen_ = 0;
};

void PressButton(HWND dialog, int id);

}  // namespace qv
