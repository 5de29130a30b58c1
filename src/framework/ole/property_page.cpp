#include "framework/ole/property_page.h"

#include "framework/com/guard.h"
#include "framework/ole/task_memory.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"

namespace qv {
namespace {

// Whether the key would take the focus past the page's first or last control.
bool TabsOutOf(HWND page, const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (IsKeyDown(VK_CONTROL)) return true;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  return GetFocus() == (IsKeyDown(VK_SHIFT) ? first : GetNextDlgTabItem(page, first, TRUE));
}

}  // namespace

PropertyPage::PropertyPage(UINT templateId, UINT captionId)
    : Dialog(templateId), templateId_(templateId), captionId_(captionId) {}

HRESULT PropertyPage::SetPageSite(IPropertyPageSite* site) {
  site_ = site;
  return S_OK;
}

HRESULT PropertyPage::Activate(HWND parent, LPCRECT rect, BOOL /*modal*/) {
  if (!rect) return E_POINTER;
  if (Hwnd()) return E_UNEXPECTED;
  return CreateModeless(parent) ? Move(rect) : E_FAIL;
}

HRESULT PropertyPage::Deactivate() {
  Close();
  return S_OK;
}

HRESULT PropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = {};
  return GuardCom([&] {
    info->cb = sizeof *info;
    info->size = TemplateSize();
    info->pszTitle = ToTaskString(LoadText(captionId_)).Detach();
  });
}

// Dialog units depend on the template's font, which only a dialog that exists has.
SIZE PropertyPage::TemplateSize() const {
  Window hidden;
  hidden.CreateHwnd({.style = WS_POPUP});
  Dialog probe(templateId_);
  return probe.CreateModeless(hidden.Hwnd()) ? SizeOf(WindowRect(probe.Hwnd())) : SIZE{};
}

HRESULT PropertyPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count > 0 && !objects) return E_POINTER;
  return GuardCom([&] {
    std::vector<DispatchClient> selected;
    for (IUnknown* object : std::span(objects, count)) {
      if (DispatchClient client(object); client) selected.push_back(std::move(client));
    }
    objects_ = std::move(selected);
    modified_ = false;
    OnObjectsChanged();
  });
}

HRESULT PropertyPage::Show(UINT command) {
  if (!Hwnd()) return E_UNEXPECTED;
  ShowWindow(Hwnd(), static_cast<int>(command));
  return S_OK;
}

HRESULT PropertyPage::Move(LPCRECT rect) {
  if (!rect) return E_POINTER;
  if (!Hwnd()) return E_UNEXPECTED;
  PlaceWindow(Hwnd(), *rect);
  return S_OK;
}

HRESULT PropertyPage::Apply() {
  const ComPtr<IUnknown> alive(AsUnknown());
  HRESULT result = S_OK;
  try {
    OnApply();
  } catch (...) {
    result = CurrentExceptionCode();
    ShowCurrentException(Hwnd());
  }
  SetModified(false);
  return result;
}

HRESULT PropertyPage::TranslateAccelerator(MSG* message) {
  if (!message) return E_POINTER;
  if (!Hwnd() || !IsChild(Hwnd(), message->hwnd)) return S_FALSE;
  const bool isFramesKey = message->wParam == VK_RETURN || message->wParam == VK_ESCAPE;
  if ((message->message == WM_KEYDOWN && isFramesKey) || TabsOutOf(Hwnd(), *message)) {
    return site_ && site_->TranslateAccelerator(message) == S_OK ? S_OK : S_FALSE;
  }
  return IsDialogMessage(Hwnd(), message) ? S_OK : S_FALSE;
}

void PropertyPage::SetModified(bool modified) {
  if (std::exchange(modified_, modified) == modified || !site_) return;
  site_->OnStatusChange(modified ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

}  // namespace qv
