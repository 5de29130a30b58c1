/*
 * Keeps a cell's choices as texts with optional values and carries them into a list control. Load
 * asks the grid for them one by one; lookups between text and value work on what was last loaded.
 * ItemControl tags each entry with its item's index, because the control may order them
 * differently, and ItemAt and PositionOf translate by that tag.
 */
#include "cells/cell_list.h"

#include <algorithm>
#include <utility>

#include "framework/text.h"
#include "framework/ui/gdi.h"

namespace qv {
namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;

}  // namespace

void CellList::Load() {
  // Each entry is an event, whose handler may have this list painted or loaded again.
  ListItems loaded(ItemKind());
  for (int index = 0; !cell_.IsDisposed(); ++index) {
    std::string text;
    std::string value;
    if (!cell_.Grid().GetCellValidString(cell_.Row(), cell_.Column(), text, value, index)) break;
    loaded.SetItemData(loaded.AddString(std::move(text)), std::move(value));
  }
  // Until here the old items stay in place, so a lookup made from a handler finds a whole list.
  ListItems::operator=(std::move(loaded));
}

std::string CellList::ShownTextOf(std::string value) const {
  if (const auto item = FindValue(value)) return std::string(ShownText(*item));
  return value;
}

// With kStoreValues, the text Red with the value 3 is stored as 3, but with an empty value as Red.
std::string CellList::StoredText(const ListChoice& choice) const {
  return HasStyle(kStoreValues) && !choice.value.empty() ? choice.value : choice.text;
}

std::string CellList::StoredText(std::string shown) const {
  const auto item = HasStyle(kStoreValues) ? FindText(shown) : std::nullopt;
  if (item && !GetItemData(*item).empty()) return std::string(GetItemData(*item));
  return shown;
}

void CellList::ReportChoices(const std::vector<ListChoice>& choices) {
  bool mapValues = HasStyle(kMapValues);
  cell_.Grid().OnCellSelChange(cell_.Row(), cell_.Column(), cell_, choices, mapValues);
  // The bit is only ever set here; a false flag leaves it as it was.
  if (mapValues) cell_.Look().extendedControlStyle |= kMapValues;
}

bool CellList::TakesPasted(const std::string& text, std::string_view separator) {
  if (text.empty() || !HasStyle(kRefuseUnlisted)) return true;
  // Reached only when the style restricts the text, so otherwise the grid is not asked for items.
  Load();
  // A cell that stores values may be given one.
  const auto isItem = [&](std::string_view piece) {
    return FindText(piece) || FindValue(std::string(piece));
  };
  // With a comma as separator, "Red,Blue" passes only if both pieces are listed.
  return separator.empty() ? isItem(text) : std::ranges::all_of(Split(text, separator), isItem);
}

bool CellList::RefusesUnlisted() const {
  const bool refuses = HasStyle(kRefuseUnlisted);
  if (refuses) MessageBeep(kSimpleBeep);
  return refuses;
}

int CellList::WidestText(HWND window) const {
  const ClientDc dc(window);
  // A fresh device context would measure in the system font instead.
  const ScopedSelect font(dc.Get(), reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (int item = 0; item < Count(); ++item) {
    widest = std::max(widest, TextExtent(dc.Get(), GetString(item)).cx);
  }
  return widest;
}

ItemControl ItemControl::ListBox(HWND window) {
  // The messages must stand in the order of the fields of MessageIds, which are filled by
  // position.
  return {window, {LB_INITSTORAGE, LB_ADDSTRING, LB_GETCOUNT, LB_SETITEMDATA, LB_GETITEMDATA}};
}

ItemControl ItemControl::ComboBox(HWND window) {
  return {window, {CB_INITSTORAGE, CB_ADDSTRING, CB_GETCOUNT, CB_SETITEMDATA, CB_GETITEMDATA}};
}

void ItemControl::Fill(const ListItems& items) const {
  SendMessage(window_, WM_SETREDRAW, FALSE, 0);
  SendMessage(window_, ids_.reserve, items.Count(), 0);
  for (int item = 0; item < items.Count(); ++item) {
    const std::string text(items.GetString(item));
    const LRESULT at = SendMessage(window_, ids_.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A negative answer means that the control could not add the entry; leaving the loop still
    // turns redrawing back on.
    if (at < 0) break;
    SendMessage(window_, ids_.setData, at, item);
  }
  SendMessage(window_, WM_SETREDRAW, TRUE, 0);
}

int ItemControl::ItemAt(int position) const {
  return position < 0 ? -1 : static_cast<int>(SendMessage(window_, ids_.getData, position, 0));
}

int ItemControl::PositionOf(int item) const {
  // Finds the item at once if the control kept the order. If items b and a were sorted to a and b,
  // position 0 holds item 1, so the search goes on and finds item 0 at position 1.
  if (ItemAt(item) == item) return item;
  const auto count = static_cast<int>(SendMessage(window_, ids_.count, 0, 0));
  for (int position = 0; position < count; ++position) {
    if (ItemAt(position) == item) return position;
  }
  return -1;
}

}  // namespace qv
