// An automation value as a script would hold it, for terse late-bound tests:
//
//   grid.Call("Sheet", 0).Put("NumRows", 5);
//   EXPECT_EQ(grid.Get("Rows"), 5);
//   grid.Call("GetCurrentCell", &row, &column);   // a pointer is passed by reference
//   EXPECT_EQ(ErrorOf([&] { grid.Put("hWnd", 0); }), CTL_E_SETNOTSUPPORTED);
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "framework/com/dispatch_client.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

namespace qv {

// A failed call or conversion throws ComError, which fails the test with its text.
class Value {
 public:
  Value();
  explicit Value(Variant value);
  explicit Value(IUnknown* object);

  VARTYPE Type() const { return V_VT(&Raw()); }
  const VARIANT& Raw() const;
  operator const VARIANT&() const { return Raw(); }  // NOLINT(google-explicit-constructor)

  bool Bool() const;
  int Int() const;
  double Double() const;
  std::string Text() const;
  IDispatch* Object() const;  // null unless it holds one

  template <class... Args>
  Value Get(MemberKey member, const Args&... args) const {
    return Value(DispatchClient(Object()).Get(member, args...));
  }
  template <class... Args>
  void Put(MemberKey member, const Args&... argsThenValue) const {
    DispatchClient(Object()).Put(member, argsThenValue...);
  }
  template <class... Args>
  void PutRef(MemberKey member, const Args&... argsThenValue) const {
    DispatchClient(Object()).PutRef(member, argsThenValue...);
  }
  template <class... Args>
  Value Call(MemberKey member, const Args&... args) const {
    return Value(DispatchClient(Object()).Call(member, args...));
  }

  // Equal only within a kind: 1 is neither true nor "1". Integers compare by their 32 bits.
  bool operator==(bool other) const;
  bool operator==(int other) const;
  bool operator==(long other) const { return *this == static_cast<int>(other); }
  bool operator==(unsigned other) const { return *this == static_cast<int>(other); }
  bool operator==(DWORD other) const { return *this == static_cast<int>(other); }
  bool operator==(double other) const;
  bool operator==(const std::string& other) const;
  bool operator==(const char* other) const { return *this == std::string(other); }
  bool operator==(const Value& other) const;

  // 12, 1.5, "text", True, Empty, Null, Nothing, Object
  std::string Describe() const;

 private:
  std::shared_ptr<const Variant> value_;
};

std::ostream& operator<<(std::ostream& stream, const Value& value);

// The code of the ComError that `action` throws; S_OK when it throws none.
HRESULT ErrorOf(const std::function<void()>& action);
// The description of the ComError that `action` throws; empty when it throws none.
std::string ErrorTextOf(const std::function<void()>& action);

}  // namespace qv
