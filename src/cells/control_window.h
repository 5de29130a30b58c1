// The window that holds an ActiveX cell's control. It is the control's container: it sizes it,
// hands it the focus, passes its events to the grid and closes it. The control's own window is left
// alone.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/com/dispatch_client.h"
#include "framework/com/event_sink.h"
#include "framework/ole/site.h"
#include "grid/in_place_window.h"

namespace qv {

class CQVStream;
class EditingCell;

// Nothing that the control does wrong leaves these functions as an exception.
class ControlWindow final : public InPlaceWindow {
 public:
  explicit ControlWindow(EditingCell& cell);

  // Creates and activates the control: from `state` if there is one that it can read, else afresh.
  bool Embed(const std::string& className, const CQVStream* state);

  HWND ControlHwnd() const { return site_ ? site_->ControlWindow() : nullptr; }
  DispatchClient Control() const { return DispatchClient(site_ ? site_->Control() : nullptr); }

  void SetCaption(const std::string& caption) const;
  // The control's "Text" property, where it has one.
  void SetText(const std::string& text) const;
  std::optional<std::string> Text() const;
  // Null when the control has nothing new to save.
  std::shared_ptr<CQVStream> SaveChanges() const;

 private:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override;
  void OnDestroying() override { CloseControl(); }

  void CreateControl(REFCLSID classId, const CQVStream* state);
  void CloseControl();
  void OnControlEvent(DISPID event, const EventArguments& arguments);
  void FollowFocus(EditingCell& cell) const;

  ComPtr<ControlSite> site_;
  Connection events_;
};

}  // namespace qv
