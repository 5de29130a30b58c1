// The cell that is edited in another ActiveX control. The control gets the cell's text as its
// "Text" property and gives it back on closing; the rest of its state is kept with the cell as a
// stream.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cells/editing_cell.h"

namespace qv {

class ControlWindow;
class CQVStream;

class CQVOCXCell : public EditingCell {
 public:
  static constexpr std::string_view kClassName = "CQVOCXCell";

  CQVOCXCell();

  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT /*character*/, UINT /*repeat*/, UINT /*flags*/) override {}
  void CancelEdit() override;
  RECT GetEditRect() const override;
  bool ValidateText(const std::string& /*text*/) override { return true; }
  IDispatch* GetControlDispatch() override;

 protected:
  std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) override;
  void RevealEditor(bool takeFocus) override;
  bool CanOpen() const override { return EditingCell::CanOpen() && !IsProtected(); }
  // The host hears only of activation: before the text goes in, and after it has come out.
  void TellHost(EditorEvent event) override;

 private:
  // Null while the editor is closed.
  std::shared_ptr<ControlWindow> Holder() const;
  // The cell's own stream, else the default of its row or its column for the same class.
  std::shared_ptr<CQVStream> FindState() const;
  void WriteBack(const ControlWindow& holder);
  bool PrintControl(HDC dc, const RECT& rect) const;

  // What the control made of the cell's text. Only another text is stored.
  std::optional<std::string> givenText_;
  // The control has been given the text, and so has one to give back.
  bool activated_ = false;
  bool cancelling_ = false;
};

}  // namespace qv
