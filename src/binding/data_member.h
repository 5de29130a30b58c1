// Binding as containers do it: they hand the control a standard DataSource object and name one of
// its members, and the sheet that is current at that moment shows the member's records.
#pragma once

#include <memory>
#include <string>

#include "framework/com/com_ptr.h"

namespace qv {

class CQVGrid;

class DataMemberBinding {
 public:
  // The link expires with the grid, which owns this object.
  explicit DataMemberBinding(std::weak_ptr<CQVGrid> grid) : grid_(std::move(grid)) {}

  ComPtr<IUnknown> GetDataSource() const { return source_; }
  // Anything that is no DataSource leaves the sheet unbound.
  void SetDataSource(IUnknown* object);
  std::string GetDataMember() const;
  // In design mode a member without records still gives the sheet its columns.
  void SetDataMember(const std::string& name);

  void RebindDataMember();
  // Makes a source that opens its members on demand do so for its first one.
  void OnRefreshDesignTime() const;

 private:
  // Null when there is no source, or the member is not to be had as that interface.
  // `failure`, when given, receives the source's answer.
  ComPtr<IUnknown> Member(const std::string& name, REFIID iid, HRESULT* failure = nullptr) const;
  void TellMemberFailure(const std::string& name, HRESULT failure) const;
  void LayOutColumns(const std::string& member);

  std::weak_ptr<CQVGrid> grid_;
  ComPtr<IUnknown> source_;  // Its DataSource interface.
};

}  // namespace qv
