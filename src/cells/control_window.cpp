/*
 * Hosts an ActiveX control through a site object and shields the grid from its failures. Embed
 * creates the control, loads or initialises it, activates it and connects its events; CloseControl
 * undoes this. Property access and saving go through Succeeds, which turns an exception into a
 * false result. Focus changes arrive as a posted message, and FollowFocus then decides whether the
 * cell takes over editing or is left.
 */
#include "cells/control_window.h"

#include <utility>

#include "cells/control_stream.h"
#include "cells/editing_cell.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "grid/grid.h"

namespace qv {
namespace {

constexpr char kTextProperty[] = "Text";
// Posted, so that the cell is not closed from inside the control's own focus handling.
constexpr UINT kFocusMoved = WM_USER;

template <typename Action>
bool Succeeds(Action action) {
  return SUCCEEDED(GuardCom(action));
}

}  // namespace

ControlWindow::ControlWindow(EditingCell& cell) : InPlaceWindow(cell) {}

// A failed attempt is closed completely before the next, so a control that chokes on its saved
// state is replaced by a fresh one. False means that the fresh one failed too.
bool ControlWindow::Embed(const std::string& className, const CQVStream* state) {
  const auto create = [&](const CQVStream* from) {
    if (Succeeds([&] { CreateControl(ClassIdFromName(className), from); })) return true;
    CloseControl();
    return false;
  };
  return (state && !state->IsEmpty() && create(state)) || create(nullptr);
}

void ControlWindow::CreateControl(REFCLSID classId, const CQVStream* state) {
  // The member is set at once so that CloseControl can clean up after an exception. The local
  // reference keeps the site alive if a callback during creation closes it.
  const auto site = site_ = MakeCom<ControlSite>(Hwnd(), ClientRect(Hwnd()));
  site->Create(classId);
  if (state) {
    site->Load(*state->GetStream());
  } else {
    site->InitNew();
  }
  site->Activate();
  // The cell needs a window to size and focus, so a control without one counts as failed.
  if (!site->ControlWindow()) throw ComError(OLE_E_INVALIDHWND);
  // The handler captures the window handle and not this object, so it holds no pointer that could
  // outlive the window.
  site->SetFocusHandler([window = Hwnd()] { PostMessage(window, kFocusMoved, 0, 0); });
  // A control whose events cannot be had is still of use.
  Succeeds([&] {
    events_ =
        ConnectEvents(*site->Control(), [this](DISPID event, const EventArguments& arguments) {
          OnControlEvent(event, arguments);
        });
  });
}

// Events are cut off first, so that closing raises none in the grid. The member is emptied before
// Close, so a nested call finds nothing left to close.
void ControlWindow::CloseControl() {
  events_.Disconnect();
  if (const auto site = std::exchange(site_, nullptr)) {
    site->SetFocusHandler(nullptr);
    site->Close();
  }
}

void ControlWindow::SetCaption(const std::string& caption) const {
  if (const DispatchClient control = Control()) {
    Succeeds([&] { control.Put(DISPID{DISPID_CAPTION}, caption); });
  }
}

void ControlWindow::SetText(const std::string& text) const {
  if (const DispatchClient control = Control()) Succeeds([&] { control.Put(kTextProperty, text); });
}

std::optional<std::string> ControlWindow::Text() const {
  std::optional<std::string> text;
  if (const DispatchClient control = Control()) {
    Succeeds([&] { text = control.Get(kTextProperty).ToString(); });
  }
  return text;
}

// Null also when saving fails, since the state is assigned only after the control has written all
// of it.
std::shared_ptr<CQVStream> ControlWindow::SaveChanges() const {
  std::shared_ptr<CQVStream> state;
  if (const auto site = site_; site && site->IsDirty()) {
    Succeeds([&] {
      const ComPtr<IStream> stream = CQVStream::CreateStream();
      site->Save(*stream);
      state = std::make_shared<CQVStream>(*stream);
    });
  }
  return state;
}

LRESULT ControlWindow::OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (const auto site = site_) Succeeds([&] { site->SetBounds(ClientRect(Hwnd())); });
      return 0;
    case WM_SETFOCUS:
      if (const HWND control = ControlHwnd()) SetFocus(control);
      return 0;
    case kFocusMoved:
      FollowFocus(static_cast<EditingCell&>(cell));
      return 0;
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

void ControlWindow::OnControlEvent(DISPID event, const EventArguments& arguments) {
  const auto cell = Cell();
  if (!cell) return;
  // The host's handler may close the cell, or release the grid.
  const auto self = shared_from_this();
  const auto owner = cell->Grid().KeepAlive();
  const DispatchClient control = Control();
  cell->Grid().OnEmbeddedControlEvent(control.Object(), event, arguments);
}

// Asks for the focus as it is when the posted message arrives, which may differ from when it was
// sent. If no window of this thread has the focus, nothing happens.
void ControlWindow::FollowFocus(EditingCell& cell) const {
  const HWND focus = GetFocus();
  if (IsChild(Hwnd(), focus)) {
    // A control that is always shown can be entered while another cell is the current one.
    if (cell.Look().editEvent == EditEvent::Always) cell.TakeOverEditing();
  } else if (GetAncestor(focus, GA_ROOT) == GetAncestor(Hwnd(), GA_ROOT)) {
    // Any other top-level window may be a list or a dialog of the control's own.
    cell.OnEditorLostFocus(focus);
  }
}

}  // namespace qv
