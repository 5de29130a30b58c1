// What reading or writing an archive or a file throws.
#pragma once

#include <stdexcept>

namespace qv {

// The bytes are not a well-formed archive of the expected kind.
class ArchiveException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written.
class FileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qv
