#include "framework/ole/drop_target.h"

#include "framework/com/com_object.h"
#include "framework/com/guard.h"
#include "framework/ui/window.h"

namespace qv {

// The system may keep this object, and call it, after the registration has ended.
class DropRegistration::Target final : public ComObject<IDropTarget> {
 public:
  Target(HWND window, DropHandler& handler) : window_(window), handler_(&handler) {}

  void Disconnect() {
    handler_ = nullptr;
    data_.Reset();
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override {
    if (handler_) data_ = data;
    return Ask(&DropHandler::OnDragEnter, data, keys, point, effect);
  }

  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    return Ask(&DropHandler::OnDragOver, data_.Get(), keys, point, effect);
  }

  HRESULT STDMETHODCALLTYPE DragLeave() override {
    const ComPtr<IDataObject> data = std::move(data_);
    if (!handler_ || !data) return S_OK;
    return GuardCom([&] {
      const auto alive = handler_->KeepAlive();
      handler_->OnDragLeave();
    });
  }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override {
    data_.Reset();
    return Ask(&DropHandler::OnDrop, data, keys, point, effect);
  }

 private:
  using Question = DWORD (DropHandler::*)(const DragState&);

  HRESULT Ask(Question question, IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    const DWORD allowed = std::exchange(*effect, DROPEFFECT_NONE);
    if (!handler_ || !data) return S_OK;
    return GuardCom([&] {
      const ComPtr<IDataObject> held(data);
      const auto alive = handler_->KeepAlive();
      const DragState drag{*data, keys, MapPoint({point.x, point.y}, nullptr, window_), allowed};
      *effect = (handler_->*question)(drag) & (allowed | DROPEFFECT_SCROLL);
    });
  }

  HWND window_;
  DropHandler* handler_;
  ComPtr<IDataObject> data_;  // during a visit
};

DropRegistration::DropRegistration(HWND window, DropHandler& handler)
    : window_(window), target_(MakeCom<Target>(window, handler)) {
  RegisterDragDrop(window, target_.Get());
}

DropRegistration::~DropRegistration() {
  RevokeDragDrop(window_);
  target_->Disconnect();
}

}  // namespace qv
