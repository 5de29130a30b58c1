#include "control/control_drag_drop.h"

#include "control/automation/data_object.h"
#include "control/ole_control.h"

namespace qv {
namespace {

// The mouse as the events describe it.
struct MouseArguments {
  MouseArguments(DWORD keys, POINT point)
      : button(Bits(keys, MK_LBUTTON, MK_MBUTTON, MK_RBUTTON)),
        shift(Bits(keys, MK_SHIFT, MK_CONTROL, MK_ALT)),
        x(static_cast<float>(point.x)),
        y(static_cast<float>(point.y)) {}

  static short Bits(DWORD keys, DWORD one, DWORD two, DWORD four) {
    return static_cast<short>((keys & one ? 1 : 0) | (keys & two ? 2 : 0) | (keys & four ? 4 : 0));
  }

  short button;
  short shift;
  float x;
  float y;
};

// The drag may belong to another thread, whose messages tell this one nothing.
DWORD KeysHeldNow() {
  constexpr std::pair<int, DWORD> kKeys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                                             {VK_RBUTTON, MK_RBUTTON}, {VK_SHIFT, MK_SHIFT},
                                             {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
  DWORD keys = 0;
  for (const auto& [virtualKey, bit] : kKeys) keys |= GetAsyncKeyState(virtualKey) < 0 ? bit : 0;
  return keys;
}

bool DropsAre(CQVOleControl& control, OleDropMode mode) {
  return control.Properties().dropMode == mode;
}

}  // namespace

ControlDragDrop::ControlDragDrop(CQVOleControl& control)
    : CQVGridDragDrop(control), control_(control) {}

ControlDragDrop::~ControlDragDrop() { ReleaseDataObject(); }

ControlDragDrop::DragOffer ControlDragDrop::CreateDragDataSource() {
  if (control_.Properties().dragMode != OleDragMode::Manual) {
    return CQVGridDragDrop::CreateDragDataSource();
  }
  ReleaseDataObject();
  const ComPtr<CQVDataObject> object = MakeCom<CQVDataObject>();
  ComPtr<IDispatch> data = object;
  DWORD allowed = DROPEFFECT_NONE;
  control_.FireEvent(kOLEStartDrag, &data, &allowed);
  if (allowed == DROPEFFECT_NONE || !object->DragData()) return {};

  dataObject_ = object;
  draggingManually_ = true;
  // The control lives for as long as its drag runs, and the handler goes with the drag.
  object->SetMissingFormatHandler([this](short format) {
    ComPtr<IDispatch> asked = dataObject_;
    control_.FireEvent(kOLESetData, &asked, &format);
  });
  DragOffer offer;
  offer.data = object->DragData();
  offer.allowedEffects = allowed;
  return offer;
}

bool ControlDragDrop::GiveFeedback(DWORD effect) {
  if (!draggingManually_) return true;
  bool defaultCursors = false;
  control_.FireEvent(kOLEGiveFeedback, &effect, &defaultCursors);
  return defaultCursors;
}

void ControlDragDrop::OnCompleteDrag(DWORD effect) {
  if (std::exchange(draggingManually_, false)) ReleaseDataObject();
  control_.FireEvent(kOLECompleteDrag, &effect);
}

DWORD ControlDragDrop::OnDragEnter(const DragState& drag) {
  if (DropsAre(control_, OleDropMode::Automatic)) return CQVGridDragDrop::OnDragEnter(drag);
  return AskHost(drag, Visit::Enter);
}

DWORD ControlDragDrop::OnDragOver(const DragState& drag) {
  if (DropsAre(control_, OleDropMode::Automatic)) return CQVGridDragDrop::OnDragOver(drag);
  return AskHost(drag, Visit::Over);
}

void ControlDragDrop::OnDragLeave() {
  EndVisit();
  if (!DropsAre(control_, OleDropMode::Manual)) return;
  FireDragOver(nullptr, KeysHeldNow(), CursorPosition(control_.Hwnd()), Visit::Leave);
}

DWORD ControlDragDrop::OnDrop(const DragState& drag) {
  const ScopeExit ended([this] { EndVisit(); });
  if (DropsAre(control_, OleDropMode::Automatic)) return CQVGridDragDrop::OnDrop(drag);
  NoteDropOnSelf();
  if (!DropsAre(control_, OleDropMode::Manual)) return DROPEFFECT_NONE;

  ComPtr<IDispatch> data = DataObjectFor(&drag.data);
  DWORD effect = DROPEFFECT_NONE;
  MouseArguments mouse(drag.keys, drag.point);
  control_.FireEvent(kOLEDragDrop, &data, &effect, &mouse.button, &mouse.shift, &mouse.x, &mouse.y);
  // The source is told the effect that the cursor showed.
  return hostEffect_;
}

DWORD ControlDragDrop::AskHost(const DragState& drag, Visit visit) {
  if (!DropsAre(control_, OleDropMode::Manual)) return DROPEFFECT_NONE;
  hostEffect_ = FireDragOver(&drag.data, drag.keys, drag.point, visit);
  return hostEffect_;
}

DWORD ControlDragDrop::FireDragOver(IDataObject* dropped, DWORD keys, POINT point, Visit visit) {
  ComPtr<IDispatch> data = DataObjectFor(dropped);
  DWORD effect = DROPEFFECT_NONE;
  MouseArguments mouse(keys, point);
  control_.FireEvent(kOLEDragOver, &data, &effect, &mouse.button, &mouse.shift, &mouse.x, &mouse.y,
                     &visit);
  return effect;
}

// Whatever the mode is now: the host may have changed it during the visit.
void ControlDragDrop::EndVisit() {
  CQVGridDragDrop::OnDragLeave();
  hostEffect_ = DROPEFFECT_NONE;
  if (dataObject_) dataObject_->SetDroppedData(nullptr);
}

ComPtr<IDispatch> ControlDragDrop::DataObjectFor(IDataObject* dropped) {
  if (!dataObject_) dataObject_ = MakeCom<CQVDataObject>();
  dataObject_->SetDroppedData(dropped);
  return dataObject_;
}

void ControlDragDrop::ReleaseDataObject() {
  const ComPtr<CQVDataObject> object = std::move(dataObject_);
  if (!object) return;
  object->SetDroppedData(nullptr);
  object->SetMissingFormatHandler(nullptr);
}

}  // namespace qv
