/*
 * Reads the user's Windows locale settings for dates and times, checks a date and time value in
 * two strengths, and archives it. IsCalendarDate builds on IsValid, which vouches for the month
 * before the length of that month is looked up. One template serves both archive directions, so
 * saving and loading share a single field order.
 */
#include "model/date_time.h"

#include "framework/platform.h"
#include "model/record_fields.h"

namespace qv {
namespace {

constexpr int kFirstCheckedYear = 1970;
constexpr int kLastCheckedYear = 2038;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12 here, as it indexes the table. February has 28 days in 1900, which
  // divides by 100 but not by 400, and 29 in 2000.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string UserLocaleText(LCTYPE item, std::string_view fallback = {}) {
  std::array<char, 128> text{};
  GetLocaleInfo(LOCALE_USER_DEFAULT, item, text.data(), static_cast<int>(text.size()));
  return std::string(text[0] == '\0' ? fallback : text.data());
}

void Exchange(auto& archive, auto& value) {
  ExchangeWords(archive, value.year, value.month, value.day, value.hour, value.minute,
                value.second);
  int reserved = 0;
  ExchangeInts(archive, reserved);
}

}  // namespace

DateTimeLocale DateTimeLocale::User() {
  DateTimeLocale locale;
  // front() needs a text that is not empty, which the fallback ensures. A longer separator is cut
  // to its first character.
  locale.dateSeparator = UserLocaleText(LOCALE_SDATE, "/").front();
  locale.timeSeparator = UserLocaleText(LOCALE_STIME, ":").front();
  locale.shortDatePicture = UserLocaleText(LOCALE_SSHORTDATE);
  locale.timePicture = UserLocaleText(LOCALE_STIMEFORMAT);
  locale.am = UserLocaleText(LOCALE_S1159, "AM");
  locale.pm = UserLocaleText(LOCALE_S2359, "PM");
  LCTYPE item = LOCALE_SABBREVMONTHNAME1;
  for (std::string& name : locale.monthNames) name = UserLocaleText(item++);
  return locale;
}

bool CQVDateTime::IsValid(bool checkYear) const {
  if (checkYear && (year < kFirstCheckedYear || year > kLastCheckedYear)) return false;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 &&
         second < 60;
}

bool CQVDateTime::IsCalendarDate() const {
  return IsValid(/*checkYear=*/false) && year >= 1 && year <= kLastYear &&
         day <= DaysInMonth(year, month);
}

void CQVDateTime::Serialize(ArchiveWriter& archive) const { Exchange(archive, *this); }

void CQVDateTime::Deserialize(ArchiveReader& archive) { Exchange(archive, *this); }

}  // namespace qv
