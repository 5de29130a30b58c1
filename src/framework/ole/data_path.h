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
  using OnFailed = std::function<void(HRESULT why)>;

  DataPathLoader();
  ~DataPathLoader();

  // Takes the place of a transfer that is under way. `onLoaded` runs on this thread once
  // everything has arrived, which can be before Open returns. After a failure `onFailed` runs in
  // its place; after Cancel neither does.
  void Open(IUnknown* site, const std::string& path, OnLoaded onLoaded, OnFailed onFailed = {});
  void Cancel();

 private:
  class Transfer;

  ComPtr<Transfer> transfer_;
};

}  // namespace qv
