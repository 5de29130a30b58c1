// Drawing and measuring a cell's background, picture and text.
#include <algorithm>

#include "framework/ui/dib.h"
#include "framework/ui/gdi.h"
#include "framework/ui/window.h"
#include "grid/cell_drawing.h"
#include "grid/cell_object.h"
#include "grid/grid.h"
#include "resources/resource.h"

namespace qv {
namespace {

// What a cell needs around its text.
constexpr SIZE kTextMargins{5, 3};

struct PlacedPicture {
  std::shared_ptr<const CellPicture> picture;
  bool stretch = false;
  RECT rect{};
  RECT textArea{};  // What the picture leaves.
};

// Centring wins over right or bottom, and without a flag the picture goes to the left or top. A
// width of 30 in an area from 0 to 100 starts at 50 - 15 = 35. One of 120 starts at -10 and is cut
// to 0 to 100.
RECT AlignIn(const RECT& area, SIZE size, int alignment) {
  POINT at{area.left, area.top};
  if ((alignment & kBitmapCenter) != 0) {
    at.x += (Width(area) / 2) - (size.cx / 2);
  } else if ((alignment & kBitmapRight) != 0) {
    at.x = area.right - size.cx;
  }
  if ((alignment & kBitmapVCenter) != 0) {
    at.y += (Height(area) / 2) - (size.cy / 2);
  } else if ((alignment & kBitmapBottom) != 0) {
    at.y = area.bottom - size.cy;
  }
  return Intersect({at.x, at.y, at.x + size.cx, at.y + size.cy}, area);
}

// A picture at the left or right gives up its whole side, so one that begins at x = 70 on the
// right leaves the text everything before 70. A horizontally centred picture leaves the part above
// it when it is at the bottom, and otherwise the part below it.
RECT AreaBeside(RECT area, const RECT& picture, int alignment) {
  if (IsRectEmpty(&picture)) return area;
  if ((alignment & kBitmapCenter) == 0) {
    if ((alignment & kBitmapRight) != 0) {
      area.right = picture.left;
    } else {
      area.left = picture.right;
    }
  } else if ((alignment & (kBitmapBottom | kBitmapVCenter)) == kBitmapBottom) {
    area.bottom = picture.top;
  } else {
    area.top = picture.bottom;
  }
  return area;
}

PlacedPicture PlacePicture(const CQVGridCellObject& cell, const Canvas& canvas, const RECT& area) {
  int alignment = cell.Look().bitmapAlignment;
  PlacedPicture placed{cell.Look().bitmap, (alignment & kBitmapStretch) != 0, {}, area};
  if (!placed.picture) {
    // The grid is asked with a plain top left placement, so the alignment set on the cell counts
    // only for the cell's own picture.
    placed.stretch = false;
    alignment = kBitmapLeft | kBitmapTop;
    placed.picture =
        cell.Grid().GetCellBitmap(cell.Row(), cell.Column(), placed.stretch, alignment);
  }
  BITMAP bitmap{};
  // A bitmap that cannot be read counts as no picture, and the text keeps the whole area.
  if (!placed.picture || GetObject(placed.picture->Bitmap(), sizeof bitmap, &bitmap) == 0) {
    return {nullptr, false, {}, area};
  }
  // Bitmap sizes are in pixels and the area is in device units, which differ on a printer.
  const SIZE size{ToDevice(canvas, Axis::Column, bitmap.bmWidth),
                  ToDevice(canvas, Axis::Row, bitmap.bmHeight)};
  placed.rect = AlignIn(area, size, alignment);
  placed.textArea = AreaBeside(area, placed.rect, alignment);
  return placed;
}

int LengthOf(std::string_view text) { return static_cast<int>(text.size()); }

// DT_CALCRECT makes DrawText compute the rectangle without drawing, so the height may start at
// zero. The width is where wrapped text breaks, but a single line comes back with its full width
// even if that is larger. Flags that only place the text are dropped.
SIZE MeasureText(HDC dc, std::string_view text, int width, UINT format) {
  RECT rect{0, 0, width, 0};
  DrawText(
      dc, text.data(), LengthOf(text), &rect,
      (format & (DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS)) | DT_CALCRECT);
  return {Width(rect), Height(rect)};
}

// What DrawText does with a line that needs no ellipsis, at a fraction of its cost. False when the
// text is not such a line.
bool DrawPlainLine(HDC dc, std::string_view text, const RECT& area, UINT format) {
  // Tabs and line breaks are left to DrawText. The cast matters where char is signed, as bytes
  // from 128 up would be negative and pass for control characters.
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) < ' '; };
  SIZE size{};
  if ((format & DT_SINGLELINE) == 0 || std::ranges::any_of(text, isControl) ||
      !GetTextExtentPoint32(dc, text.data(), LengthOf(text), &size) || size.cx > Width(area)) {
    // Nothing has been drawn yet, so the caller can go on with DrawText.
    return false;
  }
  POINT at{area.left, area.top};
  if ((format & DT_CENTER) != 0) at.x += (Width(area) - size.cx) / 2;
  if ((format & DT_RIGHT) != 0) at.x = area.right - size.cx;
  if ((format & DT_VCENTER) != 0) at.y += (Height(area) / 2) - (size.cy / 2);
  if ((format & DT_BOTTOM) != 0) at.y = area.bottom - size.cy;
  // The width is known to fit, but the text can still be higher than the area, hence the clipping.
  ExtTextOut(dc, at.x, at.y, ETO_CLIPPED, &area, text.data(), static_cast<UINT>(text.size()),
             nullptr);
  return true;
}

