/*
 * Runs a drag out of the grid and hands drops onto it to target_. ownDrag_ ties the two together
 * while a drag runs: OnDrop notes in it that the grid took its own block, and StartDrag then
 * clears nothing. The window, sheet or selection can change during the drag, so StartDrag checks
 * them again before it touches cells.
 */
#include "grid/drag_drop.h"

#include "framework/ole/drag_data.h"
#include "framework/ole/drag_source.h"
#include "grid/clipboard.h"
#include "grid/grid.h"

namespace qv {

void CQVGridDragDrop::RegisterDropTarget() { registration_.emplace(grid_.Hwnd(), *this); }

void CQVGridDragDrop::RevokeDropTarget() {
  registration_.reset();
  // Ends the target's part in a drag that may still be over the window.
  target_.OnDragLeave();
}

bool CQVGridDragDrop::StartDrag(POINT point) {
  // Refuses a second drag inside a running one. A style of 0 starts none.
  if (ownDrag_ || grid_.GetDragStyle() == 0) return false;
  // Messages are handled while the drag runs, and members are used after it.
  const auto alive = KeepAlive();
  const DragOffer offer = CreateDragDataSource();
  if (!offer.data) return false;

  DWORD effect = DROPEFFECT_NONE;
  if (grid_.Hwnd()) {
    const ScopedValue dragging(ownDrag_, OwnDrag{grid_.ShownSheet(), grid_.GetSelection().Rects()});
    effect = RunDrag(grid_.Hwnd(), *offer.data, offer.allowedEffects,
                     [this](DWORD shown) { return GiveFeedback(shown); });
    const bool movedAway = effect == DROPEFFECT_MOVE && ownDrag_ && !ownDrag_->droppedOnSelf;
    // The cells are cleared by the current selection or by the positions in the offer, so another
    // sheet or selection would lose the wrong text.
    if (movedAway && offer.clearsCells && IsDraggingSelection()) ClearMovedCells(offer);
  }
  OnCompleteDrag(effect);
  if (effect != DROPEFFECT_NONE) return true;

  // The press counts as a click after all, and the drag has taken its release.
  if (grid_.Hwnd()) PostMessage(grid_.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  return false;
}

bool CQVGridDragDrop::IsDraggingSelection() const {
  return ownDrag_ && ownDrag_->sheet == grid_.ShownSheet() &&
         ownDrag_->selection == grid_.GetSelection().Rects();
}

DWORD CQVGridDragDrop::OnDrop(const DragState& drag) {
  NoteDropOnSelf();
  return target_.OnDrop(drag);
}

void CQVGridDragDrop::NoteDropOnSelf() {
  // Does nothing for a drag that came from elsewhere.
  if (ownDrag_) ownDrag_->droppedOnSelf = true;
}

CQVGridDragDrop::DragOffer CQVGridDragDrop::CreateDragDataSource() {
  CQVGrid::SelectionBlock block = grid_.GetSelectionBlock(CQVGrid::BlockUse::kDrag);
  const ComPtr<TextDataSource> text = MakeCom<TextDataSource>(std::move(block.text));
  // Their presence tells a grid that takes the block that this one waits for its answer.
  text->SetFormatText(FieldMarksFormat(), JoinFieldMarks(block.marks));
  return {.data = text,
          .allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL,
          .clearsCells = true,
          .text = text,
          .cells = std::move(block.cells)};
}

void CQVGridDragDrop::ClearMovedCells(const DragOffer& offer) {
  // No answer clears the whole block. With an answer, a field is cleared only where it is marked
  // as kept.
  const std::optional<std::string> answer =
      offer.text ? offer.text->FormatText(KeptFieldsFormat()) : std::nullopt;
  // Another program takes the whole block.
  if (!answer) return grid_.ClearCopiedCells();
  const FieldMarks kept = SplitFieldMarks(*answer);
  grid_.BeginStoreBatch();
  try {
    for (std::size_t line = 0; line < offer.cells.size(); ++line) {
      for (std::size_t field = 0; field < offer.cells[line].size(); ++field) {
        const CellPos cell = offer.cells[line][field];
        // Asked for each field, so that the remaining cells are left alone once the batch is
        // orphaned.
        if (grid_.IsStoreBatchOrphaned() ||
            FieldMark(kept, line, field, kFieldRefused) != kFieldKept) {
          continue;
        }
        grid_.StoreCellText(cell.row, cell.column, {});
        grid_.InvalidateCells(cell.row, cell.column, cell.row, cell.column);
      }
    }
  } catch (...) {
    // The batch is closed on this path too, so that a failing store doesn't leave it open.
    grid_.EndStoreBatch(false);
    throw;
  }
  grid_.EndStoreBatch();
}

}  // namespace qv
