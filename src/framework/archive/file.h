// Files, read whole or in pieces, and written so that a failure never damages the old contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/archive/archive_error.h"
#include "framework/handle.h"

namespace qv {

// Whether a path or URL may be handed to the system to be opened: false for a device, which can
// block whoever reads it, for a path longer than the system takes, and for one with a NUL in it.
bool IsOpenablePath(const std::string& path);

// A file that others may hold open, read from its start in pieces. Throws FileException, also for
// a path that is not openable.
class FileReader {
 public:
  explicit FileReader(const std::string& path);

  std::size_t Size() const { return size_; }
  // Fills `into` with the next bytes of the file; throws where the file ends first.
  void Read(std::span<std::uint8_t> into);

 private:
  std::string path_;
  KernelHandle file_;
  std::size_t size_ = 0;
};

// Reads a whole file, as FileReader does, up to 2 GB.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Writes a new file beside `path` and renames it over the old one. Throws FileException, also for
// a path that is not openable, and then leaves the old file as it was and nothing else behind.
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// The same for contents that `write` hands, piece by piece, to the function that it is given.
void WriteFileStreamed(
    const std::string& path,
    const std::function<void(const std::function<void(std::span<const std::uint8_t>)>&)>& write);

}  // namespace qv
