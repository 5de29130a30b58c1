// Whole files, read into memory and written so that a failure never damages the old contents.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/archive/archive_error.h"

namespace qv {

// Whether a path or URL may be handed to the system to be opened: false for a device, which can
// block whoever reads it, for a path longer than the system takes, and for one with a NUL in it.
bool IsOpenablePath(const std::string& path);

// Reads a file that others may hold open. Throws FileException, also for a path that is not
// openable.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Writes a new file beside `path` and renames it over the old one. Throws FileException, also for
// a path that is not openable, and then leaves the old file as it was and nothing else behind.
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// The same for contents that `write` hands, piece by piece, to the function that it is given.
void WriteFileStreamed(
    const std::string& path,
    const std::function<void(const std::function<void(std::span<const std::uint8_t>)>&)>& write);

}  // namespace qv
