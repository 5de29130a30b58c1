// A test grid whose second data column is of one list cell type, with ways to work the list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cells/combo_box_cell.h"
#include "cells/drop_down_grid.h"
#include "cells/drop_down_list_cell.h"
#include "model/valid_strings.h"
#include "support/cell_fixture.h"

namespace qv {

inline constexpr CellPos kListCell{2, 2};
// Start puts this style on the column unless a test passes its own, which replaces it whole rather
// than adding to it.
inline constexpr DWORD kDefaultListStyle = kCompleteTyping | kRefuseUnlisted;

class ListFixture : public CellFixture {
 protected:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  void UseListType(const CellClass& type) {
    RegisterCellClass(type);
    grid.SetColWidth(kListCell.column, 110, true, SizeUnits::Pixels, kCurrentSheet);
    grid.SetColumnCellType(kListCell.column, kListCell.column, type.name, kCurrentSheet);
    // "Red" comes after "Redwood", which it begins, and "Apple" has an empty value, so tests can
    // reach both edge cases.
    Offer({{"Redwood", "RW"},
           {"Red", "R"},
           {"St. Louis", "SL"},
           {"Texas", "TX"},
           {"Apple", ""},
           {"1st Street", "1S"}});
  }
  void Offer(const Entries& entries) {
    // A new list object replaces the old one on each call, so entries do not add up from call to
    // call.
    strings = std::make_shared<CQVValidStrings>();
    for (const auto& [text, value] : entries) strings->AddValidString(text, value);
    SetColumn(kValidStringObject, strings);
  }
  template <typename T>
  void SetColumn(Setting<T> setting, SettingValue<T> value) {
    grid.SetLineSetting(Axis::Column, kListCell.column, kListCell.column, setting, value);
  }

  // Makes kListCell the current cell, closed and holding `text`.
  void Start(const std::string& text, DWORD style = kDefaultListStyle) {
    // An edit left over from an earlier Start is dropped before the style and the text change
    // beneath it.
    Cell(kListCell)->CancelEdit();
    SetColumn(kExtendedControlStyle, style);
    Store(kListCell, text);
    SetFocus(grid.Hwnd());
    grid.SetCurrentCell(kListCell.row, kListCell.column);
    PumpMessages();
    // Empties the log of what the preparation caused, so that a test reads its own calls alone.
    grid.TakeLog();
  }
  HWND Editor() { return Cell(kListCell)->EditorWindow(); }
  std::string Shown() { return WindowText(Editor()); }
  std::string Stored() { return grid.FetchCellText(kListCell.row, kListCell.column); }
  void ClickButton() {
    const RECT cell = Cell(kListCell)->GetCellRect(true);
    Click(grid.Hwnd(), {cell.right - 8, Center(cell).y});
  }
  void Drop() {
    PressKey(VK_F2);
    PressKey(VK_F4);
  }

  // The windows that the frame owns, hidden ones included, other than the system's own.
  int PopupCount() {
    PumpMessages();
    int count = 0;
    // Each find goes on from the window before it until none is left. The search covers top-level
    // windows of the whole desktop, so the owner tells which belong to this frame.
    for (HWND w = nullptr; (w = FindWindowEx(nullptr, w, "QuorvexWindow", nullptr)) != nullptr;) {
      if (GetWindow(w, GW_OWNER) == frame.Hwnd()) ++count;
    }
    return count;
  }
  void SavePicture(const std::string& name) {
    PumpMessages();
    // Copied from the screen rather than from the grid's window, so a popup that lies over the
    // grid is in the picture as well.
    Picture::OfScreen(MapRect({0, 0, 330, 170}, grid.Hwnd(), nullptr)).Save(name);
  }

  std::shared_ptr<CQVValidStrings> strings;
};

}  // namespace qv
