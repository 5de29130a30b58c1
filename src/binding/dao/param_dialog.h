// Asks the user for the parameters of a query.
#pragma once

#include "framework/ui/dialog.h"
#include "model/database_request.h"

namespace qv {

// It edits a copy of the request, so that Cancel changes nothing.
class CQVParamDlg final : public Dialog {
 public:
  explicit CQVParamDlg(const CQVDatabaseRequest& request);

  const CQVDatabaseRequest& Request() const { return request_; }

 private:
  void OnInitDialog() override { FillParamList(); }
  void OnCommand(int id, int notification) override;

  void FillParamList();
  void OnSelChangeParamList();
  void OnApply();
  CQVParamInfo* SelectedParam() const;

  CQVDatabaseRequest request_;
};

}  // namespace qv
