// The grid's own date and time value, with its parser and its small picture language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class ArchiveReader;
class ArchiveWriter;

// What parsing and formatting take from a locale.
struct DateTimeLocale {
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string shortDatePicture;
  std::string timePicture;
  std::string am = "AM";
  std::string pm = "PM";
  std::array<std::string, 12> monthNames;  // Abbreviated.

  static DateTimeLocale User();
};

struct CQVDateTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;

  bool IsZero() const { return *this == CQVDateTime{}; }
  // Each field lies in its range; the day is not compared with the length of its month.
  // `checkYear` also asks for a year from 1970 to 2038.
  bool IsValid(bool checkYear) const;
  // A valid value whose day is in its month, and whose year has at most four digits.
  bool IsCalendarDate() const;

  // Stores whatever the text gives and returns whether that is valid. A blank text changes
  // nothing. An empty picture means the locale's.
  bool Parse(std::string_view text, std::string_view picture = {},
             const DateTimeLocale& locale = DateTimeLocale::User());
  // An empty picture means the locale's short date, or its time for a value that has no date.
  std::string Format(std::string_view picture = {},
                     const DateTimeLocale& locale = DateTimeLocale::User()) const;

  void Serialize(ArchiveWriter& archive) const;
  void Deserialize(ArchiveReader& archive);

  bool operator==(const CQVDateTime&) const = default;
};

}  // namespace qv
