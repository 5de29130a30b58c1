#include "cells/input_mask.h"

#include <algorithm>

#include "framework/platform.h"
#include "framework/text.h"

namespace qv {
namespace {

constexpr std::string_view kMaskCharacters = "09#L?Aa&C";
constexpr std::string_view kSeparators = ".,:;-/";

bool IsIn(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

InputMask::InputMask(std::string_view mask) {
  Case letterCase = Case::Keep;
  for (const char c : mask.substr(0, mask.find_last_not_of(' ') + 1)) {
    if (c == '<' || c == '>') {
      letterCase = c == '<' ? Case::Lower : Case::Upper;
    } else if (c != '\\') {
      pattern_ += c;
      cases_.push_back(letterCase);
    }
  }
}

bool InputMask::IsEditable(int position) const {
  return position >= 0 && position < Length() && IsIn(kMaskCharacters, At(position));
}

int InputMask::NextMaskPosition(int position) const {
  int next = position + 1;
  while (next < Length() && !IsEditable(next)) ++next;
  return next;
}

int InputMask::PrevMaskPosition(int position) const {
  if (IsEmpty()) return position - 1;
  if (position > Length()) return -1;
  int previous = position - 1;
  while (previous >= 0 && !IsEditable(previous)) --previous;
  return previous;
}

int InputMask::LastMaskPosition() const {
  for (int position = Length() - 1; position >= 0; --position) {
    if (IsEditable(position)) return position;
  }
  return NextMaskPosition(-1);
}

int InputMask::EndPosition(std::string_view shown) const {
  int filled = -1;
  const int end = std::min(Length(), static_cast<int>(shown.size()));
  for (int position = 0; position < end; ++position) {
    if (IsEditable(position) && shown[static_cast<std::size_t>(position)] != kBlank) {
      filled = position;
    }
  }
  return NextMaskPosition(filled);
}

std::optional<InputMask::Accepted> InputMask::CheckMaskChar(char character, int position) const {
  if (position < 0 || position >= Length()) return std::nullopt;
  const auto acceptIf = [&](bool fits) {
    return fits ? std::optional(Accepted{character, position}) : std::nullopt;
  };
  const auto index = static_cast<std::size_t>(position);
  switch (pattern_[index]) {
    case '0':
      return acceptIf(IsDigit(character));
    case '9':
      return acceptIf(IsDigit(character) || character == ' ');
    case '#':
      return acceptIf(IsDigit(character) || IsIn(" +-", character));
    case '&':
    case 'C':
      return acceptIf(true);
    case 'L':
    case '?':
    case 'A':
    case 'a':
      if (cases_[index] == Case::Upper) CharUpperBuff(&character, 1);
      if (cases_[index] == Case::Lower) CharLowerBuff(&character, 1);
      return acceptIf(true);
    default:
      break;
  }
  if (character == pattern_[index]) return acceptIf(true);
  const std::size_t later = pattern_.find(character, index + 1);
  if (!IsIn(kSeparators, pattern_[index]) || later == std::string::npos) return std::nullopt;
  return Accepted{' ', NextMaskPosition(static_cast<int>(later))};
}

std::string InputMask::ApplyMask(std::string_view text) const {
  if (IsEmpty()) return std::string(text);
  // A text that was stored through this mask has spaces for blanks, which are not separators.
  if (HasLiteralsInPlace(text)) return WithBlanks(std::string(text));
  if (auto laidOut = SplitAtLiterals(text)) return WithBlanks(std::move(*laidOut));
  return WithBlanks(FillInOrder(text));
}

std::string InputMask::Overwrite(std::string shown, int start, int end, char character) const {
  // A paste can have changed the length.
  shown.resize(pattern_.size(), kBlank);
  for (int position = std::max(start, 0); position < std::min(end, Length()); ++position) {
    shown[static_cast<std::size_t>(position)] = character;
  }
  return WithBlanks(std::move(shown));
}

std::string InputMask::StoredText(std::string shown) const {
  int position = 0;
  for (char& c : shown) {
    if (c == kBlank && IsEditable(position) && CheckMaskChar(' ', position)) c = ' ';
    ++position;
  }
  return shown;
}

bool InputMask::Accepts(std::string_view text) const {
  if (IsEmpty()) return true;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const auto accepted = CheckMaskChar(text[index], static_cast<int>(index));
    if (!accepted) return false;
    index = static_cast<std::size_t>(accepted->position);
  }
  return true;
}

bool InputMask::HasLiteralsInPlace(std::string_view text) const {
  return std::ranges::equal(pattern_, text, [](char wanted, char found) {
    return IsIn(kMaskCharacters, wanted) || wanted == found;
  });
}

// Each run of editable positions takes the text before the literal that follows it, right-aligned,
// as "1/2/2020" is "_1/_2/2020". Nothing when a piece is longer than its run.
std::optional<std::string> InputMask::SplitAtLiterals(std::string_view text) const {
  std::string laidOut(pattern_.size(), kBlank);
  for (std::size_t start = 0; start < pattern_.size();) {
    const std::size_t end =
        std::min(pattern_.find_first_not_of(kMaskCharacters, start), pattern_.size());
    const std::size_t found = end < pattern_.size() ? text.find(pattern_[end]) : text.npos;
    // A literal with no run before it must not swallow text that has nowhere to go.
    if (end > start || found == 0) {
      const std::string_view piece = text.substr(0, found);
      if (piece.size() > end - start) return std::nullopt;
      laidOut.replace(end - piece.size(), piece.size(), piece);
      text.remove_prefix(std::min(piece.size() + 1, text.size()));
    }
    start = end + 1;
  }
  if (!text.empty()) return std::nullopt;
  return laidOut;
}

// The characters go to the editable positions one after another, as if typed. A literal of the text
// is taken where it meets its own place in the mask; a character that the next position does not
// accept, and what is left over at the end, are not shown.
std::string InputMask::FillInOrder(std::string_view text) const {
  std::string laidOut(pattern_.size(), kBlank);
  int position = 0;
  for (const char c : text) {
    while (position < Length() && !IsEditable(position) && At(position) != c) ++position;
    if (position >= Length()) break;
    if (!IsEditable(position)) {
      ++position;
    } else if (const auto accepted = CheckMaskChar(c, position)) {
      laidOut[static_cast<std::size_t>(position++)] = accepted->character;
    }
  }
  return laidOut;
}

// `text` is as long as the pattern.
std::string InputMask::WithBlanks(std::string text) const {
  int position = 0;
  for (char& c : text) {
    if (!IsEditable(position)) {
      c = At(position);
    } else if (c == ' ') {
      c = kBlank;
    }
    ++position;
  }
  return text;
}

}  // namespace qv
