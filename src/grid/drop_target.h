// Takes text that is dragged over a grid: shows where it would land, scrolls at the edges, and
// carries out the drop.
#pragma once

#include <optional>
#include <string>

#include "framework/ole/drop_target.h"
#include "grid/drop_plan.h"

namespace qv {

class CQVGridDragDrop;

class CQVGridDropTarget final : public DropHandler {
 public:
  CQVGridDropTarget(CQVGrid& grid, const CQVGridDragDrop& source) : grid_(grid), source_(source) {}

  DWORD OnDragEnter(const DragState& drag) override;
  DWORD OnDragOver(const DragState& drag) override;
  void OnDragLeave() override;
  DWORD OnDrop(const DragState& drag) override;
  std::shared_ptr<void> KeepAlive() override;

 private:
  struct DraggedText {
    std::string text;
    PerAxis<int> size;
  };
  struct Decision {
    DWORD effect = DROPEFFECT_NONE;
    DropPlan plan;
  };

  // Read once for each visit. Its size is zero when there is nothing to take.
  const DraggedText& GetDropText(IDataObject& data);
  Decision Decide(const DragState& drag);
  DWORD ShowFeedback(const DragState& drag);
  // True while the point is in a zone that scrolls.
  bool OnDragScroll(POINT point);

  CQVGrid& grid_;
  const CQVGridDragDrop& source_;
  std::optional<DraggedText> dragged_;
  int callsInScrollZone_ = 0;
};

}  // namespace qv
