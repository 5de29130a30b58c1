/*
 * Shows a print view's first page on screen by replaying what the view draws for the printer. Open
 * prepares the job and opens the printer, lets the view lay itself out, and creates the child
 * window last. Each paint records the page into a metafile against the printer and plays it scaled
 * into a white sheet. A non-null view_ marks a running preview, and closing clears it before
 * anything else.
 */
#include "framework/ui/preview_view.h"

#include <utility>

namespace qv {
namespace {

constexpr int kMargin = 8;

struct EnhancedMetafileCloser {
  void operator()(HENHMETAFILE metafile) const { DeleteEnhMetaFile(metafile); }
};
using EnhancedMetafile = UniqueHandle<HENHMETAFILE, EnhancedMetafileCloser>;

// A recording measures text as the printer does, so lines break where they will on paper.
EnhancedMetafile RecordPage(PrintView& view, const PrintInfo& info) {
  constexpr int kHundredths = 100;
  const HDC printer = info.printer.Get();
  // The frame is given in hundredths of a millimetre while HORZSIZE and VERTSIZE are whole
  // millimetres, so paper 210 mm wide becomes 21000.
  const RECT frame{0, 0, GetDeviceCaps(printer, HORZSIZE) * kHundredths,
                   GetDeviceCaps(printer, VERTSIZE) * kHundredths};
  const HDC dc = CreateEnhMetaFile(printer, nullptr, &frame, nullptr);
  EnhancedMetafile page;
  if (dc) {
    // Closing on scope exit also covers an exception from OnPrint: the recording is still turned
    // into a handle, which page then owns and releases.
    const ScopeExit close([&] { page.Reset(CloseEnhMetaFile(dc)); });
    view.OnPrint(dc, info);
  }
  return page;
}

// The largest rectangle of that shape in the middle of `room`.
RECT FitInto(const RECT& room, SIZE shape) {
  // A 210 by 297 sheet in a room of 600 by 400 gets the width min(600, 283) = 283 and from it the
  // height 400. In a room of 200 by 400 the width is the limit, and the height becomes 283.
  const int width = std::min(Width(room), MulDiv(Height(room), shape.cx, shape.cy));
  const int height = MulDiv(width, shape.cy, shape.cx);
  return RectAt({Center(room).x - (width / 2), Center(room).y - (height / 2)}, {width, height});
}

}  // namespace

bool PreviewView::Open(PrintView& view, HWND parent) {
  if (view_) return false;
  info_ = {};
  info_.preview = true;
  if (!view.OnPreparePrinting(info_) || !info_.OpenPrinter()) return false;
  // From here on a failure or an exception must still give the view its OnEndPrinting; success
  // dismisses this and leaves the call to OnPreviewClose.
  ScopeExit end([&view] { view.OnEndPrinting(); });
  view.OnBeginPrinting(info_.printer.Get(), info_);
  if (!CreateHwnd({.style = WS_CHILD | WS_VISIBLE, .rect = ClientRect(parent), .parent = parent})) {
    return false;
  }
  end.Dismiss();
  // Set after the window exists, so messages sent during creation get default handling in
  // WindowProc.
  view_ = &view;
  toReactivate_ = SetFocus(Hwnd());
  return true;
}

LRESULT PreviewView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!view_) return DefaultProc(message, wParam, lParam);
  // Other messages carry something else in wParam, so they count as command 0 and cannot match a
  // button.
  const WORD command = message == WM_COMMAND ? LOWORD(wParam) : 0;
  if (message == WM_PAINT) {
    Paint(PaintDc(Hwnd()).Get());
  } else if (message == WM_CLOSE || command == kCloseCommand) {
    OnPreviewClose();
  } else if (command == kPrintCommand) {
    OnPreviewPrint();
  } else {
    return DefaultProc(message, wParam, lParam);
  }
  return 0;
}

void PreviewView::OnPreviewClose() {
  // Clearing view_ first means that messages sent while the window is destroyed find no preview to
  // paint or to close again.
  std::exchange(view_, nullptr)->OnEndPrinting();
  info_ = {};
  DestroyHwnd();
  if (IsWindow(toReactivate_)) SetFocus(toReactivate_);
}

void PreviewView::OnPreviewPrint() {
  // The reference is taken before closing, which nulls view_. Closing first ends the preview's
  // layout before Print begins a new one on the same view.
  PrintView& view = *view_;
  OnPreviewClose();
  view.Print();
}

void PreviewView::Paint(HDC dc) {
  const RECT client = ClientRect(Hwnd());
  FillSolid(dc, client, GetSysColor(COLOR_APPWORKSPACE));
  if (info_.pageCount < 1) return;
  const HDC printer = info_.printer.Get();
  // Just the ratio of the two millimetre sizes matters here, not their unit.
  const RECT paper = FitInto(Inflate(client, -kMargin, -kMargin),
                             {GetDeviceCaps(printer, HORZSIZE), GetDeviceCaps(printer, VERTSIZE)});
  FillSolid(dc, paper, RGB(255, 255, 255));
  PlayEnhMetaFile(dc, RecordPage(*view_, info_).Get(), &paper);
}

}  // namespace qv