// The size of the cell or its group, which need not be on screen.
SIZE BlockSize(const CQVGridCellObject& cell) {
  const CellRange block = cell.IsGrouped() ? cell.Look().group : CellRange::Of(cell.Position());
  const auto extent = [&](Axis axis) {
    // Line extents can exceed the range of int, and a block that large is held at the limit.
    return SaturateToInt(cell.Grid().Lines(axis).Extent(block.first[axis], block.last[axis]));
  };
  return {extent(Axis::Column), extent(Axis::Row)};
}

// An editor needs more than its cell only where it has outgrown it.
SIZE SizeForEditor(HWND editor, SIZE cell) {
  RECT rect{};
  // For a hidden editor the rectangle stays empty, and the cell's own size is returned.
  if (IsWindowVisible(editor)) GetWindowRect(editor, &rect);
  // Width and height are judged separately. An editor of 100 by 18 in a cell of 80 by 20 needs 105
  // by 20.
  return {Width(rect) > cell.cx ? Width(rect) + kTextMargins.cx : cell.cx,
          Height(rect) > cell.cy ? Height(rect) + kTextMargins.cy : cell.cy};
}

}  // namespace

void CQVGridCellObject::DrawBackground(const Canvas& canvas, const RECT& frame) {
  const RECT r = PartOnPage(*this, canvas, frame);
  const GroupClip clip(*this, canvas, r, 1);
  // Any other number would name no bitmap, or one that is not a pattern.
  if (look_.fillPattern.id >= IDB_FIRST_FILL_PATTERN &&
      look_.fillPattern.id <= IDB_LAST_FILL_PATTERN) {
    // Without a brush the plain background below is drawn instead. With one the function returns
    // early, so a patterned cell gets no outline.
    if (const HBRUSH pattern = grid_->GetPatternBrush(look_.fillPattern.id)) {
      // A monochrome pattern brush has no colours of its own and takes them from the DC's text and
      // background colours, so both are set before the fill.
      SetTextColor(canvas.dc, look_.fillPattern.color);
      SetBkColor(canvas.dc, look_.backColor);
      FillArea(canvas.dc, r, pattern);
      return;
    }
  }
  // The grid lines are the outlines of the backgrounds.
  const bool outlined = grid_->Settings().gridLines && look_.border != kBorderless;
  UseObject(canvas.dc, outlined ? grid_->GetGridPen() : GetStockObject(NULL_PEN), OBJ_PEN);
  UseObject(canvas.dc, backBrush_, OBJ_BRUSH);
  Rectangle(canvas.dc, r.left, r.top, r.right, r.bottom);
}

