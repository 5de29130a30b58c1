// An edit cell whose text, when it is too wide, runs on through the empty overflow cells to its
// right. Each cell draws its own stretch of that text, so that any one can be repainted alone.
#pragma once

#include <string>

#include "cells/edit_cell.h"

namespace qv {

class CQVOverFlowCell : public CQVEditCell {
 public:
  static constexpr std::string_view kClassName = "CQVOverFlowCell";

  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  void ShowEditor(bool show, bool takeFocus) override;
  // Wide enough for the text.
  RECT GetEditRect() const override;

 protected:
  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;

 private:
  struct Run {
    std::string text;
    int distance = 0;  // From the left edge of its own cell to this one's.
  };

  std::string TextAt(CellPos cell) const;
  Run FindRun(int reach) const;

  int textWidth_ = 0;  // When the editor opened.
};

}  // namespace qv
