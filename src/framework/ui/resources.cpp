/*
 * Finds the module that holds this code and loads strings, bitmaps and cursors from it.
 */
#include "framework/ui/resources.h"

#include "framework/text.h"

namespace qv {

HINSTANCE ThisModule() {
  // Any address inside the module identifies it, here that of this function. The lookup runs once
  // and leaves the module's reference count alone.
  static const HINSTANCE kModule = [] {
    HMODULE found = nullptr;
    GetModuleHandleEx(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<const char*>(&ThisModule), &found);
    return found;
  }();
  return kModule;
}

std::string ModulePath(HINSTANCE module) {
  for (std::string path(MAX_PATH, '\0');; path.resize(path.size() * 2)) {
    const DWORD length = GetModuleFileName(module, path.data(), static_cast<DWORD>(path.size()));
    // A path that was cut fills the whole buffer, so a length equal to the size means another try
    // with twice the room, 260 then 520. A failure gives 0 and thus an empty string.
    if (length < path.size()) return path.substr(0, length);
  }
}

std::string LoadText(UINT id) {
  // Given no room, the system answers with a pointer into the resource itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(ThisModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
  // Strings in a resource have no terminating zero, so the length has to go along.
  return length > 0 ? Narrow({text, static_cast<std::size_t>(length)}) : std::string();
}

Bitmap LoadBitmapResource(UINT id) { return Bitmap(LoadBitmap(ThisModule(), MAKEINTRESOURCE(id))); }

HCURSOR LoadCursorResource(UINT id) { return LoadCursor(ThisModule(), MAKEINTRESOURCE(id)); }

}  // namespace qv
