// Running another program to its end.
#pragma once

#include <string>

#include "framework/platform.h"

namespace qv {

struct ProgramResult {
  DWORD exitCode = 0;
  std::string output;  // standard output and standard error
};

// Throws ComError when the program cannot be started.
ProgramResult RunProgram(std::string commandLine);

}  // namespace qv
