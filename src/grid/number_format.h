// A numeric display format such as "$#,##0.00", parsed once and applied to stored texts.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The integer that a text begins with, or 0. It is a double so that a number too long for an int
// is not mistaken for another.
double LeadingInteger(const std::string& text);

class NumberFormat {
 public:
  NumberFormat() = default;
  explicit NumberFormat(std::string_view format);

  bool HasDigitPlaces() const { return integerPlaces_ + decimalPlaces_ > 0; }
  bool HasDecimalPoint() const { return point_; }
  bool IsPercent() const { return percent_; }

  // Both read the leading number of the text, taking 0 when there is none. They understand the
  // format's own "$", "," and "%", because an editor opens on formatted text and stores it so.
  std::string FormatInteger(std::string_view text) const;
  std::string FormatFloat(std::string_view text) const;
  // The number that a text written in this format shows, without the format's signs: a
  // percentage becomes its fraction. The digits stay as they are.
  std::string ReadBack(std::string_view text) const;

 private:
  bool HasZeroPlaces() const { return integerZeros_ + decimalZeros_ > 0; }
  std::string Undecorated(std::string_view text) const;
  std::string FloatDigits(double magnitude) const;
  std::string Decorated(const std::string& digits, bool negative) const;

  int integerPlaces_ = 0;
  int decimalPlaces_ = 0;
  int integerZeros_ = 0;
  int decimalZeros_ = 0;
  bool thousands_ = false;
  bool plus_ = false;
  bool currency_ = false;
  bool percent_ = false;
  bool point_ = false;
  bool exponent_ = false;
};

}  // namespace qv
