#include "control/control_report.h"

#include <cstring>

#include "report/grid_item.h"
#include "report/printer_grid.h"
#include "report/text_item.h"

namespace qv {
namespace {

struct TextStyle {
  int points;
  int weight;
  UINT format;
};

constexpr TextStyle kTitle{15, FW_BOLD, DT_CENTER | DT_VCENTER};
constexpr TextStyle kHeading{12, FW_BOLD, DT_CENTER};
constexpr TextStyle kCaption{10, FW_NORMAL, DT_LEFT | DT_TOP};
constexpr TextStyle kFooter{10, FW_NORMAL, DT_CENTER};
constexpr TextStyle kPageNumber{10, FW_NORMAL, DT_CENTER | DT_BOTTOM};

template <typename Item = CQVTextItem>
std::unique_ptr<Item> FlowingText(const std::string& text, const TextStyle& style) {
  auto item = std::make_unique<Item>();
  item->absolute = false;
  item->format = style.format;
  item->font.lfHeight = style.points;
  item->font.lfWeight = style.weight;
  item->font.lfCharSet = ANSI_CHARSET;
  std::strcpy(item->font.lfFaceName, "Arial");
  item->LoadText(text);
  return item;
}

class COcxRptGridItem final : public CQVQuorvexGridItem {
 public:
  explicit COcxRptGridItem(CQVGrid& source) : source_(source) { absolute = false; }

 private:
  std::unique_ptr<CQVGridRpt> CreateGridRpt(HDC dc) override {
    auto grid = std::make_unique<CQVGridRpt>();
    grid->AttachSourceGrid(dc, source_);
    return grid;
  }

  CQVGrid& source_;
};

}  // namespace

COcxRpt::COcxRpt() {
  Setup() = {.margins = {50, 50, 50, 50},
             .headerHeight = 50,
             .footerHeight = 50,
             .headerGap = 25,
             .footerGap = 25};
}

void COcxRpt::PrintSheet(CQVGrid& grid, int sheet) {
  if (grid_ || !grid.HasSheet(grid.ResolveSheet(sheet))) return;
  const ScopedValue printing(grid_, &grid);
  // Every record is printed, and not only those read so far.
  grid.ReadRecordsThrough(kWholeLine, grid.ResolveSheet(sheet));
  if (!grid.HasSheet(grid.ResolveSheet(sheet))) return;
  sheet_ = grid.ResolveSheet(sheet);
  SetOwner(grid.Hwnd());
  if (CreateReportWindow()) PrintPages();
}

bool COcxRpt::CreateReportWindow() { return Owner() && CreateHiddenWindow(GetParent(Owner())); }

// The grid takes on the printed sheet only while pages are laid out or drawn. Before and between,
// there are dialogs, behind which it repaints.
void COcxRpt::OnBeginPrinting(HDC dc, PrintInfo& info) {
  const SheetMirrorOverride onSheet(*grid_, sheet_);
  CQVReport::OnBeginPrinting(dc, info);
}

void COcxRpt::OnPrint(HDC dc, const PrintInfo& info) {
  if (!onSheet_) onSheet_.emplace(*grid_, sheet_);
  CQVReport::OnPrint(dc, info);
}

void COcxRpt::AddHeaderFooterItems(HDC dc) {
  AddItem(Band::Header, FlowingText(texts_.heading1, kTitle), {}, dc);
  AddItem(Band::Header, FlowingText(texts_.heading2, kHeading), {}, dc);
  AddItem(Band::Header, FlowingText(texts_.heading3, kHeading), {}, dc);
  AddItem(Band::Footer, FlowingText(texts_.footer, kFooter), {}, dc);
  AddItem(Band::Footer, FlowingText<CQVPageNumber>(texts_.pageNoText, kPageNumber), {}, dc);
}

void COcxRpt::AddBodyItems(HDC dc) {
  AddItem(Band::Body, FlowingText(texts_.gridCaptionTop, kCaption), {}, dc);
  AddItem(Band::Body, std::make_unique<COcxRptGridItem>(*grid_), {}, dc);
  AddItem(Band::Body, FlowingText(texts_.gridCaptionBottom, kCaption), {}, dc);
}

}  // namespace qv
