/*
 * Archives a popup menu by walking its items by position, and rebuilds it by appending them in the
 * same order. Only ids and texts are stored, so checked or greyed states do not return.
 */
#include "model/context_menu.h"

#include <algorithm>

#include "framework/archive/archive.h"

namespace qv {
namespace {

constexpr int kOldestVersion = 0;
constexpr int kVersion = 1;
constexpr int kMaxItemText = 255;

// 0 for a separator, -1 for an item that opens a submenu.
int ItemId(HMENU menu, int position) {
  MENUITEMINFO item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
  GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &item);
  // Tested before the id, so that an item with a submenu gives -1 whatever its own id is.
  if (item.hSubMenu) return -1;
  return (item.fType & MFT_SEPARATOR) != 0 ? 0 : static_cast<int>(item.wID);
}

std::string ItemText(HMENU menu, int position) {
  const auto item = static_cast<UINT>(position);
  // With no buffer the call returns the length alone; the extra character is for the terminator.
  const int size = GetMenuString(menu, item, nullptr, 0, MF_BYPOSITION) + 1;
  std::string text(size, '\0');
  text.resize(std::min(GetMenuString(menu, item, text.data(), size, MF_BYPOSITION), kMaxItemText));
  return text;
}

}  // namespace

CQVContextMenu::CQVContextMenu(std::string name)
    : name_(std::move(name)), menu_(CreatePopupMenu()) {}

void CQVContextMenu::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteString(name_);
  // Inverted: 0 says that items follow, 1 that the record ends here.
  archive.WriteInt(storesItems_ ? 0 : 1);
  if (!storesItems_) return;

  // A failed count of -1 becomes 0, and the upper bound fits the word written next.
  const int count = std::clamp(GetMenuItemCount(Handle()), 0, UINT16_MAX);
  archive.WriteWord(static_cast<std::uint16_t>(count));
  for (int position = 0; position < count; ++position) {
    const int id = ItemId(Handle(), position);
    archive.WriteInt(id);
    archive.WriteString(id > 0 ? ItemText(Handle(), position) : "");
  }
}

void CQVContextMenu::Deserialize(ArchiveReader& archive) {
  if (!archive.ReadVersion(kOldestVersion, kVersion)) return;

  menu_.reset(CreatePopupMenu());
  name_ = archive.ReadString();
  storesItems_ = archive.ReadInt() == 0;
  if (!storesItems_) return;

  for (int left = archive.ReadWord(); left > 0; --left) {
    const int id = archive.ReadInt();
    const std::string text = archive.ReadString();
    // Both 0 and -1 become separators; their text is still read, to stay in step with the record.
    if (id > 0) {
      AppendMenu(Handle(), MF_STRING, static_cast<UINT_PTR>(id), text.c_str());
    } else {
      AppendMenu(Handle(), MF_SEPARATOR, 0, nullptr);
    }
  }
}

}  // namespace qv
