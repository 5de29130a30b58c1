// A real PostScript printer for tests, and its pages read back with Ghostscript and Poppler.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/gdi.h"
#include "support/ui.h"

namespace qv {

// A word where it lies on the page, in points from the top left corner.
struct PrintedWord {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct PrintedPage {
  // Its lines, joined by "|"; the words of a line are separated by single blanks.
  std::string text;
  // RGB triples at 48 dots per inch.
  std::string pixels;
  std::vector<PrintedWord> words;
  int width = 0;  // In pixels.

  std::vector<std::string> Words() const;
  int Count(COLORREF color) const;
  // The pixels within `points`, measured as the words are, that `matches` takes.
  int Count(const RECT& points, bool (*matches)(COLORREF)) const;
};

// While it lives, the default and only printer: Letter paper at 300 dots per inch.
class TestPrinter : Immovable {
 public:
  TestPrinter();
  ~TestPrinter();

  static OwnedDc OpenDc();
  // The file that stands for the printer's paper tray.
  static std::string OutputFile();
  static bool HasOutput();
  // Empties the tray. With a name, the pages are also kept as pictures/<name>-<page>.png.
  static std::vector<PrintedPage> TakePages(const std::string& name = {});
};

// Leaves the system without a printer.
void RemoveTestPrinter();

// Presses OK in each dialog.
class ConfirmDialogs : public DialogDriver {
 public:
  ConfirmDialogs() : DialogDriver([](HWND dialog) { PressButton(dialog, IDOK); }) {}
};

}  // namespace qv
