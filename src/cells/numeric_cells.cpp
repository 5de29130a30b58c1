#include "cells/numeric_cells.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "framework/text.h"
#include "framework/ui/resources.h"
#include "resources/resource.h"

namespace qv {
namespace {

constexpr std::string_view kDecorations = "$,%+ ";
constexpr std::string_view kTypedCharacters = "0123456789#$%*+(),.-'/\b\t\f\x10\x11\x12\x1B";

// Nothing unless the whole text is one finite number.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A maximum that is not above the minimum is no limit.
bool IsInRange(double value, const CellProperties& look) {
  if (look.minValue == 0 && look.maxValue == 0) return true;
  return value >= look.minValue && (value <= look.maxValue || look.maxValue <= look.minValue);
}

class CQVNumEditCellEdit final : public CQVEditCellEdit {
 public:
  using CQVEditCellEdit::CQVEditCellEdit;

 private:
  void Type(CQVEditCell& cell, UINT character, LPARAM keyData) override {
    const bool typed =
        kTypedCharacters.find(static_cast<char>(character)) != std::string_view::npos;
    if (!typed && !IsExponentAtCaret(static_cast<CQVNumEditCell&>(cell), character)) return;
    CQVEditCellEdit::Type(cell, character, keyData);
  }

  bool PastesAsTyped(const CQVEditCell& /*cell*/) const override { return true; }

  // The exponent's letter comes once, after a digit, in a cell that takes one.
  bool IsExponentAtCaret(const CQVNumEditCell& cell, UINT character) const {
    if ((character != 'E' && character != 'e') || !cell.TakesExponent()) return false;
    const std::string text = Text();
    const Range selected = Selected();
    const std::string before = text.substr(0, static_cast<std::size_t>(selected.start));
    const std::string after = text.substr(static_cast<std::size_t>(selected.end));
    return !before.empty() && std::isdigit(static_cast<unsigned char>(before.back())) != 0 &&
           (before + after).find_first_of("Ee") == std::string::npos;
  }
};

}  // namespace

bool CQVNumEditCell::ValidateText(const std::string& /*text*/) {
  const auto edit = Edit();
  if (!edit) return true;
  const std::string bare = BareText();
  // A masked text keeps its layout.
  if (Mask().IsEmpty()) edit->SetTextQuietly(HoldsPercentage() ? bare + '%' : bare);
  if (bare.empty() || ParseNumber(bare)) return true;
  return Refuse(IDS_NOT_A_NUMBER);
}

std::shared_ptr<CQVEditCellEdit> CQVNumEditCell::NewEditWindow() {
  return std::make_shared<CQVNumEditCellEdit>(*this);
}

std::string CQVNumEditCell::BareText() {
  std::string text = TypedText();
  std::erase_if(text, [](char c) { return kDecorations.find(c) != std::string_view::npos; });
  return text;
}

bool CQVNumEditCell::HoldsPercentage() const {
  const auto edit = Edit();
  return edit && numberFormat_.IsPercent() && edit->Text().find('%') != std::string::npos;
}

RangedNumberCell::RangedNumberCell() {
  look_.controlStyles.primary = ES_RIGHT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  look_.alignment.horizontal = HorzAlign::Right;
  CQVGridCellObject::SetFormat("#,##0");
}

bool RangedNumberCell::ValidateText(const std::string& text) {
  if (!CQVNumEditCell::ValidateText(text)) return false;
  if (IsEditing() && !IsInRange(ParseNumber(text).value_or(0), look_)) {
    return Refuse(IDS_OUT_OF_RANGE);
  }
  return EditingCell::ValidateText(text);
}

bool RangedNumberCell::TakesPasted(std::string& text, std::string& refusal) {
  std::erase_if(text, [](char c) { return kDecorations.find(c) != std::string_view::npos; });
  if (text.empty()) return true;
  const auto number = ParseNumber(text);
  if (!number || !IsInRange(*number, look_)) {
    refusal = LoadText(number ? IDS_OUT_OF_RANGE : IDS_NOT_A_NUMBER);
    return false;
  }
  return true;
}

bool CQVIntCell::TakesPasted(std::string& text, std::string& refusal) {
  if (!RangedNumberCell::TakesPasted(text, refusal)) return false;
  if (text.find('.') != std::string::npos) {
    text = Printf("%.0f", std::round(ParseNumber(text).value_or(0)) + 0.0);
  }
  return true;
}

std::string CQVIntCell::GetText() {
  std::string bare = BareText();
  // A fraction is stored as the whole number that the cell shows for it.
  const auto number = bare.find('.') != std::string::npos ? ParseNumber(bare) : std::nullopt;
  return number ? Printf("%.0f", std::round(*number) + 0.0) : bare;
}

std::string CQVFloatCell::GetText() {
  constexpr double kOnePercent = 0.01;
  const std::string bare = BareText();
  const auto number = HoldsPercentage() ? ParseNumber(bare) : std::nullopt;
  return number ? Printf("%f", *number * kOnePercent) : bare;
}

}  // namespace qv
