#include "grid/drop_target.h"

#include "framework/ole/drag_data.h"
#include "grid/cell_walk.h"
#include "grid/drag_drop.h"
#include "grid/grid.h"

namespace qv {
namespace {

using Action = DropPlan::Action;

// The system asks about every 50 ms, so a pointer that only crosses a zone scrolls nothing.
constexpr int kCallsBeforeScrolling = 10;
// Without a scroll bar below the cells, this is all the room that there is for scrolling down.
constexpr int kBottomScrollZone = 4;

using CellTexts = std::vector<std::pair<CellPos, std::string>>;

// Clears the dragged cells, and returns what it took out of them.
CellTexts TakeSelectedTexts(CQVGrid& grid) {
  std::vector<CellRange> blocks = grid.GetSelection().Rects();
  for (CellRange& block : blocks) block = WithinSheet(block, grid.Settings().count);
  CellTexts texts;
  ForEachCell(blocks, [&](CellPos cell) {
    std::string text = grid.FetchCellText(cell.row, cell.column);
    if (!text.empty()) texts.emplace_back(cell, std::move(text));
  });
  grid.ClearCopiedCells();
  return texts;
}

void PutBack(CQVGrid& grid, const CellTexts& texts) {
  for (const auto& [cell, text] : texts) {
    if (grid.FetchCellText(cell.row, cell.column) == text) continue;
    grid.StoreCellText(cell.row, cell.column, text);
  }
}

// False when the data source refused some of it.
bool PasteDroppedText(CQVGrid& grid, const DropPlan& plan, std::string_view text) {
  const int rows = grid.LineCount(Axis::Row);
  grid.PasteTextBlock(text, plan.target.row, plan.target.column, plan.size.rows, plan.size.columns);
  if (plan.action == Action::Append) {
    if (grid.GetAddRowState().IsPending()) return false;
    const int added = grid.LineCount(Axis::Row) - rows;
    grid.OnVScroll(SB_THUMBPOSITION, grid.FirstShown(Axis::Row) + added);
  }
  return !grid.IsCellInvalid();
}

void SelectDroppedBlock(CQVGrid& grid, const DropPlan& plan) {
  CellRange block = plan.BlockWithin(grid);
  if (block.IsEmpty() || !grid.ClearCurrentCell()) return;
  if (grid.Settings().selectionMode & kSelectListBox) block.first.column = 0;
  grid.SetSelectionRect(block, plan.target, 0, true);
}

// Handlers run at every step; the drop ends when one of them has turned to another sheet.
bool DropText(CQVGrid& grid, const DropPlan& plan, std::string_view text, bool movesSelection) {
  const int sheet = grid.ShownSheet();
  // Room is made first, so that nothing has been cleared when the sheet refuses to grow.
  if (plan.action == Action::Insert &&
      !grid.InsertLines(plan.axis, {}, plan.target[plan.axis], plan.size[plan.axis], true, sheet)) {
    return false;
  }
  if (sheet != grid.ShownSheet()) return false;

  const CellTexts taken = movesSelection ? TakeSelectedTexts(grid) : CellTexts{};
  if (sheet != grid.ShownSheet() || !PasteDroppedText(grid, plan, text)) {
    const CurrentSheetOverride onOwnSheet(grid, sheet);
    PutBack(grid, taken);
    // No editor holds the refused text, so there is nothing for the user to correct.
    grid.SetCellInvalid(false);
    grid.UpdateGrid();
    return false;
  }
  if (sheet == grid.ShownSheet()) SelectDroppedBlock(grid, plan);
  return true;
}

}  // namespace

std::shared_ptr<void> CQVGridDropTarget::KeepAlive() { return grid_.KeepAlive(); }

DWORD CQVGridDropTarget::OnDragEnter(const DragState& drag) {
  OnDragLeave();
  return ShowFeedback(drag);
}

DWORD CQVGridDropTarget::OnDragOver(const DragState& drag) {
  if (GetDropText(drag.data).size.rows > 0 && OnDragScroll(drag.point)) return DROPEFFECT_SCROLL;
  callsInScrollZone_ = 0;
  return ShowFeedback(drag);
}

void CQVGridDropTarget::OnDragLeave() {
  grid_.DrawDropFeedback(std::nullopt);
  dragged_.reset();
  callsInScrollZone_ = 0;
}

DWORD CQVGridDropTarget::OnDrop(const DragState& drag) {
  const std::string text = GetDropText(drag.data).text;
  const Decision decision = Decide(drag);
  const DropPlan& plan = decision.plan;
  OnDragLeave();
  const bool internal = source_.IsDraggingSelection();
  const int sheet = grid_.ShownSheet();
  if (decision.effect == DROPEFFECT_NONE || (!internal && !grid_.ClearCurrentCell()) ||
      grid_.IsCellInvalid() || sheet != grid_.ShownSheet()) {
    return DROPEFFECT_NONE;
  }

  const bool moves = decision.effect == DROPEFFECT_MOVE;
  bool dropped = false;
  if (plan.action == Action::Rearrange) {
    const int before = plan.target[plan.axis];
    dropped = moves ? grid_.OnDropMove(plan.axis, before, text)
                    : grid_.OnDropCopy(plan.axis, before, text);
  } else {
    dropped = DropText(grid_, plan, text, internal && moves);
  }
  grid_.ResetDragOffset();
  if (grid_.Hwnd()) SetFocus(grid_.Hwnd());
  return dropped ? decision.effect : DROPEFFECT_NONE;
}

const CQVGridDropTarget::DraggedText& CQVGridDropTarget::GetDropText(IDataObject& data) {
  if (dragged_) return *dragged_;
  DraggedText found;
  if (OffersFormat(data, CF_TEXT)) {
    found.text = ReadText(data);
    found.size = MeasureTextBlock(found.text);
    // The break with which other programs end their last line is no row: see PasteTextBlock.
    if (found.text.ends_with('\n') && found.size.columns > 1) --found.size.rows;
    // One empty cell of our own has no text, but its row can still be moved.
    if (source_.IsDraggingSelection()) found.size.rows = std::max(found.size.rows, 1);
  }
  return dragged_.emplace(std::move(found));
}

CQVGridDropTarget::Decision CQVGridDropTarget::Decide(const DragState& drag) {
  const PerAxis<int> size = GetDropText(drag.data).size;
  DWORD effect = grid_.GetDropEffect(drag.keys, drag.point);
  if (size.rows == 0 || effect == DROPEFFECT_NONE) return {};
  const auto plan = PlanDrop(grid_, drag.point, drag.keys, size, source_.IsDraggingSelection());
  if (!plan) return {};

  if ((effect & drag.allowedEffects) == 0) effect ^= DROPEFFECT_COPY | DROPEFFECT_MOVE;
  if (effect == DROPEFFECT_MOVE && HitsProtectedCell(grid_, *plan)) return {};
  if (OverhangsSheet(grid_, *plan)) effect = DROPEFFECT_COPY;
  return {effect & drag.allowedEffects, *plan};
}

DWORD CQVGridDropTarget::ShowFeedback(const DragState& drag) {
  const Decision decision = Decide(drag);
  std::optional<RECT> feedback;
  if (decision.effect != DROPEFFECT_NONE) feedback = CalcFeedbackRect(grid_, decision.plan);
  grid_.DrawDropFeedback(feedback);
  return decision.effect;
}

bool CQVGridDropTarget::OnDragScroll(POINT point) {
  const RECT area = grid_.GetDropArea();
  const RECT client = grid_.GetClientRect();
  const RECT calm{area.left, area.top, client.right, client.bottom - kBottomScrollZone};
  if (Contains(calm, point)) return false;
  grid_.DrawDropFeedback(std::nullopt);
  if (++callsInScrollZone_ <= kCallsBeforeScrolling) return true;

  if (point.y < calm.top || point.y >= calm.bottom) {
    // As a message, so that the host hears of it.
    SendMessage(grid_.Hwnd(), WM_VSCROLL, point.y < calm.top ? SB_LINEUP : SB_LINEDOWN, 0);
    if (grid_.Hwnd()) UpdateWindow(grid_.Hwnd());
  } else {
    grid_.OnHScroll(point.x < calm.left ? SB_LINELEFT : SB_LINERIGHT);
  }
  return true;
}

}  // namespace qv
