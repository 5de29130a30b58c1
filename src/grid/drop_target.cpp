#include "grid/drop_target.h"

#include <algorithm>
#include <map>

#include "framework/ole/drag_data.h"
#include "grid/cell_walk.h"
#include "grid/clipboard.h"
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
using Fields = CQVGrid::PastedFields;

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

bool KeptAny(const Fields& fields) {
  return std::ranges::any_of(fields.kept, [](const auto& line) {
    return std::ranges::any_of(line, [](const auto& cell) { return cell.has_value(); });
  });
}

// The answer to a grid that moved its block here: a mark for each field of the text.
FieldMarks KeptMarks(std::string_view text, const Fields& fields) {
  FieldMarks marks;
  TextBlockReader reader(text);
  while (reader.NextLine() && !(reader.IsAfterFinalBreak() && !marks.empty())) {
    const std::size_t line = marks.size();
    std::string& mark = marks.emplace_back();
    for (std::size_t field = 0; reader.NextField(); ++field) {
      const bool kept = line < fields.kept.size() && field < fields.kept[line].size() &&
                        fields.kept[line][field].has_value();
      mark += kept ? kFieldKept : kFieldRefused;
    }
  }
  return marks;
}

// After a block of this grid has been pasted at its new place: empties the cells whose fields
// moved. A field that its target refused stays in its cell, and where a field that moved has
// covered that cell, the cell gets its own text back and the field that covered it stays too.
// False when nothing moved.
bool FinishMoveWithin(CQVGrid& grid, const CQVGrid::SelectionBlock& block,
                      const std::vector<std::vector<std::string>>& before, const Fields& fields) {
  struct Field {
    CellPos from;
    std::optional<CellPos> to;
    const std::string* text;
  };
  std::vector<Field> all;
  for (std::size_t line = 0; line < block.cells.size(); ++line) {
    for (std::size_t field = 0; field < block.cells[line].size(); ++field) {
      std::optional<CellPos> to;
      if (line < fields.kept.size() && field < fields.kept[line].size()) {
        to = fields.kept[line][field];
      }
      all.push_back({block.cells[line][field], to, &before[line][field]});
    }
  }
  const auto key = [](CellPos cell) { return std::pair(cell.row, cell.column); };
  std::map<std::pair<int, int>, std::size_t> covering;
  std::vector<std::size_t> staying;
  for (std::size_t index = 0; index < all.size(); ++index) {
    if (all[index].to) {
      covering[key(*all[index].to)] = index;
    } else {
      staying.push_back(index);
    }
  }
  std::vector<std::size_t> restored;
  while (!staying.empty()) {
    const std::size_t index = staying.back();
    staying.pop_back();
    const auto over = covering.find(key(all[index].from));
    if (over == covering.end()) continue;
    restored.push_back(index);
    all[over->second].to.reset();
    staying.push_back(over->second);
    covering.erase(over);
  }

  // Stores made after the paste, told as one with their refusals.
  grid.AsOneStoreBatch(kCurrentSheet, [&] {
    for (const std::size_t index : restored) {
      if (grid.IsStoreBatchOrphaned()) return;
      grid.StoreCellText(all[index].from.row, all[index].from.column, *all[index].text);
    }
    for (const Field& field : all) {
      if (grid.IsStoreBatchOrphaned()) return;
      if (!field.to || covering.contains(key(field.from))) continue;
      grid.StoreCellText(field.from.row, field.from.column, {});
    }
  });
  for (const Field& field : all) {
    grid.InvalidateCells(field.from.row, field.from.column, field.from.row, field.from.column);
  }
  return !covering.empty();
}

