// What reading or writing an archive or a file throws.
#pragma once

#include <stdexcept>
#include <string>

namespace qv {

// The bytes are not a well-formed archive of the expected kind.
class ArchiveException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written.
class FileException : public std::runtime_error {
 public:
  FileException(const std::string& what, unsigned long systemError)
      : std::runtime_error(what), systemError_(systemError) {}

  // The Windows error code, such as ERROR_FILE_NOT_FOUND, that tells the user why.
  unsigned long SystemError() const { return systemError_; }

 private:
  unsigned long systemError_;
};

}  // namespace qv
