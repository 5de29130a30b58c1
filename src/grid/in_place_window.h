// A window that a cell object opens over its cell. It knows its cell for as long as it is open, and
// is never destroyed from inside its own message handling.
#pragma once

#include <memory>

#include "framework/ui/window.h"

namespace qv {

class CQVGridCellObject;

// The grid's window routes the notifications of children from this identifier on to their cells.
inline constexpr int kFirstEditorId = 28400;
// The buttons beside an editor.
inline constexpr int kAcceptButtonId = 28126;
inline constexpr int kDeleteButtonId = 28127;
// The list box of a combo box cell.
inline constexpr int kDropListId = 28047;

// The first identifier from `first` on that no child of `parent` has.
int FreeChildId(HWND parent, int first = kFirstEditorId);

// Make it with std::make_shared.
class InPlaceWindow : public SharedWindow {
 public:
  explicit InPlaceWindow(CQVGridCellObject& cell);

  // Null once the window is retired. Ask again after anything that can fire an event.
  std::shared_ptr<CQVGridCellObject> Cell() const { return cell_.lock(); }
  bool IsRetired() const { return cell_.expired(); }
  // Cuts the link to the cell and hides the window, which destroys itself when its queued messages
  // have been handled. The focus, if it is here, goes to `heir`.
  void Retire(HWND heir);

  void SetFont(HFONT font);
  // Sets the text without the change notification that means the user has typed.
  void SetTextQuietly(const std::string& text);

 protected:
  // The messages of a window that is not retired. The cell and its grid outlive the call.
  virtual LRESULT OnCellMessage(CQVGridCellObject& cell, UINT message, WPARAM wParam,
                                LPARAM lParam);
  // The window is about to be destroyed, retired or not. Its children still exist.
  virtual void OnDestroying() {}

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) final;

  std::weak_ptr<CQVGridCellObject> cell_;
};

}  // namespace qv
