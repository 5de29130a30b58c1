/*
 * Converts text between the system code page and UTF-16, and formats, trims, compares, splits and
 * joins it. Outside Printf, lengths come from the views, so a NUL is an ordinary character.
 * Trimmed and split results are views into the caller's text, which must outlive them. Comparisons
 * fold A to Z alone, while ToUpper and ToLower ask the system.
 */
#include "framework/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "framework/platform.h"

namespace qv {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Every Windows code page agrees with ASCII, and most text needs nothing more.
template <typename Char>
bool IsAscii(std::basic_string_view<Char> text) {
  // A negative char becomes a huge unsigned value, so bytes from 0x80 up fail the test even where
  // char is signed.
  return std::all_of(text.begin(), text.end(),
                     [](Char c) { return static_cast<unsigned>(c) < 0x80; });
}

int FoldCase(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<BYTE>(c); }

}  // namespace

std::wstring Widen(std::string_view text) {
  if (IsAscii(text)) return {text.begin(), text.end()};
  const int length = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  // The buffer has one unit per byte; a double-byte character fills fewer, and the resize cuts the
  // surplus. A failed conversion returns 0 and gives empty text.
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), length));
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (IsAscii(text)) return {text.begin(), text.end()};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string Printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);

  // A formatting error makes the length negative, which becomes empty text. The first pass used up
  // the arguments, so they are started again for the second.
  std::string text(std::max(length, 0), '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  // All-blank text finds npos, which substr would answer with an exception; the minimum makes it
  // an empty view.
  return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

std::string_view TrimRight(std::string_view text) {
  // For all-blank text npos + 1 wraps to 0, which leaves nothing.
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const int difference = FoldCase(a[i]) - FoldCase(b[i])) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  CharUpperBuff(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  CharLowerBuff(lower.data(), static_cast<DWORD>(lower.size()));
  return lower;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // An empty separator would match at 0 for ever, so it leaves the text whole. Splitting "a,,b" at
  // "," gives "a", "" and "b".
  while (!separator.empty()) {
    const std::size_t end = text.find(separator);
    if (end == std::string_view::npos) break;
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // Empty before the first piece and the replacement before each later one, so inserted text is
  // not searched again.
  std::string_view joint;
  for (const std::string_view piece : Split(text, from)) {
    result.append(joint).append(piece);
    joint = to;
  }
  return result;
}

}  // namespace qv
