/*
 * Converts between a caller's VARIANTs and the C++ values of a handler's parameters. The Read
 * functions and ReadObject reach the argument through ValueOf, and Converted steps in where a
 * plain value's type does not already match. Pack makes the owning VARIANTs that WriteBack stores
 * in a caller's variable. An argument that cannot be used ends in a BadArgument with its position.
 */
#include "framework/com/dispatch_parameter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/com/bstr.h"

namespace qv::detail {
namespace {

void Check(HRESULT result, const CallArgument& argument) {
  if (SUCCEEDED(result)) return;
  // Overflow and lack of memory reach the caller as they are; another failure, such as
  // DISP_E_BADVARTYPE, becomes a type mismatch.
  const bool specific = result == DISP_E_OVERFLOW || result == E_OUTOFMEMORY;
  throw BadArgument{specific ? result : DISP_E_TYPEMISMATCH, argument.position};
}

// Scripts pass every variable as a reference to a VARIANT.
VARIANT& ValueOf(const CallArgument& argument) {
  VARIANT* value = argument.value;
  // Null gets here when a required argument was left out; Parameter<std::optional<P>> tests for it
  // before reading.
  if (!value) throw BadArgument{DISP_E_PARAMNOTOPTIONAL, argument.position};
  if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal) value = value->pvarVal;
  // One level is unwrapped, so the result may still be a typed reference such as VT_BYREF | VT_I4.
  // Its pointer is checked here because ReadObject and SwapInto dereference it untested.
  if ((value->vt & VT_BYREF) && !value->byref) Check(DISP_E_TYPEMISMATCH, argument);
  return *value;
}

bool IsWholeNumberType(VARTYPE type) {
  switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
      return true;
    default:
      return false;
  }
}

bool IsNaN(const VARIANT& value) {
  if (value.vt == VT_R4) return std::isnan(value.fltVal);
  if (value.vt == VT_R8 || value.vt == VT_DATE) return std::isnan(value.dblVal);
  return false;
}

Variant Converted(const CallArgument& argument, VARTYPE type) {
  VARIANT& given = ValueOf(argument);
  // The system turns NaN into some number, where it refuses an infinity.
  if (IsWholeNumberType(type) && IsNaN(given)) Check(DISP_E_OVERFLOW, argument);
  Variant converted;
  // The system follows a typed reference during the conversion. 70000 asked for as VT_I2 fails
  // with DISP_E_OVERFLOW.
  Check(VariantChangeType(&converted, &given, 0, type), argument);
  return converted;
}

// Exchanges `value` with what `reference`, a reference to the same type, points at.
void SwapInto(VARIANT& reference, Variant& value) {
  // Swapping leaves the old string or object in `value`, whose owner then frees or releases it.
  // Types of one width share a case, as only the bits move.
  switch (value.vt) {
    case VT_I1:
    case VT_UI1:
      return std::swap(*reference.pbVal, value.bVal);
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return std::swap(*reference.piVal, value.iVal);
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return std::swap(*reference.plVal, value.lVal);
    case VT_I8:
    case VT_UI8:
    case VT_CY:
      return std::swap(*reference.pllVal, value.llVal);
    case VT_R4:
      return std::swap(*reference.pfltVal, value.fltVal);
    case VT_R8:
    case VT_DATE:
      return std::swap(*reference.pdblVal, value.dblVal);
    case VT_BSTR:
      return std::swap(*reference.pbstrVal, value.bstrVal);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return std::swap(*reference.ppunkVal, value.punkVal);
    case VT_DECIMAL:
      *reference.pdecVal = value.decVal;
      return;
    default:
      return;
  }
}

}  // namespace

void Read(const CallArgument& argument, bool& value) {
  const VARIANT& given = ValueOf(argument);
  value = (given.vt == VT_BOOL ? given.boolVal : Converted(argument, VT_BOOL).boolVal) != 0;
}

void Read(const CallArgument& argument, short& value) {
  const VARIANT& given = ValueOf(argument);
  // The shortcut needs the exact type: VT_BYREF | VT_I2 goes through Converted, as iVal would hold
  // part of a pointer.
  value = given.vt == VT_I2 ? given.iVal : Converted(argument, VT_I2).iVal;
}

void Read(const CallArgument& argument, long& value) {
  const VARIANT& given = ValueOf(argument);
  if (given.vt == VT_I2) {
    value = given.iVal;
  } else {
    value = given.vt == VT_I4 ? given.lVal : Converted(argument, VT_I4).lVal;
  }
}

