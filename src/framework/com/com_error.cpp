/*
 * Gives a failed COM call its message: the caller's description if there is one, else the system's
 * text, else an entry of the table below, else the bare number.
 */
#include "framework/com/com_error.h"

#include <urlmon.h>

#include <array>

#include "framework/text.h"

namespace qv {

ComError::ComError(HRESULT code, const std::string& description)
    : std::runtime_error(description.empty() ? SystemErrorText(code) : description), code_(code) {}

namespace {

// What automation and controls fail with, which the system need not have texts for.
struct KnownText {
  HRESULT code;
  const char* text;
};
constexpr KnownText kKnownTexts[] = {
    {CTL_E_INVALIDPROPERTYVALUE, "Invalid property value."},
    {CTL_E_SETNOTSUPPORTED, "Property is read-only."},
    {CTL_E_GETNOTSUPPORTED, "Property is write-only."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_OVERFLOW, "Overflow."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_PARAMNOTOPTIONAL, "Argument not optional."},
    {DISP_E_BADPARAMCOUNT, "Wrong number of arguments."},
    {DISP_E_PARAMNOTFOUND, "Named argument not found."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {INET_E_RESOURCE_NOT_FOUND, "The file or resource could not be found."},
    {INET_E_OBJECT_NOT_FOUND, "The object could not be found."},
    {INET_E_DOWNLOAD_FAILURE, "The data could not be fetched."},
    {INET_E_INVALID_URL, "The path or URL is not valid."},
};

}  // namespace

std::string SystemErrorText(HRESULT code) {
  std::array<char, 512> text{};
  // No arguments are supplied, so inserts such as %1 must stay as they are instead of being filled
  // in.
  const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text.data(), text.size(), nullptr);
  // Zero means no text was produced, also when one does not fit the 512 characters. The table
  // therefore never overrides a system text.
  if (length == 0) {
    for (const KnownText& known : kKnownTexts) {
      if (known.code == code) return known.text;
    }
    // A code found nowhere still reads usefully, as in "Error 0x80040200".
    return Printf("Error 0x%08lX", static_cast<unsigned long>(code));
  }
  // System messages usually end in a line break, which does not belong in an exception's text.
  return std::string(TrimRight({text.data(), length}));
}

}  // namespace qv
