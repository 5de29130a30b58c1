// Printing a date and time. A picture is read in runs of one letter, each of which prints its field
// once, so that the platform's own pictures ("MM/dd/yyyy", "HH:mm") work as well.
#include <algorithm>

#include "model/date_time.h"

namespace qv {
namespace {

constexpr auto kNowhere = std::string_view::npos;
constexpr std::size_t kMonthNameRun = 3;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != kNowhere; }

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Months print as numbers only in a picture that has one beside a date separator, and no name.
bool HasMonthNumbers(std::string_view picture, char dateSeparator) {
  if (Contains(picture, "mmm") || Contains(picture, "MMM")) return false;
  for (const char letter : {'m', 'M'}) {
    // A month with no separator beside it prints nothing: "yyyyMMdd" turns 5 March 2024 into
    // "20245".
    for (const char separator : {'/', '-', '.', dateSeparator}) {
      if (Contains(picture, std::string{letter, separator}) ||
          Contains(picture, std::string{separator, letter})) {
        return true;
      }
    }
  }
  return false;
}

// Works through the picture once, from left to right. twelveHour_ and end_ change on the way, so
// an object serves a single Run. The value and the locale are held by reference and must outlive
// it.
class Formatter {
 public:
  Formatter(const CQVDateTime& value, std::string_view picture, const DateTimeLocale& locale)
      : value_(value),
        picture_(picture),
        locale_(locale),
        monthNumbers_(HasMonthNumbers(picture, locale.dateSeparator)),
        twelveHour_(Contains(picture, "A") || Contains(picture, "tt")) {}

  std::string Run() {
    std::string text;
    while (end_ < picture_.size()) {
      start_ = end_;
      // At the end of the picture the search gives npos, which is capped to the size. "HH:mm" is
      // cut into "HH", ":" and "mm".
      end_ = std::min(picture_.find_first_not_of(picture_[start_], start_), picture_.size());
      // This may move end_ further, past characters that belong to a designator, so the next run
      // starts after them.
      text += FormatRun();
    }
    return text;
  }

 private:
  std::size_t Length() const { return end_ - start_; }
  char Before() const { return start_ > 0 ? picture_[start_ - 1] : '\0'; }
  char After() const { return end_ < picture_.size() ? picture_[end_] : '\0'; }

  std::string FormatRun() {
    switch (picture_[start_]) {
      case ' ':
      case '-':
      case '.':
      case '/':
      case ':':
        return std::string(picture_.substr(start_, Length()));
      case 'A':
      case 't':
        return Designator();
      case 'P':
        if (After() == '/') ++end_;
        return {};
      case 'm':
      case 'M':
        return MonthOrMinute();
      case 'd':
        return std::to_string(value_.day);
      case 'h':
        return Hour(twelveHour_);
      case 'H':
        return Hour(/*twelveHour=*/false);
      case 's':
        return TwoDigits(value_.second);
      case 'y':
        // A lone "y" prints 2005 as "05"; a longer run prints the year in full.
        return Length() > 1 || value_.year < 10 ? std::to_string(value_.year)
                                                : TwoDigits(value_.year % 100);
      default:
        return {};
    }
  }

  // Hours that follow the designator print in 24-hour form.
  std::string Designator() {
    // The flag also tells that no designator has printed yet, so a second one gives nothing.
    if (!twelveHour_) return {};
    twelveHour_ = false;
    // The slash of "AM/PM" or "A/P" belongs to the token.
    const std::string_view rest = picture_.substr(start_ + 1);
    if (rest.starts_with("/P")) {
      end_ = start_ + 2;
    } else if (rest.size() > 1 && rest[1] == '/') {
      end_ = start_ + 3;
    }
    // Hour 24 counts as morning, in line with Hour, whose 12-hour form of it is 12.
    return value_.hour < 12 || value_.hour == 24 ? locale_.am : locale_.pm;
  }

  std::string MonthOrMinute() const {
    // A month outside 1 to 12 prints nothing, as it would index outside the names.
    if (Length() >= kMonthNameRun) {
      return value_.month >= 1 && value_.month <= 12 ? locale_.monthNames[value_.month - 1] : "";
    }
    // Lowercase "mm" beside a colon means minutes, as in "HH:mm"; an uppercase "MM" there is still
    // a month.
    if (picture_.substr(start_, Length()) == "mm" && (Before() == ':' || After() == ':')) {
      return TwoDigits(value_.minute);
    }
    // The "M" left over from "AM" or "PM" must not print as a month.
    const bool endsDesignator = Before() == 'A' || Before() == 'P';
    return monthNumbers_ && !endsDesignator ? std::to_string(value_.month) : "";
  }

  std::string Hour(bool twelveHour) const {
    int hour = value_.hour;
    // Hour 13 becomes 1 and hour 0 becomes 12, while 12 stays as it is.
    if (twelveHour && hour > 12) hour -= 12;
    if (twelveHour && hour == 0) hour = 12;
    return Length() > 1 ? TwoDigits(hour) : std::to_string(hour);
  }

  const CQVDateTime& value_;
  std::string_view picture_;
  const DateTimeLocale& locale_;
  bool monthNumbers_;
  bool twelveHour_;
  // The run being printed.
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

std::string CQVDateTime::Format(std::string_view picture, const DateTimeLocale& locale) const {
  if (picture.empty()) {
    // One nonzero date field is enough to choose the date picture. A locale whose pictures are
    // empty, as in a default-constructed one, gives an empty text.
    const bool hasDate = year != 0 || month != 0 || day != 0;
    picture = hasDate ? locale.shortDatePicture : locale.timePicture;
  }
  return Formatter(*this, picture, locale).Run();
}

}  // namespace qv
