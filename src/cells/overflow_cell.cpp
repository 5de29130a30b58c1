#include "cells/overflow_cell.h"

#include <algorithm>

#include "framework/ui/gdi.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"

namespace qv {
namespace {

// How far a text is followed back, in screen pixels.
constexpr int kLongestRun = 4096;
constexpr int kCaretRoom = 2;

}  // namespace

void CQVOverFlowCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  ShowPermanentEditor(canvas);
  const Run run = FindRun(ToDevice(canvas, Axis::Column, kLongestRun));
  if (run.text.empty()) return;
  if (canvas.IsPrinting()) CreateDrawFont(canvas.dc);

  // The grid line at the left is the run's to cover, and the one at the right the next cell's.
  const RECT own = Inset(PartOnPage(*this, canvas, frame), 0, 1, 1, 1);
  const GroupClip clip(*this, canvas, frame);
  const SavedDc saved(canvas.dc);
  IntersectClipRect(canvas.dc, own.left, own.top, own.right, own.bottom);
  UseFont(canvas.dc, drawFont_);
  SetTextColor(canvas.dc, look_.textColor);
  SetBkColor(canvas.dc, look_.backColor);
  SetBkMode(canvas.dc, OPAQUE);
  RECT area = Offset(textArea, -run.distance, 0);
  DrawText(canvas.dc, run.text.data(), static_cast<int>(run.text.size()), &area,
           DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX);
}

void CQVOverFlowCell::ShowEditor(bool show, bool takeFocus) {
  const bool closes = !show && IsEditing();
  CQVEditCell::ShowEditor(show, takeFocus);
  // The new text may reach further than the old one, or less far.
  if (closes) Grid().InvalidateRows(Row(), Row());
}

RECT CQVOverFlowCell::GetEditRect() const {
  RECT rect = CQVEditCell::GetEditRect();
  rect.right = std::max<LONG>(rect.right, rect.left + textWidth_ + kCaretRoom);
  return rect;
}

std::shared_ptr<InPlaceWindow> CQVOverFlowCell::MakeEditor(HWND parent) {
  const std::string text = TextToEdit();
  if (IsDisposed()) return nullptr;
  const ClientDc dc(parent);
  const ScopedSelect font(dc.Get(), CreateEditorFont());
  textWidth_ = TextExtent(dc.Get(), text).cx;
  return CQVEditCell::MakeEditor(parent);
}

std::string CQVOverFlowCell::TextAt(CellPos cell) const {
  std::string text = Grid().GetCellTextForDisplay(cell.row, cell.column);
  if (text.empty()) return text;
  const auto settings = Grid().GetRangeCellSettings(CellRange::Of(cell));
  if (settings && settings->Get(kInputMask) == kPasswordMask) text.assign(text.size(), '*');
  return text;
}

// This cell's own text, or else the nearest one in the overflow cells to its left.
CQVOverFlowCell::Run CQVOverFlowCell::FindRun(int reach) const {
  CQVGrid& grid = Grid();
  CellPos cell = Anchor();
  Run run{TextAt(cell)};
  while (run.text.empty() && run.distance < reach && !grid.IsDocked(Axis::Column, cell.column)) {
    cell.column = grid.Lines(Axis::Column).NextVisible(cell.column - 1, -1);
    if (cell.column < grid.FixedCount(Axis::Column) ||
        grid.GetCellType(cell.row, cell.column).name != kClassName) {
      break;
    }
    run.distance += std::max(grid.Lines(Axis::Column).Pixels(cell.column), 1);
    run.text = TextAt(cell);
  }
  return run;
}

}  // namespace qv
