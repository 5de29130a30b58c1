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

}  // namespace

int ShowMessage(HWND owner, const std::string& text, UINT style, const std::string& caption) {
  return MessageBox(ModalOwner(owner), text.c_str(),
                    caption.empty() ? DefaultCaption().c_str() : caption.c_str(), style);
}

void ShowCurrentException(HWND owner) noexcept {
  try {
    ShowMessage(owner, CurrentExceptionText(), MB_OK | MB_ICONSTOP);
  } catch (...) {
    MessageBeep(MB_ICONSTOP);  // Not even memory for the text.
  }
}

}  // namespace qv
