#include "grid/clipboard.h"

#include "framework/global_memory.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

// Runs `use` on the open clipboard. False when it cannot be opened.
template <typename Use>
bool WithClipboard(HWND owner, Use use) {
  if (!OpenClipboard(owner)) {
    ShowMessage(owner, LoadText(IDS_CANNOT_OPEN_CLIPBOARD));
    return false;
  }
  ScopeExit closeOnFailure([] { CloseClipboard(); });
  use();
  closeOnFailure.Dismiss();
  if (!CloseClipboard()) ShowMessage(owner, LoadText(IDS_CANNOT_CLOSE_CLIPBOARD));
  return true;
}

}  // namespace

bool WriteClipboardText(HWND owner, std::string_view text) {
  GlobalMemory memory = TextToGlobal(text);
  bool emptied = false;
  bool written = false;
  const bool opened = WithClipboard(owner, [&] {
    emptied = EmptyClipboard();
    if (text.empty()) {
      written = emptied;
    } else if (SetClipboardData(CF_TEXT, memory.Get())) {
      memory.Detach();
      written = true;
    }
  });
  // Only now: nobody else could use the clipboard while the message waited.
  if (opened && !emptied) ShowMessage(owner, LoadText(IDS_CANNOT_CLEAR_CLIPBOARD));
  return emptied && written;
}

std::optional<std::string> ReadClipboardText(HWND owner) {
  std::optional<std::string> text;
  WithClipboard(owner, [&] { text = TextFromGlobal(GetClipboardData(CF_TEXT)); });
  return text;
}

}  // namespace qv
