#include "support/value.h"

#include <ostream>

#include "framework/com/com_error.h"
#include "framework/text.h"

namespace qv {
namespace {

bool IsInteger(VARTYPE type) { return type == VT_I2 || type == VT_I4 || type == VT_UI1; }

bool IsReal(VARTYPE type) { return type == VT_R4 || type == VT_R8; }

}  // namespace

Value::Value() : Value(Variant()) {}

Value::Value(Variant value) : value_(std::make_shared<Variant>(std::move(value))) {}

Value::Value(IUnknown* object) : Value(Variant(Query<IDispatch>(object).Get())) {}

const VARIANT& Value::Raw() const { return *value_; }

bool Value::Bool() const { return value_->ToBool(); }

int Value::Int() const { return value_->ToInt(); }

double Value::Double() const { return value_->ToDouble(); }

std::string Value::Text() const { return value_->ToString(); }

IDispatch* Value::Object() const { return Type() == VT_DISPATCH ? value_->pdispVal : nullptr; }

bool Value::operator==(bool other) const { return Type() == VT_BOOL && Bool() == other; }

bool Value::operator==(int other) const { return *this == static_cast<double>(other); }

bool Value::operator==(double other) const {
  if (Type() == VT_R4) return value_->fltVal == static_cast<float>(other);
  return (IsInteger(Type()) || IsReal(Type())) && Double() == other;
}

bool Value::operator==(const std::string& other) const {
  return Type() == VT_BSTR && Text() == other;
}

bool Value::operator==(const Value& other) const {
  if (Type() == VT_DISPATCH) return other.Type() == VT_DISPATCH && Object() == other.Object();
  return Describe() == other.Describe();
}

std::string Value::Describe() const {
  switch (Type()) {
    case VT_EMPTY:
      return "Empty";
    case VT_NULL:
      return "Null";
    case VT_BOOL:
      return Bool() ? "True" : "False";
    case VT_BSTR:
      return '"' + Text() + '"';
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return value_->punkVal ? "Object" : "Nothing";
    default:
      return value_->As(VT_BSTR) ? Text() : Printf("(type %d)", Type());
  }
}

std::ostream& operator<<(std::ostream& stream, const Value& value) {
  return stream << value.Describe();
}

HRESULT ErrorOf(const std::function<void()>& action) {
  try {
    action();
    return S_OK;
  } catch (const ComError& error) {
    return error.Code();
  }
}

std::string ErrorTextOf(const std::function<void()>& action) {
  try {
    action();
    return {};
  } catch (const ComError& error) {
    return error.what();
  }
}

}  // namespace qv
