/*
 * Reads files in pieces through Windows handles and writes them by way of a temporary file. A
 * caller's path must first pass IsOpenablePath, which judges the text alone. Reading opens the
 * file, takes its size once and loops until the given span is full. Writing creates a Replacement,
 * feeds it the pieces and commits it last, so the target changes only in the final rename.
 * Failures of the system calls surface as FileException with a Windows error code.
 */
#include "framework/archive/file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "framework/handle.h"
#include "framework/platform.h"
#include "framework/text.h"

namespace qv {
namespace {

// ReadFile and WriteFile count in a DWORD, so long spans go in chunks of 16 MB: 40 MB takes at
// least three calls, of 16, 16 and 8.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 24;
constexpr int kMaxTemporaryNames = 1000;
// The longest URL that the system's URL code is meant to take.
constexpr std::size_t kMaxUrlLength = 2083;

// A scheme of more than one letter: "C:" is a drive.
std::string_view SchemeOf(std::string_view path) {
  const std::size_t colon = path.find(':');
  return colon != std::string_view::npos && colon > 1 ? path.substr(0, colon) : std::string_view();
}

// CON, NUL, COM1, LPT2.txt and the like open a device in any folder.
bool NamesDevice(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "LPT2.txt" leaves "LPT2", and "con .log" leaves "con ", whose space goes next.
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  constexpr std::array kDevices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  if (std::ranges::any_of(kDevices,
                          [&](const char* device) { return EqualsNoCase(name, device); })) {
    return true;
  }
  // The length test comes first because it makes name[3] valid. COM1 matches, COM10 does not.
  return name.size() == 4 && (StartsWithNoCase(name, "COM") || StartsWithNoCase(name, "LPT")) &&
         IsDigit(name[3]);
}

// The default argument is evaluated at the call, before building the message can disturb the
// thread's last error.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path,
                                 DWORD error = GetLastError()) {
  throw FileException(what + path, error);
}

KernelHandle Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
  return AdoptFileHandle(CreateFile(path.c_str(), access, sharing, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

DWORD TransferSize(std::size_t remaining) {
  return static_cast<DWORD>(std::min(remaining, kMaxTransfer));
}

// A new file beside a target, which is deleted again unless it replaces the target.
class Replacement {
 public:
  explicit Replacement(const std::string& target) : target_(target) {
    for (int number = 0; !file_; ++number) {
      path_ = target + ".~" + std::to_string(number);
      file_ = Open(path_, GENERIC_WRITE, 0, CREATE_NEW);
      // CREATE_NEW refuses a name that exists, so no other file is overwritten; the loop moves on
      // from "a.txt.~0" to "a.txt.~1" and gives up after ".~1000". Any other error ends it at
      // once.
      if (!file_ && (GetLastError() != ERROR_FILE_EXISTS || number == kMaxTemporaryNames)) {
        ThrowFileError("Cannot create ", target);
      }
    }
  }
  ~Replacement() {
    // The handle shares nothing, so the file cannot be deleted until it is closed.
    file_.Reset();
    if (!committed_) DeleteFile(path_.c_str());
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(file_.Get(), bytes.data(), TransferSize(bytes.size()), &written, nullptr)) {
        ThrowFileError("Cannot write ", target_);
      }
      // A call may take fewer bytes than offered; only those written are skipped.
      bytes = bytes.subspan(written);
    }
  }

  // The order matters: the data is flushed before it replaces the old contents, and the unshared
  // handle is closed because it would block the rename. The flag is set last, so that after a
  // failed step the destructor still deletes the temporary file.
  void Commit() {
    if (!FlushFileBuffers(file_.Get())) ThrowFileError("Cannot write ", target_);
    file_.Reset();
    if (!MoveFileEx(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      ThrowFileError("Cannot replace ", target_);
    }
    committed_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  KernelHandle file_;
  bool committed_ = false;
};

}  // namespace

bool IsOpenablePath(const std::string& path) {
  // The system would take the path to end there.
  if (path.find('\0') != std::string::npos) return false;
  for (const char* deviceSpace : {"\\\\.\\", "\\\\?\\", "//./", "//?/", "\\??\\"}) {
    if (StartsWithNoCase(path, deviceSpace)) return false;
  }
  const std::string_view scheme = SchemeOf(path);
  // MAX_PATH counts the terminating NUL, so 259 characters is the longest path that passes.
  if (scheme.empty()) return path.size() < MAX_PATH && !NamesDevice(path);
  return path.size() <= kMaxUrlLength && !(EqualsNoCase(scheme, "file") && NamesDevice(path));
}

FileReader::FileReader(const std::string& path) : path_(path) {
  if (!IsOpenablePath(path)) ThrowFileError("Cannot open ", path, ERROR_BAD_PATHNAME);
  file_ = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!file_ || !GetFileSizeEx(file_.Get(), &size)) ThrowFileError("Cannot open ", path);
  // Read in pieces, a file is limited only by what this build can count.
  const auto bytes = static_cast<std::uint64_t>(size.QuadPart);
  size_ = static_cast<std::size_t>(bytes);
  // Where size_t has 32 bits, a 5 GB file would be cut to 1 GB; the comparison catches that.
  if (size_ != bytes) ThrowFileError("Cannot read ", path, ERROR_FILE_TOO_LARGE);
}

void FileReader::Read(std::span<std::uint8_t> into) {
  while (!into.empty()) {
    DWORD read = 0;
    if (!ReadFile(file_.Get(), into.data(), TransferSize(into.size()), &read, nullptr)) {
      ThrowFileError("Cannot read ", path_);
    }
    // At the end of the file ReadFile succeeds with zero bytes, and the loop would never finish.
    // This happens when the file has shrunk since its size was taken.
    if (read == 0) ThrowFileError("Cannot read ", path_, ERROR_HANDLE_EOF);
    into = into.subspan(read);
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  FileReader file(path);
  if (file.Size() > INT32_MAX) ThrowFileError("Cannot read ", path, ERROR_FILE_TOO_LARGE);
  std::vector<std::uint8_t> bytes(file.Size());
  file.Read(bytes);
  return bytes;
}

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteFileStreamed(path, [&](const auto& writePiece) { writePiece(bytes); });
}

void WriteFileStreamed(
    const std::string& path,
    const std::function<void(const std::function<void(std::span<const std::uint8_t>)>&)>& write) {
  if (!IsOpenablePath(path)) throw FileException("Cannot create " + path, ERROR_BAD_PATHNAME);
  Replacement replacement(path);
  write([&](std::span<const std::uint8_t> piece) { replacement.Write(piece); });
  // Reached only if `write` returns. If it throws, the destructor of `replacement` removes the
  // temporary file.
  replacement.Commit();
}

}  // namespace qv
