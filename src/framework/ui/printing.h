// Print jobs: the printer dialogs, and the loop that sends the pages of a view to a printer.
#pragma once

#include <optional>
#include <string>

#include "framework/global_memory.h"
#include "framework/ui/gdi.h"
#include "framework/ui/window.h"

namespace qv {

// One job: its printer, and which of its pages are wanted. Pages count from 1.
struct PrintInfo {
  // The highest number that the print dialog knows. As the end of a range it means every page.
  static constexpr int kAllPages = 0xFFFF;

  bool preview = false;
  GlobalMemory deviceMode;   // A DEVMODE.
  GlobalMemory deviceNames;  // A DEVNAMES.
  OwnedDc printer;
  bool printToFile = false;

  int pageCount = kAllPages;  // Until the view has counted them.
  int fromPage = 1;
  int toPage = kAllPages;
  int currentPage = 1;

  // Takes the settings of the default printer. False when there is none.
  bool TakeDefaultPrinter();
  // Makes the context for the settings, unless there is one.
  bool OpenPrinter();
};

// What became of showing the print dialog.
enum class PrintChoice {
  Confirmed,  // The job has the chosen printer, its context and the page range.
  Cancelled,
  Failed,
};

// A window whose contents can be printed and previewed.
class PrintView : public Window {
 public:
  // Runs a whole job, dialogs included. True when every page went to the printer.
  bool Print();

  // Chooses the printer. False ends the job before it begins.
  virtual bool OnPreparePrinting(PrintInfo& info) = 0;
  // Lays out and counts the pages. OnEndPrinting follows, whatever happens.
  virtual void OnBeginPrinting(HDC dc, PrintInfo& info) = 0;
  virtual void OnPrint(HDC dc, const PrintInfo& info) = 0;
  virtual void OnEndPrinting() noexcept {}

 protected:
  virtual PrintChoice ShowPrintDialog(PrintInfo& info);
  // Nothing when the user cancels.
  virtual std::optional<std::string> AskForOutputFile();
  // What the job is called in the printer's queue.
  virtual std::string DocumentTitle() const { return WindowText(ModalOwner(Hwnd())); }

 private:
  enum class JobResult { Printed, NotStarted, Aborted };

  JobResult RunJob(PrintInfo& info, const std::optional<std::string>& outputFile);
  bool PrintPageRange(HDC dc, PrintInfo& info);
};

}  // namespace qv
