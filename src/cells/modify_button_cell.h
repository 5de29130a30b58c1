// An edit cell whose editor has two picture buttons beside it: ACCEPT commits the text, and DELETE
// commits an empty one.
#pragma once

#include <memory>
#include <vector>

#include "cells/edit_cell.h"

namespace qv {

class CQVModBtnCell : public CQVEditCell {
 public:
  static constexpr std::string_view kClassName = "CQVModBtnCell";

  CQVModBtnCell() { look_.controlStyles.primary = ES_AUTOHSCROLL | ES_WANTRETURN; }
  ~CQVModBtnCell() override;

  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override {
    DrawUnderInsetEditor(canvas, frame, textArea);
  }
  void PositionEditor() override;
  RECT GetEditRect() const override;
  void OnAccept() override;
  void OnDelete() override;

 protected:
  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;
  void RevealEditor(bool takeFocus) override;
  void RetireOtherWindows() override;

 private:
  // From left to right.
  std::vector<std::shared_ptr<InPlaceWindow>> buttons_;
};

}  // namespace qv
