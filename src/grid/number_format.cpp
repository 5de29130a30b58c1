/*
 * Turns stored number texts into display texts, and back, by one parsed format. The constructor
 * reduces the format to counts of places and a set of flags, and the other methods consult those
 * alone. Formatting has three stages: Undecorated strips the format's own signs, the digits are
 * made, and Decorated puts sign, currency and percent around them. FormatInteger works on the
 * characters throughout, while FormatFloat goes through a double and FloatDigits. ReadBack also
 * stays with characters, so it causes no rounding.
 */
#include "grid/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "framework/text.h"

namespace qv {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::size_t kGroupSize = 3;
// The integer digits of the largest double, with room for a point and an exponent.
constexpr std::size_t kLongestWholePart = 320;

std::size_t LeadingDigits(std::string_view text) {
  return std::min(text.find_first_not_of(kDigits), text.size());
}

void GroupThousands(std::string& number) {
  // Working from the right keeps the positions still to come valid: "1234567" becomes "1234,567",
  // then "1,234,567".
  for (std::size_t end = LeadingDigits(number); end > kGroupSize; end -= kGroupSize) {
    number.insert(end - kGroupSize, 1, ',');
  }
}

std::string Zeros(int wanted, std::size_t present) {
  return std::string(static_cast<std::size_t>(std::max(0, wanted - static_cast<int>(present))),
                     '0');
}

// The point moves two places to the left: "12.5" gives "0.125". Nothing for what is not a plain
// decimal number.
std::optional<std::string> Hundredth(std::string_view text) {
  constexpr std::size_t kPlaces = 2;
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  // Without a point, `point` is the size of the text, and the bound keeps substr from throwing.
  const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
  const auto allDigits = [](std::string_view part) {
    return part.find_first_not_of(kDigits) == std::string_view::npos;
  };
  if (whole.size() + fraction.size() == 0 || !allDigits(whole) || !allDigits(fraction)) {
    return std::nullopt;
  }
  std::string digits = std::string(whole) + std::string(fraction);
  std::size_t wholeDigits = whole.size();
  if (wholeDigits <= kPlaces) {
    // Zeros in front leave one whole digit after the shift: "5" becomes "005" and ends as "0.05".
    digits.insert(0, kPlaces + 1 - wholeDigits, '0');
    wholeDigits = kPlaces + 1;
  }
  wholeDigits -= kPlaces;
  std::string result = negative ? "-" : "";
  result += digits.substr(0, wholeDigits);
  if (digits.size() > wholeDigits) result += "." + digits.substr(wholeDigits);
  return result;
}

}  // namespace

double LeadingInteger(const std::string& text) {
  constexpr int kDecimal = 10;
  return static_cast<double>(std::strtoll(text.c_str(), nullptr, kDecimal));
}

// A '0' counts both as a place and as a zero place, so "$#,##0.00" has four integer places with
// one zero, and two decimal places with two. After the first point, places count as decimals.
NumberFormat::NumberFormat(std::string_view format) {
  for (const char c : format) {
    if (c == '#' || c == '9' || c == '0') ++(point_ ? decimalPlaces_ : integerPlaces_);
    if (c == '0') ++(point_ ? decimalZeros_ : integerZeros_);
    point_ |= c == '.';
    thousands_ |= c == ',';
    plus_ |= c == '+';
    currency_ |= c == '$';
    percent_ |= c == '%';
    exponent_ |= c == 'E' || c == 'e';
  }
}

std::string NumberFormat::FormatInteger(std::string_view text) const {
  if (text.empty()) return {};
  // The digits stay text, so that their number is not limited.
  std::string digits = Undecorated(text);
  // A text of blanks alone is erased whole, because the search then gives npos. The same holds for
  // the zeros below.
  digits.erase(0, digits.find_first_not_of(" \t\n\v\f\r"));
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.erase(0, 1);
  digits.resize(LeadingDigits(digits));
  digits.erase(0, digits.find_first_not_of('0'));

  if (digits.empty()) return "0";
  if (!HasZeroPlaces()) return negative ? '-' + digits : digits;
  // The padding is measured before the commas go in, as they must not count as digits: with six
  // zero places and grouping, "1234" gives "001,234".
  const std::string padding = Zeros(integerZeros_, digits.size());
  if (thousands_) GroupThousands(digits);
  return Decorated(padding + digits, negative);
}

