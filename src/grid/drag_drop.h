// A grid's OLE drag and drop: it drags the selection away as text and takes text that is dropped.
// A host that wants a say in either overrides the hooks.
#pragma once

#include <optional>
#include <vector>

#include "framework/com/com_ptr.h"
#include "framework/ole/drag_data.h"
#include "framework/ole/drop_target.h"
#include "grid/drop_target.h"

namespace qv {

class CQVGridDragDrop : public DropHandler {
 public:
  explicit CQVGridDragDrop(CQVGrid& grid) : grid_(grid) {}
  virtual ~CQVGridDragDrop() = default;

  // From when the grid has its window until just before that goes.
  void RegisterDropTarget();
  void RevokeDropTarget();

  // With the button held at `point`. True when a drop took place.
  bool StartDrag(POINT point);
  // Whether a drag from this grid is running, with the sheet and selection that it began with.
  bool IsDraggingSelection() const;

  DWORD OnDragEnter(const DragState& drag) override { return target_.OnDragEnter(drag); }
  DWORD OnDragOver(const DragState& drag) override { return target_.OnDragOver(drag); }
  void OnDragLeave() override { target_.OnDragLeave(); }
  DWORD OnDrop(const DragState& drag) override;
  std::shared_ptr<void> KeepAlive() override { return target_.KeepAlive(); }

 protected:
  struct DragOffer {
    ComPtr<IDataObject> data;  // null starts no drag
    DWORD allowedEffects = DROPEFFECT_NONE;
    // Whether a move to another window empties the selected cells.
    bool clearsCells = false;
    // The grid's own text, which a grid that takes it answers in, and the cell of each field.
    ComPtr<TextDataSource> text;
    std::vector<std::vector<CellPos>> cells;
  };

  virtual DragOffer CreateDragDataSource();
  // True for the standard cursors.
  virtual bool GiveFeedback(DWORD /*effect*/) { return true; }
  virtual void OnCompleteDrag(DWORD /*effect*/) {}
  // For an override of OnDrop that handles the drop itself.
  void NoteDropOnSelf();

 private:
  struct OwnDrag {
    int sheet;
    std::vector<CellRange> selection;
    bool droppedOnSelf = false;
  };

  // After a move to another window: empties the cells whose fields it kept, when it says so.
  void ClearMovedCells(const DragOffer& offer);

  CQVGrid& grid_;
  CQVGridDropTarget target_{grid_, *this};
  std::optional<OwnDrag> ownDrag_;
  std::optional<DropRegistration> registration_;
};

}  // namespace qv
