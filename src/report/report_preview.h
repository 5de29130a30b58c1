// The preview of a report. The report's window goes with it.
#pragma once

#include "framework/ui/preview_view.h"

namespace qv {

class CQVReport;

class CQVReportPreview : public PreviewView {
 public:
  explicit CQVReportPreview(CQVReport& report) : report_(report) {}

  bool Open(HWND parent);

 protected:
  void OnPreviewClose() override;
  void OnPreviewPrint() override;

 private:
  CQVReport& report_;
  bool printingFromPreview_ = false;
};

}  // namespace qv
