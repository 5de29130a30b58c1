// The options of a test program that are not GoogleTest's.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/platform.h"

namespace qv {

// The number given as --name=number.
inline unsigned NumberOption(const std::string& name, unsigned otherwise) {
  const std::string prefix = " --" + name + "=";
  const char* found = std::strstr(GetCommandLine(), prefix.c_str());
  return found ? std::strtoul(found + prefix.size(), nullptr, 10) : otherwise;
}

}  // namespace qv
