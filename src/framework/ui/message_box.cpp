#include "framework/ui/message_box.h"

#include <exception>
#include <new>

#include "framework/ui/resources.h"
#include "framework/ui/window.h"

namespace qv {
namespace {

// The module's file name without its extension.
std::string DefaultCaption() {
  const std::string path = ModulePath(ThisModule());
  const std::string name = path.substr(path.find_last_of("\\/") + 1);
  return name.substr(0, name.rfind('.'));
}

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Out of memory.";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Internal application error.";
  }
}

// Whether the keys can go to the window.
bool TakesFocus(HWND window) {
  return window && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
}

}  // namespace

int ShowMessage(HWND owner, const std::string& text, UINT style, const std::string& caption) {
  // Closing the box activates the owner's top-level window, which keeps the focus itself: the keys
  // typed next belong to the window that had it, such as the grid or its editor, or to the owner
  // when that window has gone meanwhile.
  const HWND focus = GetFocus();
  const bool ownerHadFocus = focus && owner && (focus == owner || IsChild(owner, focus));
  const int answer =
      MessageBox(ModalOwner(owner), text.c_str(),
                 caption.empty() ? DefaultCaption().c_str() : caption.c_str(), style);
  HWND heir = TakesFocus(focus) ? focus : nullptr;
  if (!heir && ownerHadFocus && TakesFocus(owner)) heir = owner;
  if (heir && heir != GetFocus()) SetFocus(heir);
  return answer;
}

void ShowCurrentException(HWND owner) noexcept {
  try {
    ShowMessage(owner, CurrentExceptionText(), MB_OK | MB_ICONSTOP);
  } catch (...) {
    MessageBeep(MB_ICONSTOP);  // Not even memory for the text.
  }
}

}  // namespace qv
