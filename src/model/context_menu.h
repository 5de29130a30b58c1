// A named popup menu that the grid shows for a sheet or a cell.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "framework/platform.h"

namespace qv {

class ArchiveReader;
class ArchiveWriter;

class CQVContextMenu {
 public:
  // Starts with an empty popup menu.
  explicit CQVContextMenu(std::string name = {});

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The menu, to append items to and to track. It stays this object's.
  HMENU Handle() const { return menu_.get(); }

  void Serialize(ArchiveWriter& archive) const;
  // Replaces the menu, and so its handle. Submenus come back as separators.
  void Deserialize(ArchiveReader& archive);

 private:
  struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
  };

  std::string name_;
  std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter> menu_;
  // Whether an archive holds the items as well as the name: a menu read without them is written
  // back without them.
  bool storesItems_ = true;
};

}  // namespace qv
