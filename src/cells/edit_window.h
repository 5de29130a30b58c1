// The edit control of an edit cell. It decides which keys edit and which leave the cell, types
// through the cell's input mask, and grows with its text.
#pragma once

#include <string>

#include "grid/in_place_window.h"

namespace qv {

class CQVEditCell;

class CQVEditCellEdit : public InPlaceWindow {
 public:
  struct Range {
    int start = 0;
    int end = 0;

    int Length() const { return end - start; }
  };

  explicit CQVEditCellEdit(CQVEditCell& cell);

  std::string Text() const { return WindowText(Hwnd()); }
  Range Selected() const;
  // An end of -1 is the end of the text. The caret is scrolled into view.
  void Select(int start, int end);
  void SelectCharacter(int position) { Select(position, position + 1); }
  bool IsModified() const;
  void SetModified(bool modified);
  bool IsReadOnly() const;
  void SetFormattingRect(const RECT& rect);
  // Whether a typed character is being handled.
  bool IsTyping() const { return typing_; }
  // What the text has needed of an auto-sized cell, which follows at its next paint.
  SIZE GrownSize() const { return grown_; }
  // Marks the text modified and tells the grid's window, as the control does after typing.
  void NotifyChange();

 protected:
  LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                        LPARAM lParam) override;

  // A character that the host has seen. Enter and Tab never come here.
  virtual void Type(CQVEditCell& cell, UINT character, LPARAM keyData);
  // Whether a paste is typed, one character after the other, so that what the editor would not
  // take from the keys it does not take from the clipboard either.
  virtual bool PastesAsTyped(const CQVEditCell& cell) const;
  // Puts the character at the selection if the mask takes it there, and moves on.
  void TypeMasked(CQVEditCell& cell, char character);
  // Filling the last allowed position moves on to the next cell.
  void TabOnIfFull(const CQVGridCellObject& cell, int position);

 private:
  void OnChar(CQVEditCell& cell, UINT character, LPARAM keyData);
  void PasteAsTyped(CQVEditCell& cell);
  void OnKeyDown(CQVEditCell& cell, UINT message, UINT key, LPARAM keyData);
  void HandleKey(CQVEditCell& cell, UINT key, LPARAM keyData, bool passKeys);
  bool HandleMaskKey(CQVEditCell& cell, UINT key);
  bool MovesInsideText(UINT key) const;
  void OnLButtonDown(CQVEditCell& cell, WPARAM keys, LPARAM point);
  void ShowMasked(CQVEditCell& cell, const std::string& text, int position);
  void GrowToText(CQVEditCell& cell);

  bool typing_ = false;
  // TabOnIfFull has posted a Tab that has not come yet.
  bool ownTab_ = false;
  SIZE grown_{};
};

}  // namespace qv
