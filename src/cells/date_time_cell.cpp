/*
 * Adapts the edit cell to dates and times. With an input mask, TextToEdit rewrites the value in a
 * picture that EditingPicture derives from the user's locale, and the edit window overwrites the
 * masked text character by character. GetText strips the unfilled places again before the text is
 * used. Typed and pasted text is refused unless it is empty or parses to a real calendar date.
 */
#include "cells/date_time_cell.h"

#include <array>

#include "framework/ui/resources.h"
#include "model/date_time.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string::npos;

std::string UserShortDatePicture() {
  constexpr int kLongestPicture = 50;
  // The zero-filled array has one place more than the call may use, so the text is terminated, and
  // a failed call gives an empty picture.
  std::array<char, kLongestPicture + 1> picture{};
  GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture.data(), kLongestPicture);
  return picture.data();
}

class CQVDateTimeCellEdit final : public CQVEditCellEdit {
 public:
  using CQVEditCellEdit::CQVEditCellEdit;

 private:
  void Type(CQVEditCell& cell, UINT character, LPARAM keyData) override {
    const int position = Selected().start;
    if (!cell.Mask().IsEmpty()) {
      if (character < ' ' || character == InputMask::kBlank) return;
      // Typing replaces characters. With a bare caret the character after it is selected first, so
      // the text keeps the length of the mask.
      if (Selected().Length() == 0) SelectCharacter(position);
      TypeMasked(cell, static_cast<char>(character));
    } else if (character != VK_BACK || cell.Look().maxTextLength <= 0) {
      DefaultProc(WM_CHAR, character, keyData);
      // The caret moves forward only if the character was taken, and only then can the field have
      // become full.
      if (Selected().start > position) TabOnIfFull(cell, position);
    }
  }
};

}  // namespace

// Takes the order and separators from the locale, and from the display format only which parts to
// keep. For the locale pictures "M/d/yyyy" and "h:mm:ss tt", the format "MM/dd/yyyy HH:mm" gives
// "M/d/yyyy h:mm": the time loses ":ss" and then " tt".
std::string EditingPicture(std::string_view displayFormat, const DateTimeLocale& locale) {
  const auto hasAnyOf = [&](const char* letters) {
    return displayFormat.find_first_of(letters) != kNone;
  };
  std::string date;
  if (hasAnyOf("dDyY")) {
    date = locale.shortDatePicture;
    const std::size_t year = date.find_first_of("yY");
    if (displayFormat.find("yy") == kNone && year != kNone) date.erase(year, 1);
  }
  if (!hasAnyOf("hHsAP")) return date;

  // The seconds and the designator each go with the separator before them.
  std::string time = locale.timePicture;
  const std::size_t seconds = time.find_first_of("sS");
  if (displayFormat.find("ss") == kNone && seconds != kNone && seconds > 0) {
    time.erase(seconds - 1, std::string_view(":ss").size());
  }
  const std::size_t designator = time.find_first_of("tA");
  if (!hasAnyOf("AP") && designator != kNone && designator > 0) time.resize(designator - 1);
  return date.empty() ? time : date + ' ' + time;
}

CQVDateTimeCell::CQVDateTimeCell() {
  look_.alignment.horizontal = HorzAlign::Right;
  look_.controlStyles.primary = ES_RIGHT | ES_AUTOHSCROLL | ES_WANTRETURN;
  look_.format = UserShortDatePicture();
}

std::string CQVDateTimeCell::GetText() {
  std::string text = EditingCell::GetText();
  // Compared before the blanks go, because an unfilled mask would otherwise leave its separators
  // behind as text.
  if (text == ApplyMask({})) return {};
  std::erase(text, InputMask::kBlank);
  return text;
}

bool CQVDateTimeCell::ValidateText(const std::string& text) {
  CQVDateTime value;
  // Checked only while the cell is being edited; text that arrives otherwise goes straight to the
  // base class. Empty text passes, so a date can be cleared.
  if (!text.empty() && IsEditing() && (!value.Parse(text) || !value.IsCalendarDate())) {
    return Refuse(IDS_INVALID_DATE);
  }
  return EditingCell::ValidateText(text);
}

bool CQVDateTimeCell::TakesPasted(std::string& text, std::string& refusal) {
  CQVDateTime value;
  if (text.empty() || (value.Parse(text) && value.IsCalendarDate())) return true;
  refusal = LoadText(IDS_INVALID_DATE);
  return false;
}

std::shared_ptr<CQVEditCellEdit> CQVDateTimeCell::NewEditWindow() {
  return std::make_shared<CQVDateTimeCellEdit>(*this);
}

// A date is one line that scrolls. A multi-line control that is aligned right or centred wraps
// whatever its width does not hold, and without room for a second line refuses what falls there.
DWORD CQVDateTimeCell::EditStyle() const {
  return (CQVEditCell::EditStyle() & ~DWORD{ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN}) |
         ES_AUTOHSCROLL;
}

std::string CQVDateTimeCell::TextToEdit() {
  std::string text = FetchText();
  if (Mask().IsEmpty() || text.empty()) return text;
  const DateTimeLocale locale = DateTimeLocale::User();
  CQVDateTime value;
  // Text that is no date is edited as it stands, so that nothing is lost. Parsing and formatting
  // share one locale, so day and month cannot change places.
  if (!value.Parse(text, {}, locale)) return text;
  return value.Format(EditingPicture(look_.format, locale), locale);
}

void CQVDateTimeCell::LoadEditor(const std::string& text) {
  CQVEditCell::LoadEditor(text);
  if (const auto edit = Edit()) edit->SelectCharacter(Mask().NextMaskPosition(-1));
}

}  // namespace qv
