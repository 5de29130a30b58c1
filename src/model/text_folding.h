// The form in which sorting and searching compare texts without regard to case.
#pragma once

#include <string>

#include "framework/text.h"

namespace qv {

inline void FoldForComparing(std::string& text) {
  // Asking the system is slow, and needed only outside ASCII, where a byte that looks like a letter
  // may also be the second half of a character.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      text = ToLower(text);
      return;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace qv
