// A control inside its container's window: creating and placing its own, the focus, and the keys
// that it sees before the container.
#pragma once

#include "framework/com/com_object.h"

namespace qv {

class OleControl;

// Every call to the container, and every window message, can close the control. Each step therefore
// changes the level before it calls out, and looks at the level again afterwards.
class InPlaceActivation final : public ComPart<IOleInPlaceObject, IOleInPlaceActiveObject> {
 public:
  enum class Level { Inactive, InPlace, UiActive };

  explicit InPlaceActivation(OleControl& control);

  HRESULT Activate(Level level);
  // Deactivates and destroys the window. Deactivation alone only hides it, so that a control that
  // is shown again is as the user left it.
  void Shut();
  void OnFocusGained();
  void OnFocusLost(HWND next);
  // Asks the container to resize the window. False while the control is not active.
  bool RequestSize(SIZE size);
  void FitWindowToControl();
  const ComPtr<IOleInPlaceFrame>& Frame() const { return frame_; }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE UIDeactivate() override;
  HRESULT STDMETHODCALLTYPE SetObjectRects(const RECT* position, const RECT* clip) override;
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

  // IOleInPlaceActiveObject. A control has no menus or tool bars to look after.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL /*active*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL /*active*/) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(const RECT* /*border*/, IOleInPlaceUIWindow* /*window*/,
                                         BOOL /*isFrame*/) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL /*enable*/) override { return S_OK; }

 private:
  HRESULT EnterPlace();
  HRESULT ShowInPlace();
  void EnterUi();
  void SetActiveObject(IOleInPlaceActiveObject* object);
  bool Owns(HWND window) const;

  OleControl& control_;
  Level level_ = Level::Inactive;
  ComPtr<IOleInPlaceSite> site_;
  ComPtr<IOleInPlaceFrame> frame_;
  ComPtr<IOleInPlaceUIWindow> document_;
  bool clipped_ = false;
};

}  // namespace qv