void CQVGridCellObject::ShowPermanentEditor(const Canvas& canvas) {
  if (!canvas.IsScreen() || look_.editEvent != EditEvent::Always || grid_->IsDesignMode()) return;
  // Reads the window's own style bit, because IsWindowVisible would also be false while a parent
  // is hidden. With no editor window the result is 0, which leads to ShowEditor.
  if ((GetWindowLong(EditorWindow(), GWL_STYLE) & WS_VISIBLE) != 0) {
    PositionEditor();
  } else {
    ShowEditor(true, false);
  }
}

void CQVGridCellObject::DrawContent(const Canvas& canvas, const RECT& frame, const RECT& textArea) {
  // The editor comes first because ShownText prefers its text to the stored one.
  ShowPermanentEditor(canvas);
  DrawPictureAndText(canvas, frame, textArea);
}

void CQVGridCellObject::DrawPictureAndText(const Canvas& canvas, const RECT& frame,
                                           const RECT& textArea) {
  if (canvas.IsPrinting()) CreateDrawFont(canvas.dc);
  // The picture is drawn even when there is no text, and the text then gets only the area left
  // beside it.
  const RECT area = DrawPicture(canvas, TextAreaOnPage(*this, canvas, textArea));
  std::string text = ShownText();
  if (text.empty()) return;

  // A text cut short could pass for a different value, so one that is too wide is replaced as a
  // whole: "12345" becomes "#####". The font must be selected before measuring. No ellipsis is
  // added to the hashes, which are clipped if they are too wide themselves.
  if (overflowAsHashes_) {
    UseFont(canvas.dc, drawFont_);
    if (MeasureText(canvas.dc, text, Width(area), TextFormat()).cx > Width(area)) {
      DrawCellText(canvas, std::string(text.size(), '#'), frame, area, TextFormat(),
                   look_.textColor);
      return;
    }
  }
  const UINT ellipsis = look_.alignment.wordWrap ? DT_WORD_ELLIPSIS : DT_END_ELLIPSIS;
  DrawCellText(canvas, text, frame, area, TextFormat() | ellipsis, look_.textColor);
}

RECT CQVGridCellObject::DrawPicture(const Canvas& canvas, const RECT& textArea) {
  const PlacedPicture placed = PlacePicture(*this, canvas, textArea);
  if (!placed.picture) return textArea;

  const RECT cell = GetCellRect(true);
  const GroupClip clip(*this, canvas, CQVGrid::GetCellFrameRect(cell));
  if (placed.stretch) {
    // A stretched picture fills the cell except its first pixel column and row. The placed
    // rectangle is not used for drawing it, but still decides the area returned for the text.
    PrintBitmap(canvas.dc, placed.picture->Bitmap(),
                {cell.left + 1, cell.top + 1, cell.right, cell.bottom});
  } else if (canvas.IsPrinting()) {
    PrintBitmap(canvas.dc, placed.picture->Bitmap(), placed.rect);
  } else {
    CopyBitmap(canvas.dc, placed.rect, placed.picture->Bitmap());
  }
  return placed.textArea;
}

// Returns the size at which the content would fit, or nothing when the cell has that size already.
// The size can also be smaller than the cell. Blocks are measured from their line extents, so the
// cell need not be on screen.
std::optional<SIZE> CQVGridCellObject::CalcExtent(const Canvas& canvas) {
  const SIZE cell = BlockSize(*this);
  SIZE needed{};
  // A text that wraps fits any width.
  bool anyWidth = look_.alignment.wordWrap;
  if (const HWND editor = EditorWindow()) {
    needed = SizeForEditor(editor, cell);
  } else {
    const RECT rect{0, 0, cell.cx, cell.cy};
    const RECT area = canvas.IsPrinting() ? grid_->GetTextRectForDevice(canvas.dc, rect)
                                          : grid_->GetTextRect(rect);
    const PlacedPicture placed = PlacePicture(*this, canvas, area);
    const std::string text = ShownText();
    if (text.empty()) {
      // Without text the height is at least the default row height, and the width is that of the
      // picture, or 0 if there is none.
      needed = {Width(placed.rect),
                std::max<int>(grid_->Settings().defaultSizePixels.rows, Height(placed.rect))};
      // There is no text to wrap, so the width has to match after all.
      anyWidth = false;
    } else {
      // The DC belongs to the caller, so its font is put back after measuring.
      const HGDIOBJ previous = GetCurrentObject(canvas.dc, OBJ_FONT);
      UseFont(canvas.dc, CreateDrawFont(canvas.dc));
      const SIZE size = MeasureText(canvas.dc, text, Width(placed.textArea), TextFormat());
      UseFont(canvas.dc, static_cast<HFONT>(previous));
      // A merged block may be as wide or high as the largest coordinate.
      needed = {SaturateToInt(std::int64_t{size.cx} + Width(area) - Width(placed.textArea) +
                              kTextMargins.cx),
                SaturateToInt(std::int64_t{size.cy} + Height(area) - Height(placed.textArea) +
                              kTextMargins.cy)};
    }
  }
  // The height must match exactly. A different width is passed over only for wrapping content,
  // which can be laid out in the width it has.
  if (needed.cy == cell.cy && (anyWidth || needed.cx == cell.cx)) return std::nullopt;
  return needed;
}

