// Cells that open a push button in place of an editor, and tell the host when it is clicked: one
// that fills the cell and carries its text, and a small " ... " for the host to open a dialog.
#pragma once

#include <memory>
#include <string>

#include "cells/editing_cell.h"

namespace qv {

// What the grid's OnCellNotify is told.
inline constexpr int kButtonClicked = 0;
inline constexpr int kButtonDoubleClicked = 5;

class CQVButtonCell : public EditingCell {
 public:
  static constexpr std::string_view kClassName = "CQVButtonCell";

  CQVButtonCell() { look_.controlStyles.primary |= WS_BORDER; }

  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  void BeginEdit() override {}
  void OnLButtonDown(UINT flags, POINT point) override;
  void PositionEditor() override { PlaceEditor(GetButtonRect()); }
  void OnClicked() override;
  void OnDoubleClicked() override;

  virtual RECT GetButtonRect() const { return GetEditRect(); }

 protected:
  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;
  void RevealEditor(bool takeFocus) override;
  bool StaysOpen() const override { return IsAlwaysShown(); }

  bool IsAlwaysShown() const { return look_.editEvent == EditEvent::Always; }

 private:
  void Notify(int code);
};

class CQVDialogPromptCell : public CQVButtonCell {
 public:
  static constexpr std::string_view kClassName = "CQVDialogPromptCell";

  void Deactivate() override;
  void ShowEditor(bool show, bool takeFocus) override;
  RECT GetButtonRect() const override;

 protected:
  std::string TextToEdit() override { return std::string(kPromptCaption); }
  bool StaysOpen() const override { return false; }
};

}  // namespace qv
