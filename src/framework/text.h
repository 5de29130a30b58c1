// Small operations on text in the system code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// printf into a string.
[[gnu::format(__MINGW_PRINTF_FORMAT, 1, 2)]] std::string Printf(const char* format, ...);

// Without leading or trailing white space.
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// These ignore the case of A to Z only, like _stricmp in the "C" locale.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// These follow the user's language.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// The pieces between separators, empty ones included: always at least one.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace qv
