/*
 * Checks the input mask on its own, without a window. ApplyMask lays a stored text into the mask,
 * CheckMaskChar judges one typed character at a position, and StoredText and Accepts turn the
 * shown text back into a stored one and decide whether it is complete.
 */
#include "cells/input_mask.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(InputMaskTest, AStoredTextIsLaidIntoTheMaskWithoutLosingACharacterThatFits) {
  // Pieces are matched to runs only if they fit. In "123/4" the first piece has three digits for a
  // run of two, so the digits fill the positions in order and give "12/34/____".
  const struct {
    std::string_view mask, text, shown;
  } cases[] = {{"99/99/9999", "", "__/__/____"},
               // Pieces between the literals are right-aligned in their runs.
               {"99/99/9999", "1/2/2020", "_1/_2/2020"},
               {"(999) 999-9999", "(55) 123-4567", "(_55) 123-4567"},
               {"$999", "12", "$_12"},
               {"99 99", " 2 34", "_2 34"},
               {">LL\\-00  ", "", "__-__"},
               {"(999) 999-9999", "", "(___) ___-____"},
               // Texts stored without the literals, or with others, fill the positions in order.
               {"(999) 999-9999", "5551234567", "(555) 123-4567"},
               {"(999) 999-9999", "555-123-4567", "(555) 123-4567"},
               {"(999) 999-9999", "555 1234567", "(555) 123-4567"},
               {"99/99/9999", "01022020", "01/02/2020"},
               {"99/99/9999", "123/4", "12/34/____"},
               {">LL-00", "ab12", "AB-12"},
               // What fits no position is left out: a letter for a digit, and what is too much.
               {"(999) 999-9999", "555x1234567", "(555) 123-4567"},
               {"(999) 999-9999", "55512345678", "(555) 123-4567"},
               {"99/99", "12/34/56", "12/34"},
               {"", "a b", "a b"}};
  for (const auto& [mask, text, shown] : cases) {
    EXPECT_EQ(InputMask(mask).ApplyMask(text), shown) << mask << " with " << text;
  }
}

TEST(InputMaskTest, EachPositionTakesItsOwnCharacters) {
  constexpr char kRefused = 0;
  const struct {
    std::string_view mask;
    int position;
    char typed, taken;
  } cases[] = {{"0", 0, '7', '7'},        {"0", 0, ' ', kRefused}, {"9", 0, ' ', ' '},
               {"9/9", 0, '/', kRefused}, {"9/9", 1, '/', '/'},    {"9/9", 1, 'x', kRefused},
               {"9", 1, '1', kRefused},   {"#", 0, '-', '-'},      {"#", 0, 'x', kRefused},
               {"L>L<L", 0, 'a', 'a'},    {"L>L<L", 1, 'a', 'A'},  {"L>L<L", 2, 'A', 'a'},
               {">L", 0, '\xE9', '\xC9'}, {">&", 0, 'a', 'a'},     {"L", 0, '5', '5'},
               {"(9)", 0, ')', kRefused}};
  for (const auto& [mask, position, typed, taken] : cases) {
    // The result is empty on refusal, which the table writes as 0. An accepted character may
    // differ from the typed one: "a" becomes "A" after ">". A position past the end of the mask is
    // refused.
    const auto accepted = InputMask(mask).CheckMaskChar(typed, position);
    EXPECT_EQ(accepted ? accepted->character : kRefused, taken) << mask << " at " << position;
  }
}

TEST(InputMaskTest, ALaterSeparatorTypedOnASeparatorJumpsPastIt) {
  // Position 2 holds "/". The next "-" is at position 5, so typing it there moves on to 6, the
  // first digit after it.
  const auto accepted = InputMask("99/99-99").CheckMaskChar('-', 2);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->position, 6);
}

TEST(InputMaskTest, OnlyOptionalPositionsMayStayBlank) {
  const InputMask mask("09-L");
  EXPECT_EQ(mask.StoredText("1_-_"), "1 - ");
  EXPECT_TRUE(mask.Accepts("1 - "));
  // The "0" position is blank, so the text is incomplete. The next text fails for its length: five
  // characters for four positions.
  EXPECT_FALSE(mask.Accepts(mask.StoredText("_1-a")));
  EXPECT_FALSE(mask.Accepts("11-ab"));
}

}  // namespace
}  // namespace qv
