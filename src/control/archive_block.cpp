/*
 * Writes archives into blocks with a length in front and reads them back. Both writers of whole
 * archives share Fill, the piecewise one lays out the same bytes itself, and ArchiveIn is the one
 * place where a length is checked against its block.
 */
#include "control/archive_block.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace qv {
namespace {

using Length = std::uint32_t;

void Fill(std::span<std::byte> contents, ByteView archive) {
  // The size must fit the 32-bit prefix, and `contents` must have room for prefix and archive.
  // Three bytes AB CD EF become 03 00 00 00 AB CD EF on Windows.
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
  // Compared with what remains after the prefix. Bytes beyond the archive are accepted and left
  // out. The result is a view, valid only as long as the contents are.
  if (length > contents.size()) return std::nullopt;
  return ByteView(reinterpret_cast<const std::uint8_t*>(contents.data()), length);
}

GlobalMemory ArchiveToGlobal(ByteView archive) {
  GlobalMemory block = AllocateGlobal(sizeof(Length) + archive.size());
  Fill(LockedMemory(block.Get()).Bytes(), archive);
  return block;
}

GlobalMemory ArchiveToGlobal(std::uint64_t length, const ArchivePieceWriter& write) {
  if (length > UINT32_MAX) throw std::bad_alloc();
  GlobalMemory block = AllocateGlobal(sizeof(Length) + length);
  const LockedMemory locked(block.Get());
  std::span<std::byte> rest = locked.Bytes();
  const auto prefix = static_cast<Length>(length);
  std::memcpy(rest.data(), &prefix, sizeof prefix);
  rest = rest.subspan(sizeof prefix);
  write([&](ByteView piece) {
    // `rest` is the room still left, so a piece that is too large throws before anything is copied
    // past the end.
    if (piece.size() > rest.size()) throw std::logic_error("An archive grew as it was written.");
    std::memcpy(rest.data(), piece.data(), piece.size());
    rest = rest.subspan(piece.size());
  });
  if (!rest.empty()) throw std::logic_error("An archive shrank as it was written.");
  return block;
}

std::optional<Bytes> ArchiveFromGlobal(HGLOBAL block) {
  const LockedMemory locked(block);
  const std::optional<ByteView> archive = ArchiveIn(locked.Bytes());
  if (!archive) return std::nullopt;
  // Copied while the block is still locked, because the view points into its memory.
  return Bytes(archive->begin(), archive->end());
}

}  // namespace qv
