/*
 * Carries a print job from the choice of a printer to the last page. Print lets the view fill a
 * PrintInfo, asks for a file name if the output goes to one, and makes sure there is a printer
 * context. RunJob then brackets the document between OnBeginPrinting and OnEndPrinting, while
 * PrintPageRange sends the pages. The PrintInfo is shared by all these steps and owns the
 * printer's settings and context.
 */
#include "framework/ui/printing.h"

#include <commdlg.h>

#include <algorithm>
#include <array>

#include "framework/ui/message_box.h"

namespace qv {
namespace {

constexpr std::size_t kLongestDocumentName = 31;

// The dialog borrows the job's settings, and may give back other blocks in their place.
bool RunPrintDialog(PRINTDLG& dialog, PrintInfo& info) {
  dialog.lStructSize = sizeof dialog;
  dialog.hDevMode = info.deviceMode.Detach();
  dialog.hDevNames = info.deviceNames.Detach();
  const bool confirmed = PrintDlg(&dialog) != FALSE;
  // Both blocks are taken back before the result is looked at, so a cancelled dialog leaves them
  // owned by the job as well.
  info.deviceMode.Reset(dialog.hDevMode);
  info.deviceNames.Reset(dialog.hDevNames);
  return confirmed;
}

}  // namespace

bool PrintInfo::TakeDefaultPrinter() {
  // PD_RETURNDEFAULT requires both handles to be null, or PrintDlg fails.
  deviceMode.Reset();
  deviceNames.Reset();
  PRINTDLG dialog{};
  dialog.Flags = PD_RETURNDEFAULT | PD_NOWARNING;
  return RunPrintDialog(dialog, *this) && deviceNames;
}

bool PrintInfo::OpenPrinter() {
  // A confirmed print dialog has already delivered a context through PD_RETURNDC, and that one is
  // kept.
  if (printer) return true;
  const LockedMemory names(deviceNames.Get());
  const LockedMemory mode(deviceMode.Get());
  const DEVNAMES* offsets = names.As<DEVNAMES>();
  if (!offsets) return false;
  // A driver's settings can be shorter than the structure that the headers declare.
  const auto* settings = reinterpret_cast<const DEVMODE*>(mode.Bytes().data());
  // The offsets in DEVNAMES count characters from the start of the block, so the names are found
  // by adding them to a char pointer.
  const char* text = names.As<char>();
  printer.Reset(
      CreateDC(text + offsets->wDriverOffset, text + offsets->wDeviceOffset, nullptr, settings));
  return static_cast<bool>(printer);
}

PrintChoice PrintView::ShowPrintDialog(PrintInfo& info) {
  PRINTDLG dialog{};
  dialog.hwndOwner = ModalOwner(Hwnd());
  dialog.Flags = PD_RETURNDC | PD_USEDEVMODECOPIES | PD_NOSELECTION;
  dialog.nMinPage = dialog.nFromPage = 1;
  dialog.nMaxPage = dialog.nToPage = PrintInfo::kAllPages;
  if (!RunPrintDialog(dialog, info)) {
    // PrintDlg returns FALSE for a cancel and for an error alike; an extended error of zero means
    // that the user cancelled.
    return CommDlgExtendedError() == 0 ? PrintChoice::Cancelled : PrintChoice::Failed;
  }
  info.printer.Reset(dialog.hDC);
  info.printToFile = (dialog.Flags & PD_PRINTTOFILE) != 0;
  // The page fields count when the user chose a range. Otherwise the job runs from 1 to kAllPages.
  const bool ranged = (dialog.Flags & PD_PAGENUMS) != 0;
  info.fromPage = ranged ? dialog.nFromPage : 1;
  info.toPage = ranged ? dialog.nToPage : PrintInfo::kAllPages;
  return PrintChoice::Confirmed;
}

std::optional<std::string> PrintView::AskForOutputFile() {
  // The buffer goes both ways: it suggests a name to the dialog and receives the chosen path.
  std::array<char, MAX_PATH> path{"Output.prn"};
  OPENFILENAME dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalOwner(Hwnd());
  dialog.lpstrTitle = "Print to File";
  // The list of filters ends with two zeros: the one written here and the literal's own.
  dialog.lpstrFilter = "Printer files (*.prn)\0*.prn\0All files (*.*)\0*.*\0";
  dialog.lpstrDefExt = "prn";
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = path.size();
  // The current folder is the host's.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileName(&dialog)) return std::nullopt;
  return path.data();
}

bool PrintView::Print() {
  PrintInfo info;
  if (!OnPreparePrinting(info)) return false;
  std::optional<std::string> outputFile;
  if (info.printToFile) {
    outputFile = AskForOutputFile();
    // Cancelling the file dialog ends the job silently, before the view has begun its layout.
    if (!outputFile) return false;
  }
  const JobResult result = info.OpenPrinter() ? RunJob(info, outputFile) : JobResult::NotStarted;
  if (result == JobResult::NotStarted) ShowMessage(Hwnd(), "The print job could not be started.");
  return result == JobResult::Printed;
}

PrintView::JobResult PrintView::RunJob(PrintInfo& info,
                                       const std::optional<std::string>& outputFile) {
  const HDC dc = info.printer.Get();
  // Guards run in reverse order, so a failed document is aborted before the view hears
  // OnEndPrinting. Both also run when OnPrint throws.
  const ScopeExit end([this] { OnEndPrinting(); });
  OnBeginPrinting(dc, info);

  // The DOCINFO below points into this string, which therefore has to stay alive through StartDoc.
  const std::string name = DocumentTitle().substr(0, kLongestDocumentName);
  const DOCINFO document{sizeof document, name.c_str(), outputFile ? outputFile->c_str() : nullptr,
                         nullptr, 0};
  if (StartDoc(dc, &document) <= 0) return JobResult::NotStarted;
  ScopeExit abort([dc] { AbortDoc(dc); });
  if (!PrintPageRange(dc, info)) return JobResult::Aborted;
  // Once every page is through, EndDoc finishes the document, and AbortDoc must not follow it.
  abort.Dismiss();
  return EndDoc(dc) > 0 ? JobResult::Printed : JobResult::Aborted;
}

bool PrintView::PrintPageRange(HDC dc, PrintInfo& info) {
  // An empty document counts as success. The test also protects std::clamp, whose lower bound may
  // not exceed its upper one.
  if (info.pageCount < 1) return true;
  const int first = std::clamp(info.fromPage, 1, info.pageCount);
  const int last = info.toPage == PrintInfo::kAllPages ? info.pageCount
                                                       : std::clamp(info.toPage, 1, info.pageCount);
  // A range can run backwards: from 5 to 2 prints 5, 4, 3, 2 and stops when currentPage reaches 1.
  // With 10 pages, a range from 8 to 50 is cut to 8 to 10.
  const int step = first <= last ? 1 : -1;
  for (info.currentPage = first; info.currentPage != last + step; info.currentPage += step) {
    if (StartPage(dc) <= 0) return false;
    OnPrint(dc, info);
    if (EndPage(dc) <= 0) return false;
  }
  return true;
}

}  // namespace qv
