#include "framework/com/com_error.h"

#include <array>

#include "framework/text.h"

namespace qv {

ComError::ComError(HRESULT code, const std::string& description)
    : std::runtime_error(description.empty() ? SystemErrorText(code) : description), code_(code) {}

std::string SystemErrorText(HRESULT code) {
  std::array<char, 512> text{};
  const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text.data(), text.size(), nullptr);
  if (length == 0) return Printf("Error 0x%08lX", static_cast<unsigned long>(code));
  return std::string(TrimRight({text.data(), length}));
}

}  // namespace qv
