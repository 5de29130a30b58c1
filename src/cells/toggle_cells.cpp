/*
 * Keeps the on and off state of one box or of a list of captions, and translates it to and from
 * the cell's stored text. Painting and toggling both start by setting the boxes from the fetched
 * text, so the stored text rules and the boxes are only a view of it. A click finds its item, lets
 * the derived class choose, and passes a changed text through notification and validation before
 * it is stored. The derived classes differ in how a choice affects the other items, how the text
 * is put together, which pictures are drawn and when a release counts.
 */
#include "cells/toggle_cells.h"

#include <algorithm>
#include <set>

#include "cells/cell_place.h"
#include "framework/text.h"
#include "framework/ui/dib.h"
#include "framework/ui/gdi.h"
#include "grid/cell_drawing.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr std::string_view kSeparator = " | ";
constexpr int kPictureSize = 12;
constexpr int kMargin = 2;

// Two thirds of the line, with the division rounded down first, but at least the picture's size: a
// line of 30 gives 20, and one of 16 gives 10, which is raised to 12.
int BoxSize(int lineHeight) { return std::max(2 * (lineHeight / 3), kPictureSize); }

void DrawBoxPicture(const Canvas& canvas, const RECT& box, HBITMAP picture) {
  if (canvas.IsPrinting()) {
    PrintBitmap(canvas.dc, picture, box);
  } else {
    // On the screen the picture keeps its 12 by 12 pixels at the box's top left corner, even in a
    // larger box; in print it is given the whole box.
    CopyBitmap(canvas.dc, Intersect(box, RectAt(TopLeft(box), {kPictureSize, kPictureSize})),
               picture);
  }
}

// A copy of the round picture whose white corners have the colour behind it.
Bitmap OnBackground(HBITMAP picture, HBRUSH background) {
  OffscreenDc copy(ClientDc(nullptr).Get(), {kPictureSize, kPictureSize});
  CopyBitmap(copy.Get(), {0, 0, kPictureSize, kPictureSize}, picture);
  {
    // ExtFloodFill paints with the selected brush and spreads only over connected white, so white
    // that the outline encloses is kept. The inner scope puts the old brush back before the bitmap
    // is taken out.
    const ScopedSelect brush(copy.Get(), background);
    for (const int x : {0, kPictureSize - 1}) {
      for (const int y : {0, kPictureSize - 1}) {
        ExtFloodFill(copy.Get(), x, y, RGB(255, 255, 255), FLOODFILLSURFACE);
      }
    }
  }
  return copy.TakeBitmap();
}

}  // namespace

ToggleCell::ToggleCell() {
  look_.autoBackColor = false;
  look_.backColor = GetSysColor(COLOR_BTNFACE);
}

void ToggleCell::ApplySettings() {
  CQVGridCellObject::ApplySettings();
  std::vector<Item> items;
  // Strings are asked for by index until there is none. The request can reach the host, which may
  // dispose of the cell, so that is checked before each one.
  for (int index = 0; !IsDisposed(); ++index) {
    std::string caption;
    std::string value;
    if (!Grid().GetCellValidString(Row(), Column(), caption, value, index)) break;
    items.push_back({std::move(caption)});
  }
  items_ = std::move(items);
  // The new items are all off. Without this reset an unchanged text would count as matched
  // already, and they would stay off.
  matchedText_.reset();
}

void ToggleCell::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  // Called for its effect on the boxes; the text it returns is not needed.
  FormatValue(FetchText());
  // The font must fit the printer before LineHeight measures with it, since the size of the boxes
  // follows from that.
  if (canvas.IsPrinting()) CreateDrawFont(canvas.dc);
  const GroupClip clip(*this, canvas, frame);
  const SavedDc saved(canvas.dc);
  const RECT inside = Inflate(PartOnPage(*this, canvas, frame), -1, -1);
  if (IsEmpty(inside)) return;
  IntersectClipRect(canvas.dc, inside.left, inside.top, inside.right, inside.bottom);
  const int lineHeight = LineHeight(canvas.dc);
  if (!items_.empty()) {
    DrawItems(canvas, frame, lineHeight);
    return;
  }
  const int size = BoxSize(lineHeight);
  const POINT center = Center(textArea);
  DrawBox(canvas, RectAt({center.x - (size / 2), center.y - (size / 2)}, {size, size}), checked_);
}

