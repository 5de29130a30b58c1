// Fetches the contents of a file or URL that a control's property names, without blocking the
// container. The container's bind host, if it has one, resolves the path.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "framework/com/com_ptr.h"
#include "framework/scope.h"

namespace qv {

class DataPathLoader : Immovable {
 public:
  using OnLoaded = std::function<void(std::span<const std::uint8_t> contents)>;

  DataPathLoader();
  ~DataPathLoader();

  // Takes the place of a transfer that is under way. `onLoaded` runs on this thread once
  // everything has arrived, which can be before Open returns. It does not run after a failure.
  void Open(IUnknown* site, const std::string& path, OnLoaded onLoaded);
  void Cancel();

 private:
  class Transfer;

  ComPtr<Transfer> transfer_;
};

}  // namespace qv
