#include "cells/grid_popup.h"

#include <algorithm>

#include "framework/ui/gdi.h"
#include "grid/cell_object.h"
#include "grid/editor_commands.h"
#include "grid/message_routing.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

using EditCommand = CQVGridPopup::EditCommand;

constexpr UINT kTipDelayMs = 5000;
// As a scroll bar code, neither bar.
constexpr int kNoScrollBars = 4;

struct EditCommandInfo {
  EditCommand command;
  UINT key;  // With Ctrl.
  UINT message;
};
constexpr EditCommandInfo kEditCommands[] = {{EditCommand::Clear, VK_CLEAR, WM_CLEAR},
                                             {EditCommand::Copy, 'C', WM_COPY},
                                             {EditCommand::Cut, 'X', WM_CUT},
                                             {EditCommand::Paste, 'V', WM_PASTE}};

template <typename T>
const EditCommandInfo* FindEditCommand(T EditCommandInfo::*field, T value) {
  const auto* found = std::ranges::find(kEditCommands, value, field);
  return found == std::end(kEditCommands) ? nullptr : found;
}

}  // namespace

CQVGridPopup::CQVGridPopup() {
  SetCellTipDelay(kTipDelayMs);
  CQVGridPopup::InitCellTypes();
  SetDefaultProperties();
}

CQVGridPopup::~CQVGridPopup() { DetachGrid(); }

void CQVGridPopup::InitCellTypes() {
  CQVGrid::InitCellTypes();
  settings_.count = {};
}

void CQVGridPopup::SetDefaultProperties() {
  // There is neither a sheet nor a window yet, so these only need recording.
  SetCommonDefaults();
  CQVGridSettings& defaults = settings_;
  defaults.rowColUnits = SizeUnits::Pixels;
  defaults.sizingRegionWidth = 6;
  defaults.oleDragAndDrop = false;
  defaults.scrollBar = {false, false};
  defaults.disableNoScroll = kNoScrollBars;
  defaults.thumbScroll = true;

  SetSheetFontName("Arial", false, kCurrentSheet);
  SetSheetFontSize(10, false, kCurrentSheet);
  SetSheetFontBold(false, false, kCurrentSheet);
  defaults.defaultSizePixels = {};
  defaults.defaultSizeChars = {};
  SaveGridSettings(&Template());
}

void CQVGridPopup::AttachGrid() {
  if (CQVGrid::Hwnd()) return;
  SetHostWindow(Hwnd());
  InitGrid();
  InitSheetSettings();
  ActivateSheet(0);
}

void CQVGridPopup::DetachGrid() {
  SetReady(false);
  CellCache().Clear();
  SetHostWindow(nullptr);
}

void CQVGridPopup::ShowPopup(const RECT& rect) {
  const auto alive = KeepAlive();
  AttachGrid();
  PlaceWindow(Hwnd(), rect);
  OnShowPopup();
  RecalcGridRect();
  UpdateCellCache();
  ShowAt(rect);
  SetFocus(Hwnd());
}

RECT CQVGridPopup::AutoSize(bool move) {
  const RECT present = WindowRect(Hwnd());
  const RECT fitted = RectAt(TopLeft(present), {AutoSizedExtent(Axis::Column, Width(present)),
                                                AutoSizedExtent(Axis::Row, Height(present))});
  if (move && fitted != present) {
    PlaceWindow(Hwnd(), fitted);
    UpdateCellCache();
  }
  return fitted;
}

void CQVGridPopup::RecalcGridRect() {
  RecalcFixedAreas(GetGridDC());
  UpdateCellCache(CacheUpdate::LayoutOnly);
}

LRESULT CQVGridPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CQVGrid::Hwnd()) {
    if (HandleMouse(message, static_cast<UINT>(wParam), PointFromLParam(lParam))) return 0;
    if (const auto reply = RouteViewMessage(*this, message, wParam, lParam)) return *reply;
    if (const auto reply = HandleMessage(message, wParam, lParam)) return *reply;
  }
  return CPopup::WindowProc(message, wParam, lParam);
}