RECT CQVGridCellObject::AreaBesidePicture(const RECT& area) const {
  return PlacePicture(*this, Canvas{}, area).textArea;
}

UINT CQVGridCellObject::TextFormat() const {
  const CellAlignment& alignment = look_.alignment;
  // DT_NOPREFIX keeps an ampersand from being taken as an underline mark. Left and top need no
  // flag below, as DT_LEFT and DT_TOP are zero.
  UINT format = DT_NOPREFIX | (alignment.wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  if (alignment.vertical == VertAlign::Center) format |= DT_VCENTER;
  if (alignment.vertical == VertAlign::Bottom) format |= DT_BOTTOM;
  if (alignment.horizontal == HorzAlign::Center) format |= DT_CENTER;
  if (alignment.horizontal == HorzAlign::Right) format |= DT_RIGHT;
  return format;
}

void CQVGridCellObject::DrawCellText(const Canvas& canvas, std::string_view text, const RECT& frame,
                                     RECT textArea, UINT format, COLORREF color) const {
  if (text.empty() || IsRectEmpty(&textArea)) return;
  const GroupClip clip(*this, canvas, frame);
  // The font, colour and mode have to be set before DrawPlainLine, which measures and draws with
  // what is in the DC.
  UseFont(canvas.dc, drawFont_);
  SetTextColor(canvas.dc, color);
  SetBkMode(canvas.dc, TRANSPARENT);
  if (DrawPlainLine(canvas.dc, text, textArea, format)) return;

  // DrawText centres single lines only. A text taller than the area is cut at both ends.
  const SavedDc saved(canvas.dc);
  IntersectClipRect(canvas.dc, textArea.left, textArea.top, textArea.right, textArea.bottom);
  if ((format & DT_WORDBREAK) != 0 && (format & DT_VCENTER) != 0) {
    // In an area 40 high, a text of 20 moves down by 10, and one of 60 moves up by 10 and loses 10
    // at each end. The clip region was set from the unmoved area, so the shifted text cannot leave
    // the cell.
    textArea.top +=
        (Height(textArea) - MeasureText(canvas.dc, text, Width(textArea), format).cy) / 2;
  }
  DrawText(canvas.dc, text.data(), LengthOf(text), &textArea, format);
}

// The editor's text while there is one, formatted, and hidden if it is a password.
std::string CQVGridCellObject::ShownText() {
  std::string text;
  // Header cells skip the editor and take the grid's display text for their anchor cell.
  if (Row() < grid_->FixedCount(Axis::Row) || Column() < grid_->FixedCount(Axis::Column)) {
    text = grid_->GetCellTextForDisplay(Anchor().row, Anchor().column);
  } else {
    const HWND editor = EditorWindow();
    if (editor) text = WindowText(editor);
    // An editor that shows only the prompt caption holds no value, so the cell's own text is used.
    if (!editor || text == kPromptCaption) text = FetchText();
  }
  if (text.empty()) return text;
  text = FormatValue(std::move(text));
  // Masking comes after formatting, so the number of stars is the length of the formatted text.
  if (IsPassword()) text.assign(text.size(), '*');
  return text;
}

}  // namespace qv
