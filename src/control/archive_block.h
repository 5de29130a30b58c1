// An archive as it crosses to other code: a block of global memory that holds the archive's
// 32-bit length and then its bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/archive/archive.h"
#include "framework/global_memory.h"

namespace qv {

// The length and the bytes, as they lie in a block.
std::vector<std::byte> WithLength(ByteView archive);
// The archive within such contents; nothing when they are shorter than the length says.
std::optional<ByteView> ArchiveIn(std::span<const std::byte> contents);

GlobalMemory ArchiveToGlobal(ByteView archive);
// The same block for an archive of `length` bytes that `write` hands to its sink in pieces, which
// go straight into the block, so that the archive is held only once.
using ArchivePieceWriter = std::function<void(const std::function<void(ByteView)>&)>;
GlobalMemory ArchiveToGlobal(std::uint64_t length, const ArchivePieceWriter& write);
// A copy of the archive; nothing for a handle that is not such a block.
std::optional<Bytes> ArchiveFromGlobal(HGLOBAL block);

}  // namespace qv
