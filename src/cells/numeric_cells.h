// Edit cells for numbers. They take only characters that can occur in a formatted number, and store
// the number without its currency, grouping and percent signs.
#pragma once

#include <memory>
#include <string>

#include "cells/edit_cell.h"

namespace qv {

class CQVNumEditCell : public CQVEditCell {
 public:
  static constexpr std::string_view kClassName = "CQVNumEditCell";

  CQVNumEditCell() { overflowAsHashes_ = true; }

  // Checks what the editor holds, which `text` may no longer show. The host is not asked.
  bool ValidateText(const std::string& text) override;
  // Whether a number may be typed with an exponent, as "1.5E3".
  virtual bool TakesExponent() const { return false; }

 protected:
  std::shared_ptr<CQVEditCellEdit> NewEditWindow() override;
  DWORD EditStyle() const override { return look_.controlStyles.primary; }

  // The editor's text without "$", ",", "%", "+" and spaces.
  std::string BareText();
  // The format and the editor's text both have a percent sign.
  bool HoldsPercentage() const;
};

// What the integer and the floating-point cell share: their defaults and the range check.
class RangedNumberCell : public CQVNumEditCell {
 public:
  RangedNumberCell();

  std::string GetText() override { return BareText(); }
  bool ValidateText(const std::string& text) override;
  bool TakesPasted(std::string& text, std::string& refusal) override;
};

class CQVIntCell : public RangedNumberCell {
 public:
  static constexpr std::string_view kClassName = "CQVIntCell";

  std::string FormatValue(std::string text) override { return FormatInteger(text); }
  // A fraction is rounded to the nearest whole number.
  std::string GetText() override;
  bool TakesPasted(std::string& text, std::string& refusal) override;
};

class CQVFloatCell : public RangedNumberCell {
 public:
  static constexpr std::string_view kClassName = "CQVFloatCell";

  std::string FormatValue(std::string text) override { return FormatFloat(text); }
  bool TakesExponent() const override { return true; }
  // A percentage is stored as its fraction.
  std::string GetText() override;
};

}  // namespace qv
