// What the combo box, drop-down list and drop-down grid cells share: loading their items, mapping
// between values and shown texts, telling the host of a choice, and filling a list control.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cells/cell_place.h"
#include "cells/list_items.h"
#include "grid/cell_object.h"
#include "grid/grid.h"

namespace qv {

// Bits of a list cell's extended control style, besides kMapValues.
inline constexpr DWORD kDropOnOpen = 0x1;
inline constexpr DWORD kCompleteTyping = 0x2;
inline constexpr DWORD kRefuseUnlisted = 0x4;
inline constexpr DWORD kFitListWidth = 0x8;
inline constexpr DWORD kStoreValues = 0x10 | kMapValues;

class CellList : public ListItems {
 public:
  CellList(CQVGridCellObject& cell, Kind kind) : ListItems(kind), cell_(cell) {}

  // Whether the cell's extended control style has all of these bits.
  bool HasStyle(DWORD bits) const { return (cell_.Look().extendedControlStyle & bits) == bits; }
  int RowsToShow() const { return cell_.Grid().GetDropDownRowCount(Count()); }

  // Replaces the items with the cell's valid strings.
  void Load();
  // The shown text of the item with this value; any other text is left alone.
  std::string ShownTextOf(std::string value) const;
  // What is stored for an item, or for a typed text: the item's value if the cell stores values.
  std::string StoredText(const ListChoice& choice) const;
  std::string StoredText(std::string shown) const;
  void ReportChoices(const std::vector<ListChoice>& choices);
  // For a typed character that completes to no item. True, after a beep, when it is not allowed.
  bool RefusesUnlisted() const;
  // For a text that is pasted: false when the style refuses it, not being made of items (joined
  // by the separator, if there is one). Loads the items.
  bool TakesPasted(const std::string& text, std::string_view separator);
  // In the font of the given window.
  int WidestText(HWND window) const;

 private:
  CQVGridCellObject& cell_;
};

// A list box or a combo box showing a cell's items. It may sort them, so a position in it is not
// an item's index.
class ItemControl {
 public:
  static ItemControl ListBox(HWND window);
  static ItemControl ComboBox(HWND window);

  void Fill(const ListItems& items) const;
  // Both give -1 for what is not there.
  int ItemAt(int position) const;
  int PositionOf(int item) const;

 private:
  struct MessageIds {
    UINT reserve, add, count, setData, getData;
  };

  ItemControl(HWND window, MessageIds ids) : window_(window), ids_(ids) {}

  HWND window_;
  MessageIds ids_;
};

// Runs `report`, in which the cell's editor may be closed and its object replaced: starting a new
// record does that, as does a handler that refreshes the grid. Returns the object that carries on,
// editing again if it is still the current cell; null when the cell is no longer where it was.
template <typename Cell, typename Report>
std::shared_ptr<Cell> CarryOnAfter(Cell& cell, Report report) {
  CQVGrid& grid = cell.Grid();
  const CellPlace place(cell);
  const bool wasEditing = cell.IsEditing();
  std::shared_ptr<CQVGridCellObject> object = cell.shared_from_this();
  report();

  const bool stayed = place.StillHolds() && cell.IsCurrentCell();
  if (cell.IsDisposed()) object = stayed ? grid.GetCurrentCellObject() : nullptr;
  auto next = std::dynamic_pointer_cast<Cell>(object);
  if (next && stayed && wasEditing && !next->IsEditing()) next->BeginEdit();
  return next && !next->IsDisposed() ? next : nullptr;
}

}  // namespace qv
