// Automation strings, and their conversion from and to the system code page.
#pragma once

#include <string>
#include <string_view>

#include "framework/handle.h"

namespace qv {

struct BstrCloser {
  void operator()(BSTR text) const { SysFreeString(text); }
};
using Bstr = UniqueHandle<BSTR, BstrCloser>;

// Throws std::bad_alloc.
Bstr ToBstr(std::string_view text);
// A null string is empty.
std::string FromBstr(BSTR text);

}  // namespace qv
