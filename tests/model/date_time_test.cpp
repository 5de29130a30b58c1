/*
 * Tests parsing, range checks, printing and storage of a date and time value. The tables may leave
 * out a picture or locale, which then default to an empty picture and kAmerican. Fixed locales
 * keep the tables independent of the machine's settings, while the round trip uses the user's own
 * locale.
 */
#include "model/date_time.h"

#include <gtest/gtest.h>

#include "framework/platform.h"
#include "support/archive_bytes.h"

namespace qv {
namespace {

const DateTimeLocale kAmerican{
    '/',
    ':',
    "M/d/yyyy",
    "h:mm:ss tt",
    "AM",
    "PM",
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
const DateTimeLocale kGerman{'.', ':', "dd.MM.yyyy", "HH:mm:ss", "AM", "PM", {}};
constexpr CQVDateTime kChristmas{1998, 12, 25, 13, 5, 9};

std::uint16_t ThisYear() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wYear;
}

TEST(DateTimeTest, ParsesByLocaleOrPictureAndFillsInWhatIsMissing) {
  const std::uint16_t year = ThisYear();
  // A date alone gets the time 12:01:01, and a time alone gets January 1 of this year. Two-digit
  // years add 1900, so 05 is 1905. In "13:30 PM" the marker adds 12 to 13, and 25 wraps to 1. With
  // "mm:ss:" the third number has no field and is dropped.
  const struct {
    const char* text;
    CQVDateTime expected;
    const char* picture = "";
    const DateTimeLocale* locale = &kAmerican;
  } cases[] = {{" 12/25/98 ", {1998, 12, 25, 12, 1, 1}},
               {"12/25/1998 1:05:09 PM", kChristmas},
               {"2/31/05 9:30", {1905, 2, 31, 9, 30, 1}},
               {"9:30 PM", {year, 1, 1, 21, 30, 1}},
               {"13:30 PM", {year, 1, 1, 1, 30, 1}},
               {"12 AM", {year, 1, 1, 0, 0, 1}},
               {"12 PM", {year, 1, 1, 12, 0, 1}},
               {"25.12.1998 13:05:09", kChristmas, "", &kGerman},
               {"2001/3/4", {2001, 3, 4, 12, 1, 1}, "y/m/d"},
               {"7:08:09", {year, 1, 1, 0, 7, 8}, "mm:ss:"}};
  for (const auto& [text, expected, picture, locale] : cases) {
    CQVDateTime value;
    EXPECT_TRUE(value.Parse(text, picture, *locale)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(DateTimeTest, RefusesWhatIsNoDateOrTime) {
  CQVDateTime value = kChristmas;
  EXPECT_FALSE(value.Parse("  ", "", kAmerican));
  // Refused blank text leaves the old value in place.
  EXPECT_EQ(value, kChristmas);
  // If 65537 were cut to 16 bits before the range check it would become 1, and the text would pass
  // as January 1.
  for (const char* text :
       {"abc", "930", "13/1/98", "1/32/98", "9:60", "65537/1/98", "-1:00", "//"}) {
    EXPECT_FALSE(value.Parse(text, "", kAmerican)) << text;
  }

  for (const auto& [year, valid] :
       {std::pair{1969, false}, {1970, true}, {2038, true}, {2039, false}}) {
    EXPECT_EQ((CQVDateTime{static_cast<std::uint16_t>(year), 1, 1}.IsValid(true)), valid) << year;
  }
}

TEST(DateTimeTest, FormatsEachFieldOnce) {
  const CQVDateTime early{2005, 3, 4, 0, 7, 8};
  // A single y prints two year digits, yy prints four, and mm after an hour is the minute. A
  // marker following h makes it a 12-hour value, but "tt h" still gives 13 and HH stays 24-hour.
  // An empty picture selects the locale's date picture, or its time picture when the date is zero.
  const struct {
    const char* picture;
    const char* expected;
    CQVDateTime value = kChristmas;
    const DateTimeLocale* locale = &kAmerican;
  } cases[] = {{"m/d/y hh:mm:ss", "12/25/98 13:05:09"},
               {"h:mm tt", "1:05 PM"},
               {"mm/dd/yy", "12/25/1998"},
               {"mm/dd/yy hh:mm", "12/25/1998 13:05"},
               {"yyyy-MM-dd", "1998-12-25"},
               {"HH:mm tt", "13:05 PM"},
               {"d-mmm-y", "25-Dec-98"},
               {"m/d h:mm AM/PM", "12/25 1:05 PM"},
               {"h A/P", "1 PM"},
               {"tt h", "PM 13"},
               {"d, (x)", "25 "},
               {"mm/dd/y hh:mm:ss tt", "3/4/05 12:07:08 AM", early},
               {"H h HH", "0 0 00", early},
               {"mmm", "", {}},
               {"", "12/25/1998"},
               {"", "25.12.1998", kChristmas, &kGerman},
               {"", "9:30:00 PM", {0, 0, 0, 21, 30, 0}}};
  for (const auto& [picture, expected, value, locale] : cases) {
    EXPECT_EQ(value.Format(picture, *locale), expected) << picture;
  }
}

TEST(DateTimeTest, ReadsBackWhatItPrintsInTheUsersLocale) {
  const DateTimeLocale user = DateTimeLocale::User();
  const std::string text = kChristmas.Format() + ' ' + kChristmas.Format(user.timePicture);
  CQVDateTime value;
  EXPECT_TRUE(value.Parse(text));
  EXPECT_EQ(value, kChristmas) << text;
}

TEST(DateTimeTest, TheRecordIsSixteenBytes) {
  // Six 16-bit fields take 12 bytes, and the zero I32 brings the record to 16.
  const Bytes record = test::HandBytes().U16({1998, 12, 25, 13, 5, 9}).I32({0});
  EXPECT_EQ(test::Saved(kChristmas), record);
  EXPECT_EQ(test::Loaded<CQVDateTime>(record), kChristmas);
}

}  // namespace
}  // namespace qv
