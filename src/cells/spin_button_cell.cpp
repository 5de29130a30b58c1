/*
 * Draws a pair of arrows at the right edge of an integer cell and turns presses on them into steps
 * of one. A press takes over editing, restarts the tick timer, writes the next number into the
 * editor and makes this cell the tracked one. Further ticks come back through OnLButtonDown, where
 * the distance between the shown and the stored number sets the next delay.
 */
#include "cells/spin_button_cell.h"

#include <climits>
#include <cmath>

#include "cells/button_face.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr SIZE kArrowsSize{11, 13};
constexpr UINT kDelayAfterDoubleClickMs = 1000;

// Empty when the cell is too narrow for it.
RECT ButtonIn(RECT cell, int width = GetSystemMetrics(SM_CXHTHUMB)) {
  // A cell from 0 to 100 with a width of 17 gives 83 to 100. A cell of 10 gives 10 to 10, which no
  // click can hit and which leaves the whole cell to the editor.
  cell.left = Width(cell) < width ? cell.right : cell.right - width;
  return cell;
}

// Here a maximum of 0 is no limit.
bool CanStepTo(double value, const CellProperties& look) {
  // Values are stepped as doubles, so that INT_MAX + 1 is refused here instead of overflowing.
  // Step relies on this range check for its cast to int.
  if (value < INT_MIN || value > INT_MAX) return false;
  if (look.minValue == 0 && look.maxValue == 0) return true;
  return value >= look.minValue && (value <= look.maxValue || look.maxValue == 0);
}

}  // namespace

void CQVSpinBtnCell::ApplySettings() {
  CQVIntCell::ApplySettings();
  // The format is set after the base class has applied its settings, so that "#" is the one that
  // stays.
  invertButton_ = !Grid().Settings().showCurrentCell;
  SetFormat("#");
}

void CQVSpinBtnCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  // This comes first because it can open the editor, and the tests of IsEditing() and Edit() below
  // depend on that.
  ShowPermanentEditor(canvas);
  const bool hasButton =
      canvas.kind != Canvas::Kind::Tip && (IsEditing() || look_.editEvent == EditEvent::Always);
  const RECT button = ButtonIn(Inset(frame, 0, 0, 1, 1),
                               ToDevice(canvas, Axis::Column, GetSystemMetrics(SM_CXHTHUMB)));
  // An editor that can be written in shows the text itself. Otherwise the text is painted here,
  // short of the button so that it does not run under the arrows.
  if (const auto edit = Edit(); !edit || edit->IsReadOnly()) {
    CQVIntCell::DrawContent(canvas, frame, Inset(textArea, 0, 0, hasButton ? Width(button) : 0, 0));
  }
  if (!hasButton) return;
  const GroupClip clip(*this, canvas, frame);
  DrawButtonFace(canvas, button, Grid().GetBitmap(IDB_SPIN_ARROWS), kArrowsSize);
  if (invertButton_) InvertRect(canvas.dc, &button);
}

void CQVSpinBtnCell::Deactivate() {
  // Only a press on the button is the button's own; a mouse that rests there keeps nothing.
  if (!IsKeyDown(VK_LBUTTON) || !IsOnButton(CursorPosition(Grid().Hwnd()))) {
    CQVIntCell::Deactivate();
    return;
  }
  SetFocus(EditorWindow());
  Grid().SetActiveCell(nullptr);
}

void CQVSpinBtnCell::OnLButtonDown(UINT flags, POINT point) {
  if (!IsOnButton(point)) {
    Grid().OnLButtonDown(flags, point);
    return;
  }
  // An editor that is always shown is committed only when it is the current cell's.
  if (!TakeOverEditing()) return;
  // SetTimer with the same window and id replaces the running timer, so each tick sets its own
  // successor. The delay is taken before the step: the first press finds a distance of 0.
  SetTimer(Grid().Hwnd(), kCellTickTimer, RepeatDelay(DistanceFromStored()), nullptr);
  if (const auto text = Step(point)) Grid().OnCellTextChanged(Row(), Column(), *text);
  TrackPress();
}

void CQVSpinBtnCell::OnLButtonDblClk(UINT flags, POINT point) {
  if (!IsOnButton(point)) {
    CQVIntCell::OnLButtonDblClk(flags, point);
    return;
  }
  if (!TakeOverEditing()) return;
  if (DistanceFromStored() == 0) {
    // The release ends the repeating, and must be seen wherever it happens.
    SetCapture(Grid().Hwnd());
    SetTimer(Grid().Hwnd(), kCellTickTimer, kDelayAfterDoubleClickMs, nullptr);
  }
  Step(point);
  TrackPress();
}

void CQVSpinBtnCell::OnSetCursor(UINT flags, POINT point) {
  if (IsOnButton(point)) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  } else {
    Grid().SetGridCursor(flags, point);
  }
}

RECT CQVSpinBtnCell::GetEditRect() const {
  RECT rect = CQVIntCell::GetEditRect();
  rect.right = ButtonIn(GetCellRect(true)).left;
  return rect;
}

// A distance of 0 gives 400 ms, 1 to 9 give 150 ms, and from 10 on it is 100 ms.
UINT CQVSpinBtnCell::RepeatDelay(double distance) {
  constexpr UINT kFirstMs = 400;
  constexpr UINT kSlowMs = 150;
  constexpr UINT kFastMs = 100;
  constexpr double kSlowSteps = 9;
  if (distance == 0) return kFirstMs;
  return distance > kSlowSteps ? kFastMs : kSlowMs;
}

void CQVSpinBtnCell::RevealEditor(bool takeFocus) {
  // An editor that is always shown opens inside the paint that draws its button.
  if (look_.editEvent != EditEvent::Always) Grid().InvalidateCell(Row(), Column());
  CQVIntCell::RevealEditor(takeFocus);
}

bool CQVSpinBtnCell::IsOnButton(POINT point) const {
  return IsEditing() && Contains(ButtonIn(GetCellRect(true)), point);
}

double CQVSpinBtnCell::DistanceFromStored() {
  const double shown = LeadingInteger(GetText());
  return std::abs(shown - LeadingInteger(FetchText()));
}

std::optional<std::string> CQVSpinBtnCell::Step(POINT point) {
  const auto edit = Edit();
  if (!edit) return std::nullopt;
  SetFocus(edit->Hwnd());
  // Window coordinates grow downwards, so a point above the cell's middle steps up; the middle
  // itself steps down.
  const bool up = point.y < Center(GetCellRect(true)).y;
  const double value = LeadingInteger(GetText()) + (up ? 1 : -1);
  // SetFocus sends messages before it returns, and their handlers may have ended the editing, so
  // this is asked again.
  if (!IsEditing() || !CanStepTo(value, look_)) return std::nullopt;
  const std::string text = FormatValue(std::to_string(static_cast<int>(value)));
  edit->SetTextQuietly(ApplyMask(text));
  edit->SetModified(true);
  return text;
}

void CQVSpinBtnCell::TrackPress() {
  // The handlers that ran during the press may have closed the editor, and then there is nothing
  // left to track. The cell must be owned by a shared_ptr.
  if (IsEditing()) Grid().SetTrackingCell(shared_from_this());
}

}  // namespace qv