void ToggleCell::DrawItems(const Canvas& canvas, const RECT& frame, int lineHeight) const {
  const RECT area = Inflate(Inset(frame, 0, 0, 1, 1), -kMargin, -kMargin);
  const int size = BoxSize(lineHeight);
  int top = area.top;
  for (const Item& item : items_) {
    // Lines that start below the frame are skipped; one that starts inside is drawn and clipped.
    if (top >= frame.bottom) break;
    const RECT box =
        RectAt({area.left + (size / 2), top + ((lineHeight - size) / 2)}, {size, size});
    DrawBox(canvas, box, item.checked);
    DrawCellText(canvas, item.caption, frame,
                 {box.right + (size / 2), top, area.right, top + lineHeight},
                 DT_SINGLELINE | DT_NOPREFIX, look_.textColor);
    top += lineHeight;
  }
}

void ToggleCell::OnChar(UINT character, UINT /*repeat*/, UINT /*flags*/) {
  // With items, this flips only checked_, which GetText then ignores, so no text is stored.
  if (character == ' ' && CanToggle()) Toggle(std::nullopt);
}

void ToggleCell::OnSetCursor(UINT /*flags*/, POINT /*point*/) {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

std::string ToggleCell::FormatValue(std::string text) {
  // Empty and "0" are off; any other text is on.
  if (items_.empty()) checked_ = !text.empty() && text != "0";
  if (items_.empty() || matchedText_ == text) return text;

  // A text that is not a list of whole captions turns on those that it contains.
  const std::vector<std::string_view> split = Split(text, kSeparator);
  // The pieces are views into `text`, so `text` must stay unchanged while the sets are in use.
  // With the captions Red and Blue, "Red | Blue" leaves no stranger and both go on. "Red, Blue" is
  // one stranger, and both go on because the text contains them; "Redwood" would turn on Red in
  // the same way.
  const std::set<std::string_view> pieces(split.begin(), split.end());
  std::set<std::string_view> strangers = pieces;
  for (const Item& item : items_) strangers.erase(item.caption);
  for (Item& item : items_) {
    item.checked = strangers.empty() ? pieces.contains(item.caption)
                                     : text.find(item.caption) != std::string::npos;
  }
  matchedText_ = text;
  return text;
}

std::string ToggleCell::GetText() {
  if (!items_.empty()) return TextOf(items_);
  return checked_ ? "1" : "0";
}

void ToggleCell::SetCheck(bool checked) {
  if (!CanToggle()) return;
  checked_ = checked;
  Grid().SetCellInvalid(false);
}

void ToggleCell::ToggleAt(POINT point) {
  // A click that another cell's refused text has kept from coming here is not for this cell.
  if (!Contains(GetCellRect(true), point) || (Grid().IsCellInvalid() && !IsCurrentCell())) return;
  // With items, a point that hits none of them does nothing. Without items the whole cell acts as
  // the box.
  if (const auto item = ItemAt(point); item || items_.empty()) Toggle(item);
}

void ToggleCell::Toggle(std::optional<std::size_t> item) {
  // The host may have changed the text since the last paint.
  FormatValue(FetchText());
  // Fetching the text can run host code that disposes of the cell.
  if (IsDisposed()) return;
  const std::string before = GetText();
  if (!item) {
    SetCheck(!GetCheck());
  } else if (*item < items_.size()) {
    Choose(items_, *item);
    // The items no longer come from the matched text. If the change is refused, the next
    // FormatValue reads the stored text again and puts the boxes back.
    matchedText_.reset();
  }
  // Choosing the radio button that is already on gives the same text, so nothing is reported or
  // stored.
  if (const std::string after = GetText(); after != before) StoreChange(after);
}

void ToggleCell::StoreChange(const std::string& text) {
  CQVGrid& grid = Grid();
  const CellPlace place(*this);
  grid.OnCellTextChanged(Row(), Column(), text);
  // Both the notification and the validation can run host code that removes or moves the cell, so
  // its place is checked after each of them. The text is stored only when validation accepts it.
  if (!place.StillHolds() || !grid.ValidateCell(Row(), Column(), text)) return;
  if (!place.StillHolds()) return;
  grid.SetCellInvalid(false);
  grid.StoreCellText(Anchor().row, Anchor().column, text);
  grid.InvalidateCell(Row(), Column());
}

std::optional<std::size_t> ToggleCell::ItemAt(POINT point) const {
  const RECT area = Inflate(GetCellRect(true), -kMargin, -kMargin);
  const int height = LineHeight(Grid().GetGridDC());
  // This must come before the division, which rounds towards zero: 5 pixels above the area would
  // give index 0 and hit the first item.
  if (point.y < area.top) return std::nullopt;
  const int index = (point.y - area.top) / height;
  if (static_cast<std::size_t>(index) >= items_.size()) return std::nullopt;

  const int top = area.top + (index * height);
  const int third = height / 3;
  const RECT caption{area.left + (2 * third), top, area.right, top + height};
  const RECT box{area.left + third, top + ((height - (2 * third)) / 2), caption.left,
                 top + (2 * third)};
  if (!Contains(caption, point) && !Contains(box, point)) return std::nullopt;
  return index;
}

int ToggleCell::LineHeight(HDC dc) const {
  const ScopedSelect font(dc, drawFont_);
  // At least 1, because ItemAt divides by the height and DrawItems moves down by it.
  return std::max<int>(TextExtent(dc, "C").cy, 1);
}

void CQVCheckBoxCell::OnLButtonUp(UINT flags, POINT point) {
  if (!CanToggle()) return;
  ToggleAt(point);
  Grid().OnLButtonUp(flags, point);
}

void CQVCheckBoxCell::Choose(std::vector<Item>& items, std::size_t index) const {
  items[index].checked = !items[index].checked;
}

std::string CQVCheckBoxCell::TextOf(const std::vector<Item>& items) const {
  std::string text;
  std::string_view separator;
  for (const Item& item : items) {
    // The exchange hands out an empty separator the first time and " | " from then on, so A and C
    // give "A | C" with none in front.
    if (item.checked) text.append(std::exchange(separator, kSeparator)).append(item.caption);
  }
  return text;
}

void CQVCheckBoxCell::DrawBox(const Canvas& canvas, const RECT& box, bool checked) const {
  DrawBoxPicture(canvas, box, Grid().GetBitmap(checked ? IDB_CHECK_ON : IDB_CHECK_OFF));
}

void CQVRadioBtnCell::OnLButtonUp(UINT flags, POINT point) {
  // The grid handles the release first, and the click counts only if this is the active cell
  // afterwards. The check box toggles before it passes the release on.
  Grid().OnLButtonUp(flags, point);
  if (Grid().GetActiveCell().get() == this) ToggleAt(point);
}

void CQVRadioBtnCell::Choose(std::vector<Item>& items, std::size_t index) const {
  for (Item& item : items) item.checked = false;
  items[index].checked = true;
}

std::string CQVRadioBtnCell::TextOf(const std::vector<Item>& items) const {
  // A stored text can turn on several items, and then the last one counts: "Red | Blue" reads back
  // as "Blue". Choose leaves only one on.
  const auto last =
      std::find_if(items.rbegin(), items.rend(), [](const Item& i) { return i.checked; });
  return last != items.rend() ? last->caption : std::string();
}

void CQVRadioBtnCell::DrawBox(const Canvas& canvas, const RECT& box, bool checked) const {
  const HBITMAP picture = Grid().GetBitmap(checked ? IDB_RADIO_ON : IDB_RADIO_OFF);
  // The temporary bitmap lives until the end of this statement, so its handle stays valid for the
  // drawing.
  DrawBoxPicture(canvas, box, OnBackground(picture, backBrush_).Get());
}

}  // namespace qv
