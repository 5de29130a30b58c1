// A new, empty folder for one test, deleted with its files afterwards.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/platform.h"

namespace qv::test {

// The constructor claims a fresh directory under the system's temporary path, Path builds names
// inside it, and the destructor deletes what Files lists before it removes the directory itself.
// Files leaves subfolders out, and RemoveDirectory fails on a folder that still holds something,
// so a test has to close its files and remove its own subfolders first.
class TempFolder {
 public:
  TempFolder() {
    std::array<char, MAX_PATH> root{};
    GetTempPath(MAX_PATH, root.data());
    const std::string stem = root.data() + ("quorvex" + std::to_string(GetCurrentProcessId()));
    int number = 0;
    // CreateDirectory tests and claims a name in one step. If the name ending in -0 is taken, -1
    // is tried next.
    do {
      path_ = stem + '-' + std::to_string(number++) + '\\';
    } while (!CreateDirectory(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
  }
  ~TempFolder() {
    for (const std::string& name : Files()) DeleteFile(Path(name).c_str());
    RemoveDirectory(path_.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with its final backslash, or a file in it.
  std::string Path(const std::string& name = {}) const { return path_ + name; }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    WIN32_FIND_DATA found;
    const HANDLE search = FindFirstFile(Path("*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFile(search, &found));
    FindClose(search);
    return names;
  }

 private:
  std::string path_;
};

}  // namespace qv::test