std::string NumberFormat::FormatFloat(std::string_view text) const {
  if (text.empty() || !HasZeroPlaces()) return std::string(text);
  const std::string number = Undecorated(text);
  char* rest = nullptr;
  double value = std::strtod(number.c_str(), &rest);
  // A word such as "Nancy" or "info" is not a number here.
  if (!std::isfinite(value) && number.find_first_of(kDigits) >= std::size_t(rest - number.data())) {
    value = 0;
  }
  // A text that carries its percent sign is already scaled.
  if (percent_ && text.find('%') == std::string_view::npos) value *= 100;
  // A value still not finite had digits, such as "1e999", or overflowed when scaled. The text is
  // then shown as it stands.
  if (!std::isfinite(value)) return std::string(text);
  return Decorated(FloatDigits(std::abs(value)), value < 0);
}

std::string NumberFormat::ReadBack(std::string_view text) const {
  std::string number = Undecorated(text);
  const std::size_t percent = number.find('%');
  if (!percent_ || percent == std::string::npos) return number;
  std::string fraction = number;
  fraction.erase(percent, 1);
  // "12.5%" reads back as "0.125". If the rest is not a plain number, the text keeps its percent
  // sign.
  return Hundredth(Trim(fraction)).value_or(number);
}

std::string NumberFormat::Undecorated(std::string_view text) const {
  std::string number(text);
  // The percent sign stays in, because ReadBack still has to find it.
  std::erase_if(number,
                [this](char c) { return (c == '$' && currency_) || (c == ',' && thousands_); });
  return number;
}

std::string NumberFormat::FloatDigits(double magnitude) const {
  constexpr int kDefaultPrecision = 6;
  const int precision = point_ ? decimalPlaces_ : kDefaultPrecision;
  std::string digits(kLongestWholePart + static_cast<std::size_t>(precision), '\0');
  const auto written = std::to_chars(
      digits.data(), digits.data() + digits.size(), magnitude,
      exponent_ ? std::chars_format::scientific : std::chars_format::fixed, precision);
  digits.resize(static_cast<std::size_t>(written.ptr - digits.data()));
  std::ranges::replace(digits, 'e', 'E');
  // Two zero places or more fill every place, "#" ones included.
  if (integerZeros_ > 1) {
    // The width includes decimals and point: 1.5 under "000.00" is "1.50", filled to six
    // characters as "001.50".
    digits.insert(0, Zeros(integerPlaces_ + decimalPlaces_ + (point_ ? 1 : 0), digits.size()));
  }
  // Leaving here protects the exponent, whose own trailing zeros the trimming below would remove.
  if (exponent_) return digits;

  if (thousands_) GroupThousands(digits);
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) return digits;
  // A format without a point still got six decimals, and they are cut, not rounded: 2.7 under "0"
  // gives "2".
  if (decimalPlaces_ == 0) return digits.substr(0, point);
  // One optional place makes every trailing zero optional.
  if (decimalPlaces_ > decimalZeros_) {
    // Under "0.##", "1.50" becomes "1.5" and "2.00" becomes "2". The point stops the search, so
    // whole digits are not trimmed.
    digits.resize(digits.find_last_not_of('0') + 1);
    if (digits.ends_with('.')) digits.pop_back();
  }
  return digits;
}

std::string NumberFormat::Decorated(const std::string& digits, bool negative) const {
  std::string text;
  // The minus takes the place of the plus and stands before the currency sign, as in "-$5.00".
  if (negative || plus_) text += negative ? '-' : '+';
  if (currency_) text += '$';
  text += digits;
  if (percent_) text += '%';
  return text;
}

}  // namespace qv
