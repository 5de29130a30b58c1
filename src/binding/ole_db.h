// The OLE DB interfaces, and what every user of them needs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "framework/platform.h"

#include <msdatsrc.h>
#include <oledb.h>
#include <oledberr.h>

namespace qv {

// The standard DataSource interface, which no import library names.
inline constexpr IID kDataSourceId{
    0x7C0FFAB3, 0xCD84, 0x11D0, {0x94, 0x9A, 0x00, 0xA0, 0xC9, 0x11, 0x10, 0xED}};

// Shows each record of the thread's error object in a box of its own.
HRESULT ShowOleDbErrors();

// Where in a buffer the parts of a binding lie.
struct BindingOffsets {
  DBBYTEOFFSET value = 0;
  std::optional<DBBYTEOFFSET> length{};
  std::optional<DBBYTEOFFSET> status{};
};

// Precision and scale count only for the exact numeric types.
DBBINDING InitBinding(DBORDINAL ordinal, DBTYPE type, DBLENGTH maxLength, BindingOffsets offsets,
                      BYTE precision = 0, BYTE scale = 0);

bool IsWindows9x();
// 0 for null.
std::size_t WideLength(const wchar_t* text);
// Returns `target`, or null when either is null.
wchar_t* CopyWide(wchar_t* target, const wchar_t* source);

}  // namespace qv
