// The report that a script prints a sheet with: three headings on every page, the grid between two
// captions, and a footer with the page number.
#pragma once

#include <optional>
#include <string>

#include "grid/sheet_override.h"
#include "report/report.h"

namespace qv {

struct ReportTexts {
  std::string heading1;
  std::string heading2;
  std::string heading3;
  std::string gridCaptionTop;
  std::string gridCaptionBottom;
  std::string footer;
  std::string pageNoText;
};

class COcxRpt final : public CQVReport {
 public:
  COcxRpt();

  ReportTexts& Texts() { return texts_; }
  // Asks for a printer and prints the sheet, which need not be the one on display. The caller keeps
  // the grid alive. Nothing happens for a grid without a window, or while this report is printing.
  void PrintSheet(CQVGrid& grid, int sheet);

 private:
  bool CreateReportWindow() override;
  void PrintPages() override { Print(); }
  void OnBeginPrinting(HDC dc, PrintInfo& info) override;
  void OnPrint(HDC dc, const PrintInfo& info) override;
  void OnEndPrinting() noexcept override { onSheet_.reset(); }
  void AddHeaderFooterItems(HDC dc) override;
  void AddBodyItems(HDC dc) override;

  ReportTexts texts_;
  // Only during PrintSheet.
  CQVGrid* grid_ = nullptr;
  int sheet_ = 0;
  std::optional<SheetMirrorOverride> onSheet_;
};

}  // namespace qv
