/*
 * Converts between code page strings and BSTRs, copying pure ASCII directly and sending other text
 * through Widen.
 */
#include "framework/com/bstr.h"

#include <algorithm>
#include <new>

#include "framework/text.h"

namespace qv {
namespace {

template <typename Text>
Bstr CopyToBstr(const Text& text) {
  Bstr result(SysAllocStringLen(nullptr, static_cast<UINT>(text.size())));
  if (!result) throw std::bad_alloc();
  std::copy(text.begin(), text.end(), result.Get());
  return result;
}

}  // namespace

Bstr ToBstr(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; });
  return ascii ? CopyToBstr(text) : CopyToBstr(Widen(text));
}

// The stored length counts embedded NULs and is 0 for a null BSTR.
std::string FromBstr(BSTR text) { return Narrow({text, SysStringLen(text)}); }

}  // namespace qv
