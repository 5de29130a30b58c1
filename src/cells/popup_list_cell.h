// An edit cell with a drop button that opens its items in a popup: the base of the combo box and
// the drop-down grid cells. It completes typed text from the items, and sees to it that the popup
// and the cell can each go away without the other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cells/cell_list.h"
#include "cells/edit_cell.h"
#include "cells/popup.h"
#include "model/grid_messages.h"

namespace qv {

class PopupListCell : public CQVEditCell {
 public:
  explicit PopupListCell(ListItems::Kind kind) : list_(*this, kind) {}
  ~PopupListCell() override;

  CellList& List() { return list_; }
  // Null while the list is closed.
  const std::shared_ptr<CPopup>& Popup() const { return popup_; }
  void ShowList(bool show);
  bool HasFocusedPopup() const override;
  // In client coordinates.
  RECT GetButtonRect() const { return ButtonIn(GetCellRect(true)); }

  void ApplySettings() override;
  // Keeps the editor while the focus is in the list, or while the mouse is pressed on the button
  // (on the text too, for a combo box whose grid has the focus): that press is the cell's own.
  void Deactivate() override;
  void DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) override;
  std::string FormatValue(std::string text) override;
  std::string GetText() override;
  // A list that refuses other texts refuses, as it does a typed character, an edited text that is
  // not one of its items (or, in a cell of several choices, not made of them).
  bool ValidateText(const std::string& text) override;
  bool TakesPasted(std::string& text, std::string& /*refusal*/) override {
    return list_.TakesPasted(text, Separator());
  }
  void ShowEditor(bool show, bool takeFocus) override;
  void EndEdit() override;
  void CancelEdit() override;
  void DestroyEditor() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT character, UINT repeat, UINT flags) override;
  void OnSetCursor(UINT flags, POINT point) override;
  // Takes what is selected in the popup.
  void OnSelChange() override;
  // The same for a popup that may have changed its selection without a word, as a list box of
  // several choices does for Space. Nothing happens when the choices are those taken already.
  void TakeChangedChoices();

  // For the cell's windows.
  void OnListLostFocus();
  // True when the character has been dealt with, by completing the text or by refusing it.
  bool CompleteWith(char character);

 protected:
  virtual RECT ButtonIn(const RECT& cell) const = 0;
  virtual bool CanShowList() const { return IsEditing(); }
  // The editor stays open when the cell is left with the grid's window focused and the mouse on
  // the cell's text.
  virtual bool StaysUnderMouse() const { return false; }
  // Returns the popup, created but not yet shown, or null.
  virtual std::shared_ptr<CPopup> MakePopup() = 0;
  // Fills and shows Popup(), and gives it the focus.
  virtual void RevealPopup() = 0;
  // What is selected in Popup(). Nothing when that is no choice at all.
  virtual std::optional<std::vector<ListChoice>> Choices() const = 0;
  // What stands between the texts of several choices.
  virtual std::string_view Separator() const { return {}; }
  // Follows a choice that the host has heard of. `shown` is the cell's new text.
  virtual void TakeChoice(const std::string& shown) = 0;

  // Where a list begins: the cell's lower edge.
  RECT GetListEdge() const;
  bool HasWritableEditor() const;
  // Puts the text into the editor, if there is one, to be committed when that closes.
  void ShowChoice(const std::string& shown);
  std::string StoredText(const std::string& shown) const;
  // Validates a choice and stores it at once when asked. False when it is refused.
  bool AcceptChoice(const std::string& shown, bool store);

  std::shared_ptr<CQVEditCellEdit> NewEditWindow() override;
  bool KeepsFocusInGrid(HWND window) const override;

  CellList list_;

 private:
  void OpenList();
  void CloseList();
  bool IsOnButton(POINT point) const { return IsEditing() && Contains(GetButtonRect(), point); }
  template <typename Convert>
  std::string ConvertEach(const std::string& text, Convert convert) const;
  template <typename TextOf>
  std::string JoinChosen(TextOf textOf) const;

  std::shared_ptr<CPopup> popup_;
  // The last choice, which tells apart items that look alike.
  std::vector<ListChoice> chosen_;
  // The press on the button that is on its way has closed the list, and must not open it again.
  bool justClosed_ = false;
  // A sheet that does not show its current cell has the button mark it.
  bool invertsButton_ = false;
};

// Makes a popup class the list of a cell. The link holds for as long as the cell keeps the popup.
template <typename Base>
class CellPopup : public Base {
 public:
  explicit CellPopup(PopupListCell& cell)
      : cell_(std::static_pointer_cast<PopupListCell>(cell.shared_from_this())) {}

  std::shared_ptr<PopupListCell> OwnerCell() const {
    auto cell = cell_.lock();
    return cell && cell->Popup().get() == this ? cell : nullptr;
  }

 protected:
  // The cell and its grid outlive the call. Nothing passes the message on.
  virtual std::optional<LRESULT> OnCellMessage(PopupListCell& cell, UINT message, WPARAM wParam,
                                               LPARAM lParam) = 0;

  LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
    return Base::WindowProc(message, wParam, lParam);
  }

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) final {
    if (const auto cell = OwnerCell()) {
      const auto alive = cell->Grid().KeepAlive();
      if (message == Messages().popupLostFocus) cell->OnListLostFocus();
      if (const auto reply = OnCellMessage(*cell, message, wParam, lParam)) return *reply;
    }
    return PassOn(message, wParam, lParam);
  }

  std::weak_ptr<PopupListCell> cell_;
};

}  // namespace qv
