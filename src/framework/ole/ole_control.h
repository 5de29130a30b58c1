// The base of a windowed ActiveX control. Its parts speak the OLE interfaces to the container; a
// derived class handles window messages, draws, fires events and lists its properties.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/com/connection_point.h"
#include "framework/com/dispatch_object.h"
#include "framework/ole/container_link.h"
#include "framework/ole/stock_events.h"
#include "framework/ole/stock_properties.h"
#include "framework/ui/window.h"

namespace qv {

class PropertyExchange;

// What a container is told about a kind of control.
struct ControlClass {
  CLSID clsid{};
  IID dispatchIid{};
  IID eventsIid{};
  UINT typeNameId = 0;  // A string resource.
  DWORD miscStatus = 0;
  std::vector<CLSID> propertyPages{};
};

// One entry of the list that a property browser offers for a property.
struct PredefinedString {
  std::string text;
  DWORD cookie = 0;
};

class OleControl : public DispatchObject, public Window {
 public:
  const ControlClass& Class() const { return class_; }
  IID DispatchInterfaceId() const override { return class_.dispatchIid; }
  const ContainerLink& Container() const { return container_; }
  bool IsUserMode() const { return container_.IsUserMode(); }
  StockProperties& Stock() { return stock_; }
  const StockProperties& Stock() const { return stock_; }

  // In pixels, with the frame. Known also while there is no window.
  SIZE GetControlSize() const { return size_; }
  // Asks the container for another size, which it may refuse or adjust.
  void SetControlSize(SIZE size);
  // Has the control drawn again, by its window or by the container.
  void InvalidateControl();
  void SetModified() { modified_ = true; }
  bool IsModified() const { return modified_; }

  READYSTATE ReadyState() const { return readyState_; }
  // A change fires ReadyStateChange.
  void SetReadyState(READYSTATE state);

  // Pointers are passed by reference. Nothing is fired while the container has frozen events.
  // The handler may release the control: a caller that goes on holds a reference.
  template <class... Args>
  void FireEvent(DISPID event, const Args&... args) {
    if (freezeCount_ == 0) events_.Fire(event, args...);
  }
  // For data binding and property browsers. False when one of them forbids the change.
  bool RequestEdit(DISPID property);
  void NotifyChanged(DISPID property);

  // Disables the container's modeless windows while the control shows a dialog.
  class [[nodiscard]] ModalScope : Immovable {
   public:
    explicit ModalScope(OleControl& control);
    ~ModalScope();
    HWND Owner() const { return owner_; }

   private:
    ComPtr<IOleInPlaceFrame> frame_;
    HWND owner_;
  };

 protected:
  explicit OleControl(ControlClass controlClass);
  ~OleControl() override;

  IUnknown* FindInterface(REFIID iid) override;
  void OnFinalRelease() override;
  std::shared_ptr<void> Retain() override;
  // Fires the stock events and tells the container about the focus. A derived class passes on the
  // messages for which it wants that.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // For a derived class whose child window has lost the focus to `next`.
  void NotifyFocusLost(HWND next);

  // Draws into the container's context. `bounds` is in that context's pixels.
  virtual void OnDraw(HDC dc, const RECT& bounds) = 0;
  // Sees keyboard messages before the container does; true consumes one.
  virtual bool PreTranslateMessage(const MSG& /*message*/) { return false; }
  // DISPID_UNKNOWN stands for any number of properties.
  virtual void OnAmbientPropertyChange(DISPID /*property*/) {}

  // Exchanges the size and the stock properties. An override adds its own.
  virtual void DoPropExchange(PropertyExchange& exchange);
  // Makes this a new control, by a property exchange that finds nothing stored.
  virtual void OnResetState();
  // Whether what the next save writes has changed in a way that did not set the modified flag.
  // Asked only while the flag is clear, from the last save or load on.
  virtual bool HasUnsavedChanges() { return false; }
  // The container has just saved or loaded the control, which is clean now.
  virtual void OnMarkedClean() {}

  // A host has set a stock property. Loading does not call these.
  virtual void OnBackColorChanged() { InvalidateControl(); }
  virtual void OnForeColorChanged() { InvalidateControl(); }
  virtual void OnFontChanged() { InvalidateControl(); }
  virtual void OnBorderStyleChanged() { InvalidateControl(); }

  // Property browsing. An empty answer leaves the property to the browser.
  virtual std::optional<std::string> OnGetDisplayString(DISPID property);
  virtual std::vector<PredefinedString> OnGetPredefinedStrings(DISPID property);
  virtual std::optional<Variant> OnGetPredefinedValue(DISPID property, DWORD cookie);

 private:
  friend class ControlEmbedding;
  friend class ControlPersistence;
  friend class ControlView;
  friend class InPlaceActivation;
  friend class PropertyBrowsing;
  friend class StockProperties;
  struct Parts;

  void MarkClean();
  // Record a size, without telling the container or touching the window.
  void StoreExtent(SIZE himetric);
  void StoreSize(SIZE pixels);

  ControlClass class_;
  ContainerLink container_;
  SIZE extent_{};  // In HIMETRIC, exactly as the container gave it.
  SIZE size_{};
  bool modified_ = false;
  READYSTATE readyState_ = READYSTATE_LOADING;
  int freezeCount_ = 0;

  ConnectionPointContainer connectionPoints_{*AsUnknown()};
  EventSource events_{connectionPoints_, class_.eventsIid};
  ConnectionPoint propertySinks_{connectionPoints_, IID_IPropertyNotifySink};
  StockProperties stock_{*this};
  StockEvents stockEvents_{*this};
  std::unique_ptr<Parts> parts_;
};

// Refresh, Appearance, BackColor, BorderStyle, Enabled, Font, ForeColor, Text and hWnd.
extern const DispatchTable<OleControl> kStockMembers;

}  // namespace qv
