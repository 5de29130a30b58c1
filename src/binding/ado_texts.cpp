/*
 * Turns field values into cell text, and ADO and COM failures into text for the user.
 * VariantToText chooses the format by the variant's type, with helpers for dates, locale-dependent
 * numbers and types without a text. ShowAdoErrors shows a connection's errors one by one through
 * Describe and then clears them, while OwnErrorText reads the error object that COM keeps for the
 * thread.
 */
#include "binding/ado.h"

#include <ado_interfaces.h>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "framework/ui/message_box.h"

namespace qv {
namespace {

// The parameter is a bitwise copy that is not cleared, which suits VT_CY and VT_DECIMAL because
// they own no memory. A failed conversion gives empty text.
std::string InUserLocale(VARIANT value) {
  Variant text;
  const HRESULT result = VariantChangeTypeEx(&text, &value, LOCALE_USER_DEFAULT, 0, VT_BSTR);
  return SUCCEEDED(result) ? FromBstr(text.bstrVal) : std::string();
}

// Month, day and two-digit year, without the time: 36526.75, which is 18:00 on 1 January 2000,
// gives "01 01 00".
std::string DateText(DATE date) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) return {};
  return Printf("%02d %02d %02d", time.wMonth, time.wDay, time.wYear % 100);
}

// Values that have no text of their own show the name of their type, or nothing.
const char* TypeName(VARTYPE type) {
  // clang-format off
  switch (type) {
    case VT_ERROR:           return "VT_ERROR";
    case VT_UNKNOWN:         return "VT_UNKNOWN";
    case VT_USERDEFINED:     return "VT_USERDEFINED";
    case VT_BLOB:            return "VT_BLOB";
    case VT_STREAM:          return "VT_STREAM";
    case VT_STORAGE:         return "VT_STORAGE";
    case VT_STREAMED_OBJECT: return "VT_STREAMED_OBJECT";
    case VT_STORED_OBJECT:   return "VT_STORED_OBJECT";
    case VT_BLOB_OBJECT:     return "VT_BLOB_OBJECT";
    // VT_EMPTY and VT_NULL end here, so a database null shows as an empty cell. Arrays do too,
    // since VT_ARRAY is part of the type.
    default:                 return "";
  }
  // clang-format on
}

// A getter that fails throws out of here, and ShowAdoErrors then shows its general message in
// place of this error.
std::string Describe(::Error& error) {
  const auto number = [&](auto get) {
    LONG value = 0;
    ThrowIfFailed((error.*get)(&value));
    return value;
  };
  const auto text = [&](auto get) {
    Bstr value;
    ThrowIfFailed((error.*get)(value.Put()));
    return FromBstr(value.Get());
  };
  // Hexadecimal is the usual form of an HRESULT: -2147467259 appears as 80004005.
  std::string lines = Printf("\tNumber %lx\r\n", number(&::Error::get_Number));
  lines += "\t\tDescription  " + text(&::Error::get_Description) + "\r\n";
  lines += "\t\tSource       " + text(&::Error::get_Source) + "\r\n";
  lines += "\t\tHelpFile     " + text(&::Error::get_HelpFile) + "\r\n";
  lines += Printf("\t\tHelpContext = %ld\r\n", number(&::Error::get_HelpContext));
  lines += Printf("\t\tNativeError = %ld\r\n", number(&::Error::get_NativeError));
  return lines + "\t\tSQLState     " + text(&::Error::get_SQLState) + "\r\n";
}

int ShowAndClear(Connection15& connection, HWND owner) {
  ComPtr<::Errors> errors;
  ThrowIfFailed(connection.get_Errors(errors.Put()));
  if (!errors) throw ComError(E_POINTER);
  LONG count = 0;
  ThrowIfFailed(errors->get_Count(&count));
  for (LONG index = 0; index < count; ++index) {
    ComPtr<::Error> error;
    ThrowIfFailed(errors->get_Item(Variant(index), error.Put()));
    if (!error) throw ComError(E_POINTER);
    ShowMessage(owner, Describe(*error), MB_OK);
  }
  // Errors left in the list could be shown again after a later failure.
  ThrowIfFailed(errors->Clear());
  return count;
}

}  // namespace

std::string VariantToText(const VARIANT& value) {
  // clang-format off
  switch (value.vt) {
    case VT_I1:      return std::to_string(static_cast<signed char>(value.cVal));
    case VT_UI1:     return Printf("0x%02X", value.bVal);
    case VT_I2:      return std::to_string(value.iVal);
    case VT_UI2:     return std::to_string(value.uiVal);
    case VT_I4:
    case VT_INT:     return std::to_string(value.lVal);
    case VT_UI4:
    case VT_UINT:    return std::to_string(value.ulVal);
    case VT_I8:      return std::to_string(value.llVal);
    case VT_UI8:     return std::to_string(value.ullVal);
    // Six digits follow the point: 1234.5 becomes "1.234500e+03".
    case VT_R4:      return Printf("%e", value.fltVal);
    case VT_R8:      return Printf("%e", value.dblVal);
    case VT_CY:
    case VT_DECIMAL: return InUserLocale(value);
    case VT_DATE:    return DateText(value.date);
    case VT_BSTR:    return FromBstr(value.bstrVal);
    // VARIANT_TRUE is -1, but any value other than zero counts as true here.
    case VT_BOOL:    return value.boolVal != VARIANT_FALSE ? "TRUE" : "FALSE";
    default:         return TypeName(value.vt);
  }
  // clang-format on
}

int ShowAdoErrors(IUnknown* connection, HWND owner) {
  const auto ado = Query<Connection15>(connection);
  // Zero lets AdoCursor::ShowErrors fall back on the text it kept itself.
  if (!ado) return 0;
  try {
    return ShowAndClear(*ado, owner);
  } catch (const std::exception&) {
    ShowMessage(owner, "Non-ADO Native error", MB_OK);
    return 1;
  }
}

std::string OwnErrorText(IUnknown* object, REFIID iid) {
  const auto support = Query<ISupportErrorInfo>(object);
  if (!support || support->InterfaceSupportsErrorInfo(iid) != S_OK) return {};
  ComPtr<IErrorInfo> info;
  // Compared with S_OK because GetErrorInfo answers S_FALSE, a success code, when there is no
  // error object. The call also takes the object off the thread, so the text can be fetched only
  // once.
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return {};
  Bstr text;
  if (FAILED(info->GetDescription(text.Put()))) return {};
  return FromBstr(text.Get());
}

}  // namespace qv
