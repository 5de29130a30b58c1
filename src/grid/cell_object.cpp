/*
 * Supplies the behaviour that cell types share: settings are turned into brush, font and number
 * format, stored text into shown text, and input is handed to the grid. Place stores the grid
 * pointer that nearly everything else dereferences, so it has to come first, followed by
 * ApplySettings once the look is merged. Formatting goes through FormatValue, which picks the
 * date, decimal or integer path from the format string. Editing is left to overrides, while the
 * checks for opening an editor and validating its text live here.
 */
#include "grid/cell_object.h"

#include <utility>

#include "grid/cell_tip.h"
#include "grid/grid.h"
#include "grid/in_place_window.h"
#include "model/date_time.h"

namespace qv {
namespace {

// A format with any of these writes dates and times.
constexpr const char* kDateCharacters = "mMyYdhs:AP";

}  // namespace

CQVGridCellObject::CQVGridCellObject() {
  look_.fontName = "Arial";
  look_.editEvent = EditEvent::OnLButtonUp;
  look_.controlStyles = {WS_CHILD, WS_CHILD};
}

CQVGridCellObject::~CQVGridCellObject() = default;

void CQVGridCellObject::Place(CQVGrid& grid, CellPos position) {
  grid_ = &grid;
  position_ = position;
}

void CQVGridCellObject::ApplySettings() {
  if (look_.autoBackColor) look_.backColor = grid_->Settings().backColor;
  if (look_.autoTextColor) look_.textColor = grid_->Settings().textColor;
  backBrush_ = grid_->GetBrush(look_.backColor);
  // The DC is read only when the cell has a font of its own, so null will do for the grid's font.
  CreateDrawFont(look_.autoFont ? nullptr : grid_->GetGridDC());
  if ((look_.extendedControlStyle & kMapValues) != 0) {
    extraData_ = grid_->GetCellExtraData(Row(), Column());
  }
  SetFormat(look_.format);
}

void CQVGridCellObject::Dispose() {
  // The flag is set before anything is torn down, so a second call, even one made from within
  // DestroyEditor, returns at once.
  if (std::exchange(disposed_, true)) return;
  CQVCellTip::CloseFor(*this);
  DestroyEditor();
}

bool CQVGridCellObject::IsOnScreen() const { return grid_->IsCellVisible(position_); }

bool CQVGridCellObject::IsCurrentCell() const { return grid_->CurrentCell() == position_; }

RECT CQVGridCellObject::GetCellRect(bool withGroup) const {
  return grid_->GetBlockRect(position_,
                             withGroup && IsGrouped() ? look_.group : CellRange::Of(position_));
}

HFONT CQVGridCellObject::CreateDrawFont(HDC dc) {
  drawFont_ = look_.autoFont ? grid_->GetGridFont() : FontForDpi(GetDeviceCaps(dc, LOGPIXELSY));
  return drawFont_;
}

HFONT CQVGridCellObject::CreateEditorFont() const {
  return look_.autoFont ? grid_->GetGridFont() : FontForDpi(grid_->Metrics().dpi.rows);
}

HFONT CQVGridCellObject::FontForDpi(int dpi) const {
  LOGFONT font{};
  // Dividing by the negative number makes the height negative, which GDI takes as character height
  // without internal leading: size 12 at 96 dpi gives 96 * 12 / -72 = -16.
  font.lfHeight = SaturateToInt(std::int64_t{dpi} * look_.fontSize / -kPointsPerInch);
  font.lfWeight = look_.fontBold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = look_.fontItalic ? 1 : 0;
  font.lfUnderline = look_.fontUnderline ? 1 : 0;
  font.lfStrikeOut = look_.fontStrikeThru ? 1 : 0;
  font.lfCharSet = DEFAULT_CHARSET;
  // Copies at most 31 characters; the zeroed structure supplies the terminator.
  look_.fontName.copy(font.lfFaceName, LF_FACESIZE - 1);
  // Without a size each device chooses its own, and paper should show what the screen does.
  if (const int screenDpi = grid_->Metrics().dpi.rows; look_.fontSize == 0 && dpi != screenDpi) {
    // The positive height asks for a full cell height: 16 pixels on a 96 dpi screen become 100 at
    // 600 dpi.
    font.lfHeight = MulDiv(MeasureOnScreen(grid_->GetFont(font)).tmHeight, dpi, screenDpi);
  }
  return grid_->GetFont(font);
}

void CQVGridCellObject::SetFormat(std::string format) {
  // Parsed first, since the move below may leave the string empty.
  numberFormat_ = NumberFormat(format);
  look_.format = std::move(format);
}

std::string CQVGridCellObject::FormatValue(std::string text) {
  // One date character is enough to choose this path, whatever digit places the format also has.
  // Text under a format with neither comes back unchanged.
  if (look_.format.find_first_of(kDateCharacters) != std::string::npos) {
    return FormatDateTime(std::move(text));
  }
  if (!numberFormat_.HasDigitPlaces()) return text;
  return numberFormat_.HasDecimalPoint() ? FormatFloat(text) : FormatInteger(text);
}

bool CQVGridCellObject::FormatsNumbers() const {
  return numberFormat_.HasDigitPlaces() &&
         look_.format.find_first_of(kDateCharacters) == std::string::npos;
}

std::string CQVGridCellObject::FormatInteger(std::string_view text) const {
  return numberFormat_.FormatInteger(text);
}

std::string CQVGridCellObject::FormatFloat(std::string_view text) const {
  return numberFormat_.FormatFloat(text);
}

std::string CQVGridCellObject::FormatDateTime(std::string text) const {
  if (text.empty()) return text;
  const DateTimeLocale locale = DateTimeLocale::User();
  CQVDateTime value;
  // Text that does not parse as a date is shown as it was stored.
  return value.Parse(text, {}, locale) ? value.Format(look_.format, locale) : text;
}

void CQVGridCellObject::Activate() { grid_->SetActiveCell(this); }

void CQVGridCellObject::Deactivate() { grid_->SetActiveCell(nullptr); }

void CQVGridCellObject::OnMouseMove(UINT flags, POINT point) { grid_->OnMouseMove(flags, point); }

void CQVGridCellObject::OnLButtonDown(UINT flags, POINT point) {
  grid_->OnLButtonDown(flags, point);
}

void CQVGridCellObject::OnLButtonUp(UINT flags, POINT point) { grid_->OnLButtonUp(flags, point); }

void CQVGridCellObject::OnLButtonDblClk(UINT flags, POINT point) {
  if (OpensOn(EditEvent::OnLButtonDblClk, point)) ShowEditor(true, true);
  grid_->OnLButtonDblClk(flags, point);
}

void CQVGridCellObject::OnRButtonUp(UINT flags, POINT point) { grid_->OnRButtonUp(flags, point); }

void CQVGridCellObject::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  grid_->OnKeyDown(key, repeat, flags);
}