std::optional<LRESULT> CQVGridPopup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      HandleKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_CHAR:
      HandleChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      HandleCommand(wParam, lParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return ColorControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETFOCUS:
      SetHasFocus(true);
      if (!IsCellInvalid()) InvalidateSelection();
      return 0;
    case WM_KILLFOCUS:
      if (!Encloses(reinterpret_cast<HWND>(wParam))) ClearCurrentCell();
      return std::nullopt;
    case WM_DESTROY:
      DetachGrid();
      return 0;
    default:
      if (message != Messages().gcoLostFocus)
        return RouteCellMessage(*this, message, wParam, lParam);
      EndEditOnFocusLoss(*this, reinterpret_cast<HWND>(lParam));
      if (!CommitAddRow()) SetCellInvalid(false);
      OnFocusGoesTo(GetFocus());
      return 0;
  }
}

bool CQVGridPopup::HandleMouse(UINT message, UINT keys, POINT point) {
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) SetCapture(Hwnd());
  if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) ReleaseGridMouse(*this);
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) {
    SetFocus(Hwnd());
  }
  return RouteMouse(*this, message, keys, point);
}

void CQVGridPopup::HandleKeyDown(UINT key, UINT repeat, UINT flags) {
  if (const auto cell = GetCurrentCellObject()) {
    OnCellKeyDown(cell->Row(), cell->Column(), cell.get(), key, repeat, flags);
  }
  const auto cell = GetCurrentCellObject();
  const auto* edit = IsKeyDown(VK_CONTROL) ? FindEditCommand(&EditCommandInfo::key, key) : nullptr;
  if (edit) {
    OnEditCommand(edit->command);
  } else if (key == VK_ESCAPE) {
    if (cell) cell->CancelEdit();
  } else if (!cell) {
    OnKeyDown(key, repeat, flags);
  } else if (!cell->IsProtected()) {
    cell->OnKeyDown(key, repeat, flags);
  }
}

void CQVGridPopup::HandleChar(UINT character, UINT repeat, UINT flags) {
  // The key of an edit command has done its work already.
  if (IsCtrlCommand()) return;
  OnCellChar(CurrentRow(), CurrentColumn(), GetCurrentCellObject().get(), character, repeat, flags);
  if (const auto cell = GetCurrentCellObject(); cell && !cell->IsProtected()) {
    cell->OnChar(character, repeat, flags);
  }
}

void CQVGridPopup::HandleCommand(WPARAM wParam, LPARAM lParam) {
  const auto command = static_cast<EditCommand>(LOWORD(wParam));
  if (FindEditCommand(&EditCommandInfo::command, command)) {
    OnEditCommand(command);
  } else {
    HandleEditorCommand(*this, wParam, lParam);
  }
}

void CQVGridPopup::OnEditCommand(EditCommand command) {
  if (const HWND focus = GetFocus(); focus != Hwnd()) {
    const auto* edit = FindEditCommand(&EditCommandInfo::command, command);
    if (focus && edit) SendMessage(focus, edit->message, 0, 0);
    return;
  }
  switch (command) {
    case EditCommand::Clear:
      return Clear();
    case EditCommand::Copy:
      Copy();
      return;
    case EditCommand::Cut:
      return Cut();
    case EditCommand::Paste:
      return Paste();
  }
}

std::optional<LRESULT> CQVGridPopup::ColorControl(HDC dc, HWND control) {
  const auto cell = CellAt(*this, MapPoint(Center(WindowRect(control)), nullptr, Hwnd()));
  if (!cell) return std::nullopt;
  SetBkColor(dc, cell->Look().backColor);
  SetTextColor(dc, cell->Look().textColor);
  return reinterpret_cast<LRESULT>(GetBrush(cell->Look().backColor));
}

}  // namespace qv
