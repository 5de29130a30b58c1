// A database request as a script sees it: one of its own making, or the one of a sheet.
#pragma once

#include <memory>

#include "framework/com/dispatch_object.h"

namespace qv {

class CQVGrid;
struct CQVDatabaseRequest;

class COCXDatabaseRequest final : public DispatchObject {
 public:
  // A new request, which the object owns.
  COCXDatabaseRequest();
  // Borrows the sheet's request. The object follows that sheet wherever it is moved.
  COCXDatabaseRequest(const CQVGrid& grid, int sheet);

  // Null when there was no such sheet, or it has gone: the members then do nothing.
  std::shared_ptr<CQVDatabaseRequest> Request() const { return request_.lock(); }

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  std::shared_ptr<CQVDatabaseRequest> owned_;
  std::weak_ptr<CQVDatabaseRequest> request_;
};

}  // namespace qv
