#include "report/report_preview.h"

#include "report/report.h"

namespace qv {
namespace {

// A document window of a multi-document frame decides for itself which of its views is active.
bool TakesFocusBack(HWND owner) {
  const HWND parent = owner ? GetParent(owner) : nullptr;
  return parent && (GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0;
}

}  // namespace

bool CQVReportPreview::Open(HWND parent) { return PreviewView::Open(report_, parent); }

void CQVReportPreview::OnPreviewClose() {
  if (TakesFocusBack(report_.Owner())) {
    SetWindowToReactivate(report_.Owner());
  } else if (report_.SavedActiveWindow()) {
    SetWindowToReactivate(report_.SavedActiveWindow());
  }
  PreviewView::OnPreviewClose();
  if (!printingFromPreview_) report_.DestroyHwnd();
}

void CQVReportPreview::OnPreviewPrint() {
  const ScopedValue printing(printingFromPreview_, true);
  PreviewView::OnPreviewPrint();
  report_.DestroyHwnd();
}

}  // namespace qv
