// A VARIANT that owns its contents. It adds no data, so an array of them is an array of VARIANTs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/platform.h"

namespace qv {

class Variant : public VARIANT {
 public:
  Variant() : VARIANT{} {}
  Variant(bool value);
  Variant(short value);
  Variant(int value);
  Variant(long value);
  Variant(float value);
  Variant(double value);
  Variant(std::string_view text);
  Variant(const std::string& text) : Variant(std::string_view(text)) {}
  Variant(const char* text) : Variant(std::string_view(text)) {}
  Variant(IDispatch* object);
  Variant(IUnknown* object);
  // Any other pointer would quietly become a bool.
  Variant(const void*) = delete;
  // A deep copy of the value, or of what it refers to. Throws ComError.
  explicit Variant(const VARIANT& source);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
  Variant& operator=(Variant other) noexcept;
  ~Variant() { Clear(); }

  static Variant Null();
  // An optional argument that was left out.
  static Variant Missing();

  bool IsEmpty() const { return vt == VT_EMPTY; }
  bool IsNull() const { return vt == VT_NULL; }

  // The value as another type by the rules of automation; nothing when it has no such form.
  std::optional<Variant> As(VARTYPE type) const;
  // These throw ComError when the value has no such form.
  bool ToBool() const;
  int ToInt() const;
  double ToDouble() const;
  std::string ToString() const;

  void Clear();
  // Hands the contents to the caller.
  VARIANT Detach();
  // For functions that return a new value through a pointer.
  VARIANT* Put() {
    Clear();
    return this;
  }
};

}  // namespace qv
