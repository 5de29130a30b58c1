/*
 * Splits SQL text into words, quoted names and single symbols, each with its parenthesis depth,
 * and judges the text from those tokens alone. The parsers take tokens off the front of a span,
 * which only views the vector that Tokenize returned, so that vector must outlive it. What is left
 * in the span after a name decides whether the text was simple enough. Connect strings are handled
 * apart, by splitting at semicolons.
 */
#include "odbc/sql_text.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "framework/text.h"

namespace qv {
namespace {

// A string literal becomes an Other token with empty text, which matches no symbol, word or name.
// Quoted names never match a keyword either, so [Group] is not GROUP.
struct Token {
  enum class Kind { Word, QuotedName, Other };

  Kind kind = Kind::Other;
  std::string text;
  int depth = 0;  // Of the parentheses around it.

  bool Is(char symbol) const { return kind == Kind::Other && text == std::string(1, symbol); }
  bool IsWord(std::initializer_list<std::string_view> words) const {
    return kind == Kind::Word &&
           std::ranges::any_of(words, [&](auto word) { return EqualsNoCase(text, word); });
  }
  bool IsName() const {
    return kind != Kind::Other && !text.empty() && (kind != Kind::Word || !IsDigit(text[0]));
  }
};

using Tokens = std::span<const Token>;

bool IsWordCharacter(char c) {
  const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Bytes from 0x80 up count as letters, so a name in a multibyte encoding is not split. The cast
  // matters where char is signed.
  const bool isNational = static_cast<unsigned char>(c) >= 0x80;
  return isLetter || isNational || IsDigit(c) || c == '_' || c == '$' || c == '#' || c == '@';
}

// Takes a quoted run off the text. Inside it, the closing quote is written twice.
Token TakeQuoted(std::string_view& text) {
  // For "[a]]b] c" the doubled bracket adds one "]" and the single one ends the run: the token is
  // "a]b" and " c" remains.
  const char closing = text[0] == '[' ? ']' : text[0];
  Token token{closing == '\'' ? Token::Kind::Other : Token::Kind::QuotedName, {}};
  for (text.remove_prefix(1); !text.empty(); text.remove_prefix(1)) {
    if (text[0] == closing) {
      text.remove_prefix(1);
      if (!text.starts_with(closing)) {
        return token.kind == Token::Kind::QuotedName ? token : Token{};
      }
    }
    token.text += text[0];
  }
  // An unclosed quote uses up the rest of the text and yields a token that is no name.
  return {};
}

void SkipPast(std::string_view& text, std::string_view end) {
  const std::size_t found = text.find(end, 2);
  text.remove_prefix(found == std::string_view::npos ? text.size() : found + end.size());
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  int depth = 0;
  while (!(text = TrimLeft(text)).empty()) {
    if (text.starts_with("--") || text.starts_with("/*")) {
      SkipPast(text, text[0] == '-' ? "\n" : "*/");
      continue;
    }
    if (std::string_view("'\"`[").find(text[0]) != std::string_view::npos) {
      tokens.push_back(TakeQuoted(text));
    } else {
      const auto word =
          static_cast<std::size_t>(std::ranges::find_if_not(text, IsWordCharacter) - text.begin());
      const std::string_view taken = text.substr(0, std::max<std::size_t>(word, 1));
      tokens.push_back({word > 0 ? Token::Kind::Word : Token::Kind::Other, std::string(taken)});
      text.remove_prefix(taken.size());
    }
    // Both parentheses get the depth outside them: the tokens of COUNT(x) have depths 0, 0, 1 and
    // 0.
    if (tokens.back().Is(')')) --depth;
    tokens.back().depth = depth;
    if (tokens.back().Is('(')) ++depth;
  }
  return tokens;
}

// Takes names joined by dots off the tokens; empty when they start with none.
TableName TakeDottedName(Tokens& tokens) {
  TableName name;
  while (!tokens.empty() && tokens[0].IsName()) {
    name.push_back({tokens[0].text, tokens[0].kind == Token::Kind::QuotedName});
    const bool goesOn = tokens.size() > 2 && tokens[1].Is('.') && tokens[2].IsName();
    tokens = tokens.subspan(goesOn ? 2 : 1);
    // Without a dot the next word is not part of the name: in "sales.Orders o", the alias o stays
    // in the tokens for the caller.
    if (!goesOn) break;
  }
  return name;
}

bool IsAliasOrNothing(Tokens tokens) {
  if (tokens.size() == 2 && tokens[0].IsWord({"AS"})) tokens = tokens.subspan(1);
  // A lone word after a name is an alias, except these two, which are operators that make the item
  // an expression.
  return tokens.empty() ||
         (tokens.size() == 1 && tokens[0].IsName() && !tokens[0].IsWord({"ISNULL", "NOTNULL"}));
}

SimpleSelect::Item ParseItem(Tokens tokens) {
  if (!tokens.empty() && tokens.back().Is('*')) return {.everyColumn = true, .column = {}};
  // Without this test, "NOT active" would pass for a column called NOT with the alias active.
  if (tokens.empty() || tokens[0].IsWord({"NOT", "NULL", "TRUE", "FALSE"})) return {};
  const TableName name = TakeDottedName(tokens);
  if (name.empty() || !IsAliasOrNothing(tokens)) return {};
  return {.column = name.back()};
}

// Takes what stands before the first token outside parentheses that `ends` it.
template <typename Predicate>
Tokens TakeUntil(Tokens& tokens, const Predicate& ends) {
  // The ending token stays at the front for the caller to drop. The comma in f(a, b) has depth 1,
  // so it does not split a list.
  const auto end = std::ranges::find_if(
      tokens, [&](const Token& token) { return token.depth == 0 && ends(token); });
  const Tokens taken(tokens.begin(), end);
  tokens = Tokens(end, tokens.end());
  return taken;
}

// Only depth 0 counts, so a subquery in parentheses may group or combine as it likes. A semicolon
// here means that more text follows, as ParseSimpleSelect has already removed a final one.
bool CombinesRecords(const Token& token) {
  return token.depth == 0 &&
         (token.Is(';') || token.IsWord({"DISTINCT", "GROUP", "HAVING", "UNION", "INTERSECT",
                                         "EXCEPT", "MINUS", "INTO"}));
}

}  // namespace

bool IsStatement(std::string_view text) {
  return std::ranges::any_of(Tokenize(text),
                             [](const Token& token) { return token.IsWord({"SELECT"}); });
}

std::optional<TableName> ParseTableName(std::string_view text) {
  constexpr std::size_t kMostParts = 3;
  const std::vector<Token> all = Tokenize(text);
  Tokens tokens = all;
  TableName name = TakeDottedName(tokens);
  if (name.empty() || name.size() > kMostParts || !tokens.empty()) return std::nullopt;
  return name;
}

std::optional<SimpleSelect> ParseSimpleSelect(std::string_view text) {
  std::vector<Token> all = Tokenize(text);
  if (!all.empty() && all.back().Is(';')) all.pop_back();
  if (all.empty() || !all[0].IsWord({"SELECT"}) || std::ranges::any_of(all, CombinesRecords)) {
    return std::nullopt;
  }
  Tokens rest = Tokens(all).subspan(1);
  if (!rest.empty() && rest[0].IsWord({"ALL"})) rest = rest.subspan(1);
  // The digit tells a row limit from a column that is called TOP.
  if (rest.size() > 2 && rest[0].IsWord({"TOP"}) && IsDigit(rest[1].text[0])) {
    rest = rest.subspan(2);
  }
  Tokens list = TakeUntil(rest, [](const Token& token) { return token.IsWord({"FROM"}); });
  if (rest.empty()) return std::nullopt;
  rest = rest.subspan(1);
  Tokens from = TakeUntil(rest, [](const Token& token) {
    return token.IsWord({"WHERE", "ORDER", "LIMIT", "OFFSET", "FETCH", "FOR"});
  });

  SimpleSelect select{TakeDottedName(from), {}};
  // A join or a second table leaves more than an alias behind: "Orders, Lines" leaves a comma and
  // a name, and is refused.
  if (select.table.empty() || !IsAliasOrNothing(from)) return std::nullopt;
  while (!list.empty()) {
    select.items.push_back(
        ParseItem(TakeUntil(list, [](const Token& token) { return token.Is(','); })));
    if (!list.empty()) list = list.subspan(1);
  }
  // One star stands for the result's columns less the other items. With two, nothing would tell
  // how many columns belong to each.
  if (std::ranges::count(select.items, true, &SimpleSelect::Item::everyColumn) > 1) {
    return std::nullopt;
  }
  return select;
}

ConnectText ParseConnectText(std::string_view text) {
  constexpr std::string_view kPrefix = "ODBC;";
  constexpr std::string_view kDataSourceKey = "DSN=";
  if (text.starts_with(kPrefix)) text.remove_prefix(kPrefix.size());
  const bool named = std::ranges::any_of(Split(text, ";"), [&](std::string_view attribute) {
    attribute = Trim(attribute);
    // A key with no value, as in "DSN=;UID=x", names no data source.
    return StartsWithNoCase(attribute, kDataSourceKey) && attribute.size() > kDataSourceKey.size();
  });
  return {std::string(text), named};
}

}  // namespace qv