void Read(const CallArgument& argument, int& value) {
  long number = 0;
  Read(argument, number);
  value = number;
}

// A system colour is negative in Basic and above two thousand million elsewhere.
void Read(const CallArgument& argument, DWORD& value) {
  const VARIANT& given = ValueOf(argument);
  // Sixty-four bits hold either sign: -2147483633 and 2147483663 both end as 0x8000000F.
  const LONGLONG number = given.vt == VT_I4 ? given.lVal : Converted(argument, VT_I8).llVal;
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::uint32_t>::max()) {
    Check(DISP_E_OVERFLOW, argument);
  }
  value = static_cast<DWORD>(number);
}

void Read(const CallArgument& argument, float& value) { value = Converted(argument, VT_R4).fltVal; }

void Read(const CallArgument& argument, double& value) {
  value = Converted(argument, VT_R8).dblVal;
}

void Read(const CallArgument& argument, std::string& value) {
  const VARIANT& given = ValueOf(argument);
  // A converted temporary lives until the end of the statement, so its BSTR still exists while
  // FromBstr reads it.
  value = FromBstr(given.vt == VT_BSTR ? given.bstrVal : Converted(argument, VT_BSTR).bstrVal);
}

IUnknown* ReadObject(const CallArgument& argument, REFIID iid) {
  const VARIANT& given = ValueOf(argument);
  const VARTYPE type = given.vt & ~VT_BYREF;
  // An empty or null VARIANT, like a null pointer below, means no object and is not a mismatch.
  if (type == VT_EMPTY || type == VT_NULL) return nullptr;
  if (type != VT_DISPATCH && type != VT_UNKNOWN) Check(DISP_E_TYPEMISMATCH, argument);
  IUnknown* object = given.vt & VT_BYREF ? *given.ppunkVal : given.punkVal;
  if (!object) return nullptr;
  // A VT_DISPATCH value already is an IDispatch and only gains a reference. Otherwise the exact
  // interface is queried for, because Parameter casts the pointer to it.
  ComPtr<IUnknown> wanted =
      type == VT_DISPATCH && iid == IID_IDispatch ? object : Query<IUnknown>(object, iid);
  if (!wanted) Check(DISP_E_TYPEMISMATCH, argument);
  return wanted.Detach();
}

const VARIANT& ReadUntouched(const CallArgument& argument) { return ValueOf(argument); }

VARIANT Pack(bool value) { return Variant(value).Detach(); }
VARIANT Pack(short value) { return Variant(value).Detach(); }
VARIANT Pack(int value) { return Variant(value).Detach(); }
VARIANT Pack(long value) { return Variant(value).Detach(); }
// 4294967295 goes out as -1 in a VT_I4, and Read for a DWORD turns it back.
VARIANT Pack(DWORD value) { return Pack(static_cast<long>(value)); }
VARIANT Pack(float value) { return Variant(value).Detach(); }
VARIANT Pack(double value) { return Variant(value).Detach(); }
VARIANT Pack(const std::string& value) { return Variant(value).Detach(); }
VARIANT Pack(IDispatch* value) { return Variant(value).Detach(); }
VARIANT Pack(IUnknown* value) { return Variant(value).Detach(); }

void WriteBack(const CallArgument& argument, VARIANT value) {
  // Ownership is taken before ValueOf or the conversion can throw, so the value is freed either
  // way.
  Variant owned;
  *owned.Put() = value;
  VARIANT& target = ValueOf(argument);
  if (target.vt & VT_BYREF) {
    const VARTYPE type = target.vt & ~VT_BYREF;
    // A DWORD was packed as VT_I4. Relabelling keeps its bits, where converting -1 to VT_UI4 would
    // overflow.
    if (type == VT_UI4 && owned.vt == VT_I4) owned.vt = VT_UI4;
    if (owned.vt != type) Check(VariantChangeType(&owned, &owned, 0, type), argument);
    SwapInto(target, owned);
  } else if (argument.value->vt & VT_BYREF) {
    // The caller's variable is a whole VARIANT, so it takes on the result's type too; its old
    // content goes away with `owned`.
    std::swap<VARIANT>(target, owned);
  }
  // A caller that passed a plain value has no use for the result.
}

}  // namespace qv::detail
