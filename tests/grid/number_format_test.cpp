/*
 * Runs number texts through parsed format strings and compares what would be displayed. Each test
 * gives ExpectShown a table of format, input and expected text, and a failure names the row by its
 * input and format.
 */
#include "grid/number_format.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace qv {
namespace {

struct Case {
  std::string_view format, text, shown;
};

void ExpectShown(std::initializer_list<Case> cases) {
  for (const auto& [format, text, shown] : cases) {
    const NumberFormat parsed(format);
    // The format picks the routine, whatever the text looks like: " -007.9" under "#" is cut to
    // -7, while 12.7 under "0." is rounded to 13.
    EXPECT_EQ(parsed.HasDecimalPoint() ? parsed.FormatFloat(text) : parsed.FormatInteger(text),
              shown)
        << text << " as " << format;
  }
}

TEST(NumberFormatTest, IntegersGetZerosGroupsAndSigns) {
  ExpectShown({{"$#,##0", "-1234", "-$1,234"},
               {"0%", "7", "7%"},
               {"#,###", "1234", "1234"},
               {"#", "abc", "0"},
               {"#", " -007.9", "-7"},
               {"+$0", "5", "+$5"},
               {"+$00", "-0", "0"},
               {"000,000", "1234", "001,234"},
               {"0", "", ""},
               {"#,##0", "3000000000", "3,000,000,000"},
               {"#,##0", "-123456789012345678901", "-123,456,789,012,345,678,901"}});
}

TEST(NumberFormatTest, FractionsAreRoundedPaddedAndTrimmed) {
  // Rounding may carry into a new group, 999.999 to 1,000.00, and a format with optional decimals
  // can drop zeros down to the point, 100.00 to 100.
  ExpectShown({{"#,##0.00", "-1234.5", "-1,234.50"},
               {"#,##0.00", "999.999", "1,000.00"},
               {"0.0#", "1.50", "1.5"},
               {"0.0#", "100.00", "100"},
               {"000.00", "1.5", "001.50"},
               {"#,#00.0", "5", "0,005.0"},
               {"0.0%", "0.25", "25.0%"},
               {"0.", "12.7", "13"},
               {"+$0.0", "0", "+$0.0"},
               {"0.00E", "12345", "1.23E+04"},
               {"#.##", "1.239", "1.239"},
               {"0.00", "abc", "0.00"},
               {"0.00", "Nancy", "0.00"},
               {"0.00", "1e999", "1e999"}});
}

TEST(NumberFormatTest, EditedDisplayTextReadsBackAsTheSameNumber) {
  // A percent sign in the text means it is already scaled: 25.5% stays, where 0.25 above became
  // 25.0%.
  ExpectShown({{"#,##0.00", "1,234.51", "1,234.51"},
               {"$#,##0", "$5", "$5"},
               {"$#,##0", "-$1,234", "-$1,234"},
               {"0.0%", "25.5%", "25.5%"},
               {"0.00", "1,5", "1.00"}});
}

}  // namespace
}  // namespace qv
