// A list of valid strings as a script sees it. The list is shared with the controls and the cells
// that use it, and lives as long as any of them.
#pragma once

#include <memory>
#include <utility>

#include "framework/com/dispatch_object.h"

namespace qv {

class CQVValidStrings;

class COCXValidStrings final : public DispatchObject {
 public:
  // A new, empty list that is registered nowhere.
  COCXValidStrings();
  // Without a list the members do nothing and read as empty.
  explicit COCXValidStrings(std::shared_ptr<CQVValidStrings> list) : list_(std::move(list)) {}

  // The list behind what a host handed in; null for null and for any other kind of object.
  static std::shared_ptr<CQVValidStrings> ListOf(IUnknown* object);
  const std::shared_ptr<CQVValidStrings>& List() const { return list_; }

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  std::shared_ptr<CQVValidStrings> list_;
};

}  // namespace qv
