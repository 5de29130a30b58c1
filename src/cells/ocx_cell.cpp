#include "cells/ocx_cell.h"

#include "cells/control_stream.h"
#include "cells/control_window.h"
#include "grid/grid.h"

namespace qv {
namespace {

constexpr int kFirstControlId = 28200;

}  // namespace

CQVOCXCell::CQVOCXCell() {
  constexpr int kFontSize = 10;
  look_.fontSize = kFontSize;
  look_.controlStyles.primary = ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
}

void CQVOCXCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  bool drawn = false;
  if (canvas.IsPrinting() && look_.editEvent == EditEvent::Always) {
    drawn = PrintControl(canvas.dc, textArea);
  } else {
    const auto holder = Holder();
    drawn = Grid().OnOwnerDrawCell(Row(), Column(), frame, canvas.dc, this,
                                   holder ? holder->ControlHwnd() : nullptr);
  }
  if (!drawn) DrawUnderInsetEditor(canvas, frame, textArea);
}

void CQVOCXCell::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_F2) {
    ShowEditor(true, true);
  } else {
    Grid().OnKeyDown(key, repeat, flags);
  }
}

void CQVOCXCell::CancelEdit() {
  const auto self = shared_from_this();
  const ScopedValue cancelling(cancelling_, true);
  EditingCell::CancelEdit();
}

RECT CQVOCXCell::GetEditRect() const {
  return Inset(Grid().GetTextRect(GetCellRect(true)), 2, 2, 1, 1);
}

IDispatch* CQVOCXCell::GetControlDispatch() {
  const auto holder = Holder();
  return holder ? ComPtr<IDispatch>(holder->Control().Object()).Detach() : nullptr;
}

std::shared_ptr<InPlaceWindow> CQVOCXCell::MakeEditor(HWND parent) {
  const std::string caption = TextToEdit();
  const auto state = FindState();
  if (IsDisposed()) return nullptr;

  auto holder = std::make_shared<ControlWindow>(*this);
  const DWORD style = look_.controlStyles.primary & (WS_BORDER | WS_DISABLED);
  if (!holder->CreateHwnd({.style = WS_CHILD | WS_CLIPCHILDREN | style,
                           .rect = ClipToBand(GetEditRect()),
                           .parent = parent,
                           .id = FreeChildId(parent, kFirstControlId)})) {
    return nullptr;
  }
  // A control may let messages in while it starts.
  if (!holder->Embed(look_.ocxClassName, state.get()) || IsDisposed()) {
    holder->DestroyHwnd();
    return nullptr;
  }
  if (!caption.empty()) holder->SetCaption(caption);
  return holder;
}

void CQVOCXCell::RevealEditor(bool takeFocus) {
  if (look_.editEvent != EditEvent::Always) Grid().InvalidateCell(Row(), Column());
  EditingCell::RevealEditor(takeFocus);
}

void CQVOCXCell::TellHost(EditorEvent event) {
  const auto holder = Holder();
  if (!holder) return;
  const DispatchClient control = holder->Control();
  if (event == EditorEvent::Activated) {
    // Being created and sized makes most controls dirty, and is nothing to store.
    if (!activated_) holder->SaveChanges();
    Grid().OnCellActivate(Row(), Column(), this, holder->ControlHwnd(), control.Object());
    if (holder->IsRetired()) return;
    holder->SetText(openedText_);
    givenText_ = holder->Text();
    activated_ = true;
  } else if (event == EditorEvent::Deactivated) {
    if (activated_ && !cancelling_) WriteBack(*holder);
    Grid().OnCellDeactivate(Row(), Column(), this, holder->ControlHwnd(), control.Object());
  } else {
    activated_ = false;
  }
}

std::shared_ptr<ControlWindow> CQVOCXCell::Holder() const {
  return IsEditing() ? std::static_pointer_cast<ControlWindow>(Editor()) : nullptr;
}

std::shared_ptr<CQVStream> CQVOCXCell::FindState() const {
  CQVGrid& grid = Grid();
  const auto streamAt = [&](CellPos cell) {
    return std::dynamic_pointer_cast<CQVStream>(grid.GetCellExtraData(cell.row, cell.column));
  };
  if (auto own = streamAt(Anchor())) return own;
  for (const Axis axis : kAxes) {
    const int line = Anchor()[axis];
    const CQVCellSettings* settings = grid.GetLineSettings(axis, line, kCurrentSheet);
    if (!settings || settings->Get(kOCXClassName) != look_.ocxClassName) continue;
    if (auto lineDefault = streamAt(CellPos::On(axis, line, kWholeLine))) return lineDefault;
  }
  return nullptr;
}

void CQVOCXCell::WriteBack(const ControlWindow& holder) {
  CQVGrid& grid = Grid();
  const CellPlace place(*this);
  const std::optional<std::string> text = holder.Text();
  const std::shared_ptr<CQVStream> state = holder.SaveChanges();
  if (!place.StillHolds()) return;
  grid.SetCellInvalid(false);
  if (text && text != givenText_) grid.StoreCellText(Anchor().row, Anchor().column, *text);
  if (state && place.StillHolds()) grid.SetCellExtraData(Anchor().row, Anchor().column, state);
}

bool CQVOCXCell::PrintControl(HDC dc, const RECT& rect) const {
  CQVGrid& source = Grid().PrintedGrid();
  if (source.ShownSheet() != Grid().CurrentSheet()) return false;
  const auto cell = source.GetCellObject(Row(), Column());
  const auto control = ComPtr<IDispatch>::Adopt(cell ? cell->GetControlDispatch() : nullptr);
  return control && SUCCEEDED(OleDraw(control.Get(), DVASPECT_CONTENT, dc, &rect));
}

}  // namespace qv
