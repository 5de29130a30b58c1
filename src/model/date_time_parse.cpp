// Reading a date and time: the text and a pattern are cut into tokens side by side, and each
// pattern token says which field its number is.
#include <algorithm>
#include <cstdlib>

#include "framework/platform.h"
#include "framework/text.h"
#include "model/date_time.h"

namespace qv {
namespace {

constexpr auto kNowhere = std::string_view::npos;
constexpr int kTwoDigitCentury = 1900;

enum class Designator { None, Am, Pm };

// What is known about a text before its numbers are read.
struct Layout {
  std::string_view text;
  std::string pattern;
  bool hasDate = false;
  bool hasTime = false;
  bool dateFirst = true;
  Designator designator = Designator::None;
};

bool HasAny(std::string_view text, std::string_view letters) {
  return text.find_first_of(letters) != kNowhere;
}

// Takes what stands before the first `separator` off the text, or all of it.
std::string_view TakeToken(std::string_view& text, char separator) {
  const std::string_view token = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(token.size() + 1, text.size()));
  return token;
}

// A number that no field can hold becomes the largest, rather than wrapping into a valid one.
std::uint16_t FieldValue(long long number) {
  return number < 0 || number > UINT16_MAX ? UINT16_MAX : static_cast<std::uint16_t>(number);
}

Layout LayoutFromPicture(std::string_view text, std::string_view picture) {
  Layout layout{text, std::string(picture)};
  layout.hasTime = HasAny(picture, "HhSs");
  layout.hasDate = !layout.hasTime && HasAny(picture, "DdYy");
  layout.dateFirst = !layout.hasTime;
  return layout;
}

Layout LayoutFromLocale(std::string_view text, const DateTimeLocale& locale) {
  const std::size_t datePos = text.find(locale.dateSeparator);
  const std::size_t timePos = text.find(locale.timeSeparator);
  Layout layout{text, {}};
  layout.hasDate = datePos != kNowhere;
  layout.hasTime = timePos != kNowhere;
  layout.dateFirst = layout.hasDate && datePos <= timePos;

  const auto takeDesignator = [&layout](std::string_view name, Designator designator) {
    if (layout.text.find(name) == kNowhere) return;
    layout.hasTime = true;
    layout.designator = designator;
    layout.text = Trim(layout.text.substr(0, layout.text.find_first_of(name)));
  };
  takeDesignator(locale.am, Designator::Am);
  takeDesignator(locale.pm, Designator::Pm);

  layout.pattern = layout.hasDate ? locale.shortDatePicture : locale.timePicture;
  if (layout.hasDate && layout.hasTime) layout.pattern += ' ' + locale.timePicture;
  return layout;
}

CQVDateTime DefaultsFor(const Layout& layout) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CQVDateTime value{.year = now.wYear, .second = 1};
  if (layout.hasDate && !layout.hasTime) {
    value.hour = 12;
    value.minute = 1;
  } else if (layout.hasTime && !layout.hasDate) {
    value.month = value.day = 1;
  }
  return value;
}

std::uint16_t HourOf(int number, Designator designator) {
  if (designator == Designator::Am && number == 12) return 0;
  if (designator == Designator::Pm && number != 12) number += 12;
  return FieldValue(number >= 24 ? number - 24 : number);
}

// Puts each number into the field that its pattern token names.
class FieldFiller {
 public:
  FieldFiller(CQVDateTime& value, const Layout& layout)
      : value_(value),
        designator_(layout.designator),
        wantsMonth_(layout.hasDate),
        wantsMinute_(layout.hasTime) {}

  void Fill(std::string_view patternToken, std::string_view textToken) {
    const std::uint16_t number =
        FieldValue(std::strtoll(std::string(textToken).c_str(), nullptr, 10));
    if (HasAny(patternToken, "yY")) {
      value_.year = number;
    } else if (wantsMonth_ && HasAny(patternToken, "mM")) {
      value_.month = number;
      wantsMonth_ = false;
    } else if (HasAny(patternToken, "dD")) {
      value_.day = number;
    } else if (HasAny(patternToken, "hH")) {
      value_.hour = HourOf(number, designator_);
    } else if (wantsMinute_ && HasAny(patternToken, "mM")) {
      value_.minute = number;
      wantsMinute_ = false;
    } else if (HasAny(patternToken, "sS")) {
      value_.second = number;
    }
  }

 private:
  CQVDateTime& value_;
  Designator designator_;
  bool wantsMonth_;
  bool wantsMinute_;
};

}  // namespace

bool CQVDateTime::Parse(std::string_view text, std::string_view picture,
                        const DateTimeLocale& locale) {
  text = Trim(text);
  if (text.empty()) return false;
  const Layout layout =
      picture.empty() ? LayoutFromLocale(text, locale) : LayoutFromPicture(text, picture);

  *this = DefaultsFor(layout);
  FieldFiller filler(*this, layout);
  std::string_view pattern = layout.pattern;
  bool inDate = layout.dateFirst;
  for (text = layout.text; !text.empty();) {
    char separator = inDate ? locale.dateSeparator : locale.timeSeparator;
    if (text.find(separator) == kNowhere) {
      // The last number of this part; the other part follows a blank.
      separator = ' ';
      inDate = !layout.dateFirst;
    } else if (pattern.find(separator) == kNowhere) {
      break;
    }
    filler.Fill(TakeToken(pattern, separator), TakeToken(text, separator));
  }
  if (year < 100) year += kTwoDigitCentury;
  return IsValid(/*checkYear=*/false);
}

}  // namespace qv
