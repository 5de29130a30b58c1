// Setting the printer grid up, reading through its source, and drawing a page.
#include "report/printer_grid.h"

#include <cstring>
#include <utility>

#include "framework/com/variant.h"
#include "grid/cell_drawing.h"
#include "grid/cell_painter.h"

namespace qv {
namespace {

constexpr int kDefaultPoints = 10;

}  // namespace

CQVGridRpt::CQVGridRpt() {
  std::strcpy(settings_.font.lfFaceName, "System");
  settings_.fontSize = kDefaultPoints;
  settings_.font.lfHeight = -metrics_.PointsToPixels(kDefaultPoints);
  SaveGridSettings(&Template());
}

void CQVGridRpt::InitCellTypes() {
  settings_.fixed = {};
  settings_.firstScrollable = {};
  settings_.scrollPos = {};
}

void CQVGridRpt::AttachSourceGrid(HDC dc, CQVGrid& source) {
  CopyFromGrid(source);
  ScaleToDevice(dc);
  // In this grid's copy only: the sheet's record is shared with the source.
  settings_.showAddRow = false;
  BeginPrinting(dc);
  source_ = &source;
}

void CQVGridRpt::CopyFromGrid(const CQVGrid& source) {
  RestoreScreenScale();
  CopyGridState(source);
  lockedLines_.reset();
  repeatsFixed_ = {true, true};
  dockedApart_ = {false, false};
  pages_.clear();
  // A sheet that is not on screen gets the default sizes that showing it would give it.
  if (!source.IsReady()) CreateGdiObjects(settings_.font);
}

void CQVGridRpt::ScaleToDevice(HDC dc) {
  CQVGrid::ScaleToDevice(dc);
  // Cells scale their margins by the device's resolution over the grid's.
  metrics_ = DeviceMetrics::OfScreen();
}

void CQVGridRpt::BeginPrinting(HDC dc) {
  LOGFONT font = settings_.font;
  const int points = settings_.fontSize > 0 ? settings_.fontSize : kDefaultPoints;
  font.lfHeight = SaturateToInt(std::int64_t{Resolution(dc).cy} * points / -kPointsPerInch);
  font.lfWidth = 0;
  gridFont_ = GetFont(font);
  const ScopedSelect selected(dc, gridFont_);
  DeriveDefaultSizes(dc);
  OnGridFontCreated();
  prepared_ = true;
}

void CQVGridRpt::PrintPage(HDC dc, const CQVGridRptPage& page) {
  FollowSource();
  // The layout is given a sheet that ends with the page, and so holds exactly the page's lines.
  const PerAxis<int> docked{ShowsDocked(Axis::Row, page) ? DockedCount(Axis::Row) : 0,
                            ShowsDocked(Axis::Column, page) ? DockedCount(Axis::Column) : 0};
  const ScopedValue dockedLines(settings_.docked, docked);
  const ScopedValue count(settings_.count, page.end);
  const ScopedValue first(settings_.scrollPos, page.first);
  const ScopedValue rect(pageRect_, page.rect);
  const ScopeExit dropCells([this] { cellCache_.Clear(); });
  UpdateCellCache();
  PaintGridDirect(dc);
}

RECT CQVGridRpt::GetTextRect(const RECT& cell) const {
  return paintingOn_ ? GetTextRectForDevice(paintingOn_, cell) : CQVGrid::GetTextRect(cell);
}

void CQVGridRpt::PaintGridDirect(HDC dc) {
  const ScopedValue painting(paintingOn_, dc);
  const Canvas canvas{dc, Canvas::Kind::Printer};
  const SavedDc saved(dc);
  const RECT clip = Inflate(pageRect_, ToDevice(canvas, Axis::Column, kBorderOverhang),
                            ToDevice(canvas, Axis::Row, kBorderOverhang));
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  PrepareDevice(dc);
  CellPainter painter(*this, canvas, dc, clip);
  painter.PaintUndocked();
  painter.PaintDocked();
  PaintOutline(dc, pageRect_);
}

// A handler may show another sheet, or replace the data source that this grid has borrowed.
template <typename Result, typename... Parameters, typename... Arguments>
Result CQVGridRpt::AskSource(Result (CQVGrid::*ask)(Parameters...), Arguments&&... arguments) {
  const CurrentSheetOverride onPrintedSheet(*source_, ShownSheet());
  const ScopeExit follow([this] { FollowSource(); });
  return (source_->*ask)(std::forward<Arguments>(arguments)...);
}

void CQVGridRpt::FollowSource() {
  if (source_) ShareDataSource(*source_);
}

std::string CQVGridRpt::FetchCellText(int row, int column) {
  return source_ ? AskSource(&CQVGrid::FetchCellText, row, column)
                 : CQVGrid::FetchCellText(row, column);
}

std::string CQVGridRpt::GetCellTextForDisplay(int row, int column) {
  return source_ ? AskSource(&CQVGrid::GetCellTextForDisplay, row, column)
                 : CQVGrid::GetCellTextForDisplay(row, column);
}

int CQVGridRpt::GetCellInt(int row, int column) {
  return source_ ? AskSource(&CQVGrid::GetCellInt, row, column) : CQVGrid::GetCellInt(row, column);
}

double CQVGridRpt::GetCellDouble(int row, int column) {
  return source_ ? AskSource(&CQVGrid::GetCellDouble, row, column)
                 : CQVGrid::GetCellDouble(row, column);
}

Variant CQVGridRpt::GetCellValue(int row, int column) {
  return source_ ? AskSource(&CQVGrid::GetCellValue, row, column)
                 : CQVGrid::GetCellValue(row, column);
}

std::shared_ptr<ArchiveObject> CQVGridRpt::GetCellExtraData(int row, int column) {
  return source_ ? AskSource(&CQVGrid::GetCellExtraData, row, column)
                 : CQVGrid::GetCellExtraData(row, column);
}

std::shared_ptr<const CellPicture> CQVGridRpt::GetCellBitmap(int row, int column, bool& stretch,
                                                             int& alignment) {
  return source_ ? AskSource(&CQVGrid::GetCellBitmap, row, column, stretch, alignment) : nullptr;
}

// Only the host's answer comes from the source, which knows no list for a cell off its screen.
std::optional<bool> CQVGridRpt::OnGetCellValidString(int row, int column, std::string& text,
                                                     std::string& value, int index) {
  if (!source_) return std::nullopt;
  return AskSource(&CQVGrid::OnGetCellValidString, row, column, text, value, index);
}

bool CQVGridRpt::IsPageBreakRow(int row) {
  return source_ && AskSource(&CQVGrid::IsPageBreakRow, row);
}

bool CQVGridRpt::IsPageBreakColumn(int column) {
  return source_ && AskSource(&CQVGrid::IsPageBreakColumn, column);
}

CQVGrid& CQVGridRpt::PrintedGrid() {
  // A source that has only taken on the printed sheet's settings is not ready: its cell objects
  // are still those of another sheet.
  const bool onScreen = source_ && source_->IsReady() && source_->ShownSheet() == ShownSheet();
  return onScreen ? *source_ : *this;
}

}  // namespace qv
