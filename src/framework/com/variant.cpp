/*
 * Gives the system's VARIANT the behaviour of a value that owns its contents. Constructors start
 * from an empty variant and then fill it, conversions work on a separate variant and leave the
 * source unchanged, and Detach hands the contents to the caller, who must clear them.
 */
#include "framework/com/variant.h"

#include <utility>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"

namespace qv {
namespace {

// Variant must add no fields: the swap and the exchange below move only the VARIANT part and would
// leave them behind.
static_assert(sizeof(Variant) == sizeof(VARIANT));

// The system's functions do not change their source, but are not declared so.
VARIANT* Source(const VARIANT& value) { return const_cast<VARIANT*>(&value); }

Variant Convert(const VARIANT& value, VARTYPE type) {
  Variant converted;
  ThrowIfFailed(VariantChangeType(&converted, Source(value), 0, type));
  return converted;
}

}  // namespace

Variant::Variant(bool value) : Variant() {
  vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored directly.
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(short value) : Variant() {
  vt = VT_I2;
  iVal = value;
}

Variant::Variant(int value) : Variant(long{value}) {}

Variant::Variant(long value) : Variant() {
  vt = VT_I4;
  lVal = value;
}

Variant::Variant(float value) : Variant() {
  vt = VT_R4;
  fltVal = value;
}

Variant::Variant(double value) : Variant() {
  vt = VT_R8;
  dblVal = value;
}

Variant::Variant(std::string_view text) : Variant() {
  // The type is set only after this succeeds. If ToBstr throws, the variant is still marked empty
  // when it is destroyed.
  bstrVal = ToBstr(text).Detach();
  vt = VT_BSTR;
}

// The other constructor stores the pointer and takes the reference. The pointer members share
// their storage, so only the type has to change.
Variant::Variant(IDispatch* object) : Variant(static_cast<IUnknown*>(object)) { vt = VT_DISPATCH; }

Variant::Variant(IUnknown* object) : Variant() {
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}

Variant::Variant(const VARIANT& source) : Variant() {
  // Follows a by-reference source to its value, so VT_BYREF | VT_I4 arrives as VT_I4. The copy
  // constructor below keeps the reference instead.
  ThrowIfFailed(VariantCopyInd(this, Source(source)));
}

Variant::Variant(const Variant& other) : Variant() {
  ThrowIfFailed(VariantCopy(this, Source(other)));
}

Variant& Variant::operator=(Variant other) noexcept {
  // Swapping as Variant would call this operator again without end. The old contents leave with
  // the parameter.
  std::swap<VARIANT>(*this, other);
  return *this;
}

Variant Variant::Null() {
  Variant null;
  null.vt = VT_NULL;
  return null;
}

Variant Variant::Missing() {
  Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  return missing;
}

std::optional<Variant> Variant::As(VARTYPE type) const {
  Variant converted;
  if (FAILED(VariantChangeType(&converted, Source(*this), 0, type))) return std::nullopt;
  return converted;
}

bool Variant::ToBool() const { return Convert(*this, VT_BOOL).boolVal != VARIANT_FALSE; }

int Variant::ToInt() const { return Convert(*this, VT_I4).lVal; }

double Variant::ToDouble() const { return Convert(*this, VT_R8).dblVal; }

std::string Variant::ToString() const {
  return vt == VT_BSTR ? FromBstr(bstrVal) : FromBstr(Convert(*this, VT_BSTR).bstrVal);
}

void Variant::Clear() {
  if (vt == VT_EMPTY) return;
  // The variant is emptied first, because releasing an object can run code that comes back to it.
  VARIANT old = Detach();
  VariantClear(&old);
}

VARIANT Variant::Detach() { return std::exchange<VARIANT>(*this, VARIANT{}); }

}  // namespace qv
