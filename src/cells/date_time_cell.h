// The edit cell for dates and times. It refuses what the user's locale cannot read, and with an
// input mask it edits the value in the locale's own layout.
#pragma once

#include <memory>
#include <string>

#include "cells/edit_cell.h"

namespace qv {

struct DateTimeLocale;

// The locale's pictures, cut down to the parts that a display format shows.
std::string EditingPicture(std::string_view displayFormat, const DateTimeLocale& locale);

class CQVDateTimeCell : public CQVEditCell {
 public:
  static constexpr std::string_view kClassName = "CQVDateTimeCell";

  CQVDateTimeCell();

  void SetFormat(std::string format) override { look_.format = std::move(format); }
  std::string FormatValue(std::string text) override { return FormatDateTime(std::move(text)); }
  // Without the mask's blanks; empty when there is nothing else.
  std::string GetText() override;
  bool ValidateText(const std::string& text) override;
  bool TakesPasted(std::string& text, std::string& refusal) override;

 protected:
  std::shared_ptr<CQVEditCellEdit> NewEditWindow() override;
  DWORD EditStyle() const override;
  std::string TextToEdit() override;
  void LoadEditor(const std::string& text) override;
};

}  // namespace qv
