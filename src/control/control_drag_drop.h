// The control's drag and drop: the grid's own in the automatic modes, and events for the host in
// the manual ones.
#pragma once

#include "framework/com/com_ptr.h"
#include "grid/drag_drop.h"

namespace qv {

class CQVDataObject;
class CQVOleControl;

class ControlDragDrop final : public CQVGridDragDrop {
 public:
  explicit ControlDragDrop(CQVOleControl& control);
  ~ControlDragDrop() override;

  DWORD OnDragEnter(const DragState& drag) override;
  DWORD OnDragOver(const DragState& drag) override;
  void OnDragLeave() override;
  DWORD OnDrop(const DragState& drag) override;

 private:
  enum class Visit : short { Enter, Leave, Over };

  DragOffer CreateDragDataSource() override;
  bool GiveFeedback(DWORD effect) override;
  void OnCompleteDrag(DWORD effect) override;

  // The object for the host's events, made to read `dropped`.
  ComPtr<IDispatch> DataObjectFor(IDataObject* dropped);
  void ReleaseDataObject();
  DWORD FireDragOver(IDataObject* dropped, DWORD keys, POINT point, Visit visit);
  DWORD AskHost(const DragState& drag, Visit visit);
  void EndVisit();

  CQVOleControl& control_;
  // That of the manual drag while one runs, so that the host knows its own drag when it comes by.
  ComPtr<CQVDataObject> dataObject_;
  bool draggingManually_ = false;
  DWORD hostEffect_ = DROPEFFECT_NONE;  // the last answer to OLEDragOver
};

}  // namespace qv
