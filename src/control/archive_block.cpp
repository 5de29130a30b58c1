#include "control/archive_block.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {
namespace {

using Length = std::uint32_t;

void Fill(std::span<std::byte> contents, ByteView archive) {
  if (archive.size() > UINT32_MAX) throw std::bad_alloc();
  const auto length = static_cast<Length>(archive.size());
  std::memcpy(contents.data(), &length, sizeof length);
  std::ranges::copy(std::as_bytes(archive), contents.subspan(sizeof length).begin());
}

}  // namespace

std::vector<std::byte> WithLength(ByteView archive) {
  std::vector<std::byte> contents(sizeof(Length) + archive.size());
  Fill(contents, archive);
  return contents;
}

std::optional<ByteView> ArchiveIn(std::span<const std::byte> contents) {
  Length length = 0;
  if (contents.size() < sizeof length) return std::nullopt;
  std::memcpy(&length, contents.data(), sizeof length);
  contents = contents.subspan(sizeof length);
  if (length > contents.size()) return std::nullopt;
  return ByteView(reinterpret_cast<const std::uint8_t*>(contents.data()), length);
}

GlobalMemory ArchiveToGlobal(ByteView archive) {
  GlobalMemory block = AllocateGlobal(sizeof(Length) + archive.size());
  Fill(LockedMemory(block.Get()).Bytes(), archive);
  return block;
}

std::optional<Bytes> ArchiveFromGlobal(HGLOBAL block) {
  const LockedMemory locked(block);
  const std::optional<ByteView> archive = ArchiveIn(locked.Bytes());
  if (!archive) return std::nullopt;
  return Bytes(archive->begin(), archive->end());
}

}  // namespace qv
