// An integer cell whose editor has a pair of arrows beside it. A press steps the value by one, and
// repeats faster the longer it is held.
#pragma once

#include <optional>

#include "cells/numeric_cells.h"

namespace qv {

class CQVSpinBtnCell : public CQVIntCell {
 public:
  static constexpr std::string_view kClassName = "CQVSpinBtnCell";

  CQVSpinBtnCell() { CQVGridCellObject::SetFormat("#"); }

  void ApplySettings() override;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  void Deactivate() override;
  // The grid calls it again at each tick of the repeat timer.
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnSetCursor(UINT flags, POINT point) override;
  RECT GetEditRect() const override;

  // Milliseconds until a held button steps again, when the value is that far from the stored one.
  static UINT RepeatDelay(double distance);

 protected:
  void RevealEditor(bool takeFocus) override;

 private:
  bool IsOnButton(POINT point) const;
  double DistanceFromStored();
  // Steps up or down by the half of the button that the point is in. Gives the editor's new text.
  std::optional<std::string> Step(POINT point);
  void TrackPress();

  // Marks the cell where the sheet does not show its current cell.
  bool invertButton_ = false;
};

}  // namespace qv
