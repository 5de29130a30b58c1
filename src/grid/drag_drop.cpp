#include "grid/drag_drop.h"

#include "framework/ole/drag_data.h"
#include "framework/ole/drag_source.h"
#include "grid/grid.h"

namespace qv {

void CQVGridDragDrop::RegisterDropTarget() { registration_.emplace(grid_.Hwnd(), *this); }

void CQVGridDragDrop::RevokeDropTarget() {
  registration_.reset();
  target_.OnDragLeave();
}

bool CQVGridDragDrop::StartDrag(POINT point) {
  if (ownDrag_ || grid_.GetDragStyle() == 0) return false;
  const auto alive = KeepAlive();
  const DragOffer offer = CreateDragDataSource();
  if (!offer.data) return false;

  DWORD effect = DROPEFFECT_NONE;
  if (grid_.Hwnd()) {
    const ScopedValue dragging(ownDrag_, OwnDrag{grid_.ShownSheet(), grid_.GetSelection().Rects()});
    effect = RunDrag(grid_.Hwnd(), *offer.data, offer.allowedEffects,
                     [this](DWORD shown) { return GiveFeedback(shown); });
    const bool movedAway = effect == DROPEFFECT_MOVE && ownDrag_ && !ownDrag_->droppedOnSelf;
    if (movedAway && offer.clearsCells && IsDraggingSelection()) grid_.ClearCopiedCells();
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
  if (ownDrag_) ownDrag_->droppedOnSelf = true;
}

CQVGridDragDrop::DragOffer CQVGridDragDrop::CreateDragDataSource() {
  return {.data = MakeCom<TextDataSource>(grid_.GetSelectionText()),
          .allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL,
          .clearsCells = true};
}

}  // namespace qv
