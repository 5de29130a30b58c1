// An input mask such as "(999) 999-9999": which positions of a text can be edited, and what each
// of them accepts.
//
//   0        a digit                       9    a digit or a space
//   #        a digit, a space or a sign    & C  any character
//   L ? A a  any character; a letter takes the case that the last "<" or ">" before it asks for
//
// "<", ">" and "\" take no position. Any other character is a literal, shown as it stands.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class InputMask {
 public:
  // Shown at an editable position that is empty.
  static constexpr char kBlank = '_';

  struct Accepted {
    char character;
    // Further on than the position asked about, when the character named a later literal.
    int position;
  };

  InputMask() = default;
  explicit InputMask(std::string_view mask);

  bool IsEmpty() const { return pattern_.empty(); }
  int Length() const { return static_cast<int>(pattern_.size()); }
  bool IsEditable(int position) const;
  // The first editable position after this one, or the length. -1 gives the first of all.
  int NextMaskPosition(int position) const;
  // The last editable position before this one; negative when there is none.
  int PrevMaskPosition(int position) const;
  int LastMaskPosition() const;
  // Where a caret that moves to `position` stops, so that the next character has a place to go: at
  // the last editable position, when it would pass it.
  int TypingPosition(int position) const { return std::min(position, LastMaskPosition()); }
  // Where End goes in a shown text: the first position past the last filled one, which is the end
  // of the text once the last position is filled.
  int EndPosition(std::string_view shown) const;

  std::optional<Accepted> CheckMaskChar(char character, int position) const;

  // Lays a stored text into the mask: piece by piece between the literals where each piece fits its
  // run, else character by character. An empty text gives the blank template.
  std::string ApplyMask(std::string_view text) const;
  // Puts `character` at the editable positions of a shown text from `start` up to `end`.
  std::string Overwrite(std::string shown, int start, int end, char character) const;
  // The text to store for a shown one: blanks become spaces wherever a space is accepted.
  std::string StoredText(std::string shown) const;
  bool Accepts(std::string_view text) const;

 private:
  enum class Case { Keep, Lower, Upper };

  char At(int position) const { return pattern_[static_cast<std::size_t>(position)]; }
  bool HasLiteralsInPlace(std::string_view text) const;
  std::optional<std::string> SplitAtLiterals(std::string_view text) const;
  std::string FillInOrder(std::string_view text) const;
  std::string WithBlanks(std::string text) const;

  std::string pattern_;
  std::vector<Case> cases_;  // One for each position.
};

}  // namespace qv
