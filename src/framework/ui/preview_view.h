// A window that shows a view's first page as the printer would print it.
#pragma once

#include "framework/ui/printing.h"

namespace qv {

class PreviewView : public Window {
 public:
  // The commands that a host's buttons send.
  static constexpr WORD kCloseCommand = 58112;
  static constexpr WORD kPrintCommand = 58116;

  // Lays the view out and fills `parent` with the preview. False when there is no printer for it.
  // The view must outlive the preview.
  bool Open(PrintView& view, HWND parent);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void OnPreviewClose();
  virtual void OnPreviewPrint();

  // The window that gets the focus when the preview closes.
  void SetWindowToReactivate(HWND window) { toReactivate_ = window; }

 private:
  void Paint(HDC dc);

  PrintView* view_ = nullptr;
  PrintInfo info_;
  HWND toReactivate_ = nullptr;
};

}  // namespace qv
