/*
 * Drives real windows through a scripted subclass and checks which messages reach it, how long the
 * object lives and where an exception from its handler ends up. The window tests set the onMessage
 * hook and have the fixture create the window as a child of a test frame, then send it input or
 * messages. The last test needs no such window: it draws a bevel on the frame and finds its edges
 * by colour.
 */
#include "framework/ui/window.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "framework/ui/gdi.h"
#include "framework/ui/message_box.h"
#include "support/ui.h"

namespace qv {
namespace {

using testing::ElementsAre;

class ScriptedWindow : public SharedWindow {
 public:
  // Runs ahead of the default handling, so a throw from here keeps the message from DefaultProc.
  std::function<void(UINT)> onMessage = [](UINT) {};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    onMessage(message);
    return DefaultProc(message, wParam, lParam);
  }
};

class WindowTest : public testing::Test {
 protected:
  bool Create(const char* className = nullptr) {
    return window_->CreateHwnd({.className = className,
                                .style = WS_CHILD | WS_VISIBLE,
                                .rect = {10, 10, 110, 40},
                                .parent = frame_.Hwnd()});
  }

  TestFrame frame_;
  std::shared_ptr<ScriptedWindow> window_ = std::make_shared<ScriptedWindow>();
};

TEST_F(WindowTest, ASubclassedControlStillDoesItsJob) {
  int characters = 0;
  window_->onMessage = [&](UINT message) { characters += message == WM_CHAR; };
  ASSERT_TRUE(Create("EDIT"));

  Click(frame_.Hwnd(), {20, 20});
  TypeText("Hi, 5!");
  PressKey(VK_BACK);

  EXPECT_EQ(WindowText(window_->Hwnd()), "Hi, 5");
  // Six typed characters plus the backspace, which also arrives as WM_CHAR, make 7.
  EXPECT_EQ(characters, 7);
  // The hook holds a reference to a local, so the window must be gone before the test body
  // returns.
  window_->DestroyHwnd();
}

TEST_F(WindowTest, ASharedWindowOutlivesTheHandlerThatDestroysIt) {
  ASSERT_TRUE(Create());
  HWND hwnd = window_->Hwnd();
  const std::weak_ptr<ScriptedWindow> watched = window_;
  window_->onMessage = [&](UINT message) {
    if (message != WM_USER) return;
    DestroyWindow(hwnd);
    EXPECT_FALSE(watched.expired());
  };
  // Drops the test's own reference; from here on the object lives only as long as its HWND.
  window_.reset();

  SendMessage(hwnd, WM_USER, 0, 0);

  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(Window::FromHwnd(hwnd), nullptr);
}

TEST_F(WindowTest, AnExceptionInAHandlerIsShownOnceAndGoesNoFurther) {
  MessageBoxLog boxes;
  UINT failing = WM_CREATE;
  window_->onMessage = [&](UINT message) {
    if (message == failing) throw std::runtime_error("It broke.");
  };
  EXPECT_FALSE(Create());
  EXPECT_EQ(window_->Hwnd(), nullptr);
  EXPECT_THAT(boxes.Take(), ElementsAre("It broke."));

  failing = WM_PAINT;
  ASSERT_TRUE(Create());
  UpdateWindow(window_->Hwnd());
  EXPECT_THAT(boxes.Take(), ElementsAre("It broke."));
  window_->DestroyHwnd();
}

TEST_F(WindowTest, ABevelIsLitFromTheTopLeft) {
  constexpr COLORREF kLight = RGB(255, 0, 0);
  constexpr COLORREF kShade = RGB(0, 0, 255);
  DrawBevel(ClientDc(frame_.Hwnd()).Get(), {5, 5, 15, 25}, kLight, kShade);

  const Picture picture = Picture::OfWindow(frame_.Hwnd());
  // Right and bottom are exclusive, so the last column is 14 and the last row 24. The light colour
  // stops one pixel short of both, which belong to the shade.
  EXPECT_EQ(picture.BoundsOf(kLight), (RECT{5, 5, 14, 24}));
  EXPECT_EQ(picture.BoundsOf(kShade), (RECT{5, 5, 15, 25}));
}

}  // namespace
}  // namespace qv
