/*
 * Copies a control's state from a COM stream into a byte array, and from there into new streams or
 * the archive. Both directions work on copies, so a control that writes to the stream it was given
 * leaves the stored bytes alone.
 */
#include "cells/control_stream.h"

#include "framework/com/com_error.h"

namespace qv {
namespace {

constexpr int kVersion = 0;

}  // namespace

constinit const RuntimeClass CQVStream::kClass = RuntimeClass::Of<CQVStream>("CQVStream", 1);

CQVStream::CQVStream(IStream& stream) {
  ULARGE_INTEGER size{};
  // Seeking to the end yields the size, and the way back is needed before reading.
  ThrowIfFailed(stream.Seek({}, STREAM_SEEK_END, &size));
  ThrowIfFailed(stream.Seek({}, STREAM_SEEK_SET, nullptr));
  bytes_.resize(size.LowPart);
  if (!IsEmpty()) ThrowIfFailed(stream.Read(bytes_.data(), size.LowPart, nullptr));
}

ComPtr<IStream> CQVStream::CreateStream() {
  ComPtr<IStream> stream;
  // TRUE lets the last release of the stream free its memory.
  ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()));
  return stream;
}

ComPtr<IStream> CQVStream::GetStream() const {
  ComPtr<IStream> stream = CreateStream();
  if (IsEmpty()) return stream;
  ThrowIfFailed(stream->Write(bytes_.data(), static_cast<ULONG>(bytes_.size()), nullptr));
  ThrowIfFailed(stream->Seek({}, STREAM_SEEK_SET, nullptr));
  return stream;
}

void CQVStream::Serialize(ArchiveWriter& archive) const {
  archive.WriteWord(kVersion);
  archive.WriteCount32(bytes_.size());
  archive.WriteRaw(bytes_);
}

void CQVStream::Deserialize(ArchiveReader& archive) {
  // Only version 0 is read; for any other the bytes stay as they are.
  if (!archive.ReadVersion(kVersion, kVersion)) return;
  const ByteView bytes = archive.ReadRaw(archive.ReadCount32());
  bytes_.assign(bytes.begin(), bytes.end());
}

}  // namespace qv
