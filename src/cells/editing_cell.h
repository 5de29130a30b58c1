// What every cell with an in-place window shares: when the window opens, committing, refusing and
// cancelling, the events that go with them, and staying safe when a handler rebuilds the grid. A
// derived class makes the window and moves text into and out of it.
#pragma once

#include <memory>
#include <string>

#include "cells/cell_place.h"
#include "grid/cell_object.h"
#include "grid/in_place_window.h"

namespace qv {

class EditingCell : public CQVGridCellObject {
 public:
  ~EditingCell() override;

  void Activate() override;
  void Deactivate() override;
  void BeginEdit() override;
  void EndEdit() override;
  // Closes without validating or storing.
  void CancelEdit() override;
  void ShowEditor(bool show, bool takeFocus) override;
  void CreateEditor(HWND parent) override;
  void DestroyEditor() override;
  void PositionEditor() override;
  RECT GetEditRect() const override;
  bool IsEditing() const override { return EditorWindow() != nullptr; }
  HWND EditorWindow() const override { return editor_ ? editor_->Hwnd() : nullptr; }
  std::string GetText() override;
  void OnLButtonUp(UINT flags, POINT point) override;

  // For the cell's windows.
  // Commits, and has the grid act on the key unless the text was refused. A plain key is the
  // cell's own, which the keys held at that moment do not change.
  void LeaveWithKey(UINT key, LPARAM keyData, bool plain = false);
  // Ends the edit when the focus has left the grid altogether.
  void OnEditorLostFocus(HWND newFocus);
  // Makes this the current and the edited cell. False when another cell refuses to be left.
  bool TakeOverEditing();

 protected:
  enum class EditorEvent { Created, Activated, Deactivated, Destroyed };

  // Returns the created window with its font, still hidden, or null. See EditorOptions.
  virtual std::shared_ptr<InPlaceWindow> MakeEditor(HWND parent) = 0;
  // The text that the editor opens with: the stored one, formatted.
  virtual std::string TextToEdit();
  // Puts the text in, and positions the window.
  virtual void LoadEditor(const std::string& text);
  virtual void RevealEditor(bool takeFocus);
  // Only a modified editor is validated and stored.
  virtual bool IsModified() const { return false; }
  virtual void SetModified(bool /*modified*/) {}
  // The editor stays open because the cell is invalid.
  virtual void OnCommitRefused();
  // Retires the windows that the cell has besides the editor.
  virtual void RetireOtherWindows() {}
  virtual bool CanOpen() const { return look_.editEvent != EditEvent::Never; }
  // Closing tells the host, and leaves the window where it is.
  virtual bool StaysOpen() const { return false; }
  // Calls the grid's hook for the event.
  virtual void TellHost(EditorEvent event);
  // The focus is still the cell's when it goes to such a window.
  virtual bool KeepsFocusInGrid(HWND window) const;

  // A hidden child of `parent` with the first free identifier.
  static WindowOptions EditorOptions(HWND parent, const char* className, DWORD style);
  const std::shared_ptr<InPlaceWindow>& Editor() const { return editor_; }
  // The part of a rectangle of this cell that lies in the cell's band of the grid.
  RECT ClipToBand(const RECT& rect) const;
  // Moves the editor to that part of the rectangle, unless it is there already.
  void PlaceEditor(const RECT& rect, SIZE atLeast = {});
  // DrawContent for an editor that lies further in than the text, which would show beside it.
  void DrawUnderInsetEditor(const Canvas& canvas, const RECT& frame, const RECT& textArea);
  // Which cell typing leaves selected: the current cell of a larger selection may keep it, or the
  // selection may shrink to the typed cell.
  enum class TypingSelection { KeepBlock, OnlyThisCell };
  // For a character typed on the closed cell: makes the cell current and opens the editor. True
  // when the editor is to get the character.
  bool OpenForTyping(UINT character, TypingSelection selection = TypingSelection::KeepBlock);

 private:
  void Open(bool takeFocus);
  void Close();
  void Commit(const CellPlace& place);
  void LeaveEditMode();

  std::shared_ptr<InPlaceWindow> editor_;
  // While the host hears of the closing, nothing that it does closes or destroys the editor.
  bool closing_ = false;
  bool refused_ = false;
};

}  // namespace qv
