// The saved state of an embedded control, which is kept as its cell's attached object. Copied cells
// share one, so it is replaced and never changed.
#pragma once

#include "framework/archive/archive.h"
#include "framework/com/com_ptr.h"

namespace qv {

class CQVStream final : public ArchiveObject {
 public:
  static const RuntimeClass kClass;

  CQVStream() = default;
  // Takes all that the stream holds. Throws ComError.
  explicit CQVStream(IStream& stream);

  // An empty stream in memory. Throws ComError.
  static ComPtr<IStream> CreateStream();
  // A copy of the state, positioned at its start.
  ComPtr<IStream> GetStream() const;
  bool IsEmpty() const { return bytes_.empty(); }

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override;
  void Deserialize(ArchiveReader& archive) override;

 private:
  Bytes bytes_;
};

}  // namespace qv
