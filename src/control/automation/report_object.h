// The automation object for printing a sheet: the texts around the grid, and PrintReport.
#pragma once

#include <utility>

#include "control/automation/sheet_object.h"
#include "control/control_report.h"

namespace qv {

class COcxReport final : public DispatchObject {
 public:
  explicit COcxReport(ComPtr<CQVSheet> sheet) : sheet_(std::move(sheet)) {}

  ReportTexts& Texts() { return report_.Texts(); }
  void PrintReport();

  BoundMembers Members() override;
  IID DispatchInterfaceId() const override;

 private:
  ComPtr<CQVSheet> sheet_;
  COcxRpt report_;
};

}  // namespace qv