// Whether some of the text was kept.
bool PasteDroppedText(CQVGrid& grid, const DropPlan& plan, std::string_view text, Fields& fields) {
  const int rows = grid.LineCount(Axis::Row);
  grid.PasteTextBlock(text, plan.target.row, plan.target.column, plan.size.rows, plan.size.columns,
                      kCurrentSheet, &fields);
  if (plan.action == Action::Append) {
    const int added = grid.LineCount(Axis::Row) - rows;
    if (added > 0) grid.OnVScroll(SB_THUMBPOSITION, grid.FirstShown(Axis::Row) + added);
  }
  return KeptAny(fields) && !grid.IsCellInvalid();
}

void SelectDroppedBlock(CQVGrid& grid, const DropPlan& plan) {
  CellRange block = plan.BlockWithin(grid);
  if (block.IsEmpty() || !grid.ClearCurrentCell()) return;
  if (grid.Settings().selectionMode & kSelectListBox) block.first.column = 0;
  grid.SetSelectionRect(block, plan.target, 0, true);
}

// A drop that takes nothing leaves no refused text for anybody to correct.
bool Refuse(CQVGrid& grid) {
  grid.SetCellInvalid(false);
  grid.UpdateGrid();
  return false;
}

// A host that drags its own text from the selection moves the selected cells as they stand.
bool DropOtherTextOnSelection(CQVGrid& grid, const DropPlan& plan, std::string_view text,
                              Fields& fields) {
  const int sheet = grid.ShownSheet();
  const CellTexts taken = TakeSelectedTexts(grid);
  if (sheet != grid.ShownSheet() || !PasteDroppedText(grid, plan, text, fields)) {
    const CurrentSheetOverride onOwnSheet(grid, sheet);
    PutBack(grid, taken);
    return Refuse(grid);
  }
  return true;
}

// Handlers run at every step; the drop ends when one of them has turned to another sheet.
bool DropText(CQVGrid& grid, const DropPlan& plan, std::string_view text, IDataObject& data,
              bool internal, bool moves) {
  const int sheet = grid.ShownSheet();
  // Room is made first, so that nothing has been cleared when the sheet refuses to grow.
  if (plan.action == Action::Insert &&
      !grid.InsertLines(plan.axis, {}, plan.target[plan.axis], plan.size[plan.axis], true, sheet)) {
    return false;
  }
  if (sheet != grid.ShownSheet()) return false;

  Fields fields;
  fields.moves = moves;
  const std::string marks = ReadText(data, FieldMarksFormat());
  fields.marks = SplitFieldMarks(marks);
  if (!MarksFit(text, fields.marks)) fields.marks.clear();

  bool dropped = false;
  if (internal && moves) {
    // What the cells hold, passwords too, for giving a refused field its cell back.
    const CQVGrid::SelectionBlock block = grid.GetSelectionBlock(CQVGrid::BlockUse::kDrag);
    if (block.text != text) {
      dropped = DropOtherTextOnSelection(grid, plan, text, fields);
    } else {
      std::vector<std::vector<std::string>> before;
      for (const std::vector<CellPos>& line : block.cells) {
        std::vector<std::string>& texts = before.emplace_back();
        for (const CellPos cell : line) texts.push_back(grid.FetchCellText(cell.row, cell.column));
      }
      const bool pasted = PasteDroppedText(grid, plan, text, fields);
      if (sheet != grid.ShownSheet()) return false;
      const CurrentSheetOverride onOwnSheet(grid, sheet);
      dropped = FinishMoveWithin(grid, block, before, fields) && pasted;
      if (!dropped) Refuse(grid);
    }
  } else {
    dropped = PasteDroppedText(grid, plan, text, fields);
    // A grid that moved its block here empties only the cells whose fields were kept.
    if (moves && !internal && !marks.empty())
      WriteText(data, KeptFieldsFormat(), JoinFieldMarks(KeptMarks(text, fields)));
    if (!dropped) Refuse(grid);
  }
  if (dropped && sheet == grid.ShownSheet()) SelectDroppedBlock(grid, plan);
  return dropped;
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
    dropped = DropText(grid_, plan, text, drag.data, internal, moves);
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
