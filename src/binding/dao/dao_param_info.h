// A query parameter whose value has the type that the query gives it.
#pragma once

#include <memory>
#include <string>

#include "framework/com/variant.h"
#include "model/database_request.h"

namespace qv {

class CQVDAOParamInfo final : public CQVParamInfo {
 public:
  static const RuntimeClass kClass;

  CQVDAOParamInfo() = default;
  CQVDAOParamInfo(std::string name, std::int16_t type, Variant value = {});

  const Variant& Value() const { return value_; }

  std::unique_ptr<CQVParamInfo> Clone() const override;
  void Assign(const CQVParamInfo& other) override;
  std::string GetValueText() const override;
  // A text that is no value of the type is kept as a string, and ComError is thrown.
  void SetValueText(const std::string& text) override;

  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override;
  void Deserialize(ArchiveReader& archive) override;

 private:
  Variant value_;
};

}  // namespace qv