void CQVGridCellObject::OnChar(UINT character, UINT repeat, UINT flags) {
  grid_->OnChar(character, repeat, flags);
}

void CQVGridCellObject::OnSetCursor(UINT flags, POINT point) { grid_->SetGridCursor(flags, point); }

void CQVGridCellObject::OnTimer(UINT_PTR id) { grid_->OnTimer(id); }

std::shared_ptr<CQVGridCellObject> CQVGridCellObject::FromEditorWindow(HWND window) {
  const auto* inPlace = dynamic_cast<InPlaceWindow*>(Window::FromHwnd(window));
  return inPlace ? inPlace->Cell() : nullptr;
}

bool CQVGridCellObject::ValidateText(const std::string& text) {
  const bool valid = grid_->ValidateCell(Row(), Column(), text);
  grid_->SetCellInvalid(!valid);
  return valid;
}

std::string CQVGridCellObject::FetchText() const {
  // Each cell of a merged block reads the first one's text: in a block that starts at row 2, the
  // cell at row 3 asks for row 2.
  const CellPos anchor = Anchor();
  return grid_->FetchCellText(anchor.row, anchor.column);
}

bool CQVGridCellObject::OpensOn(EditEvent click, POINT point) const {
  const RECT rect = GetCellRect(true);
  // PtInRect leaves out the right and bottom edges, and an empty rectangle holds no point, so a
  // click cannot open a cell that is off screen.
  return look_.editEvent == click && !IsEditing() && PtInRect(&rect, point);
}

}  // namespace qv
