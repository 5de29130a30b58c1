// The base of a property page: a dialog that a container's property frame shows for the objects
// that are selected.
#pragma once

#include <vector>

#include "framework/com/com_object.h"
#include "framework/com/dispatch_client.h"
#include "framework/ui/dialog.h"

namespace qv {

class PropertyPage : public ComObject<IPropertyPage>, protected Dialog {
 public:
  HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
  HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  HRESULT STDMETHODCALLTYPE Deactivate() override;
  HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT STDMETHODCALLTYPE Show(UINT command) override;
  HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
  HRESULT STDMETHODCALLTYPE IsPageDirty() override { return modified_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE Apply() override;
  HRESULT STDMETHODCALLTYPE Help(LPCOLESTR /*folder*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;

 protected:
  // The template is that of a child dialog; the caption is a string resource.
  PropertyPage(UINT templateId, UINT captionId);

  const std::vector<DispatchClient>& Objects() const { return objects_; }
  // Tells the frame whether there is something to apply.
  void SetModified(bool modified);

  // The page has other objects now, or none because it is closing. What was not applied is void.
  virtual void OnObjectsChanged() {}
  // Gives the objects the page's values. What it throws is shown to the user.
  virtual void OnApply() = 0;

 private:
  // Enter and Escape belong to the frame.
  bool OnOk() override { return false; }
  void OnCancel() override {}
  SIZE TemplateSize() const;

  UINT templateId_;
  UINT captionId_;
  ComPtr<IPropertyPageSite> site_;
  std::vector<DispatchClient> objects_;
  bool modified_ = false;
};

}  // namespace qv
