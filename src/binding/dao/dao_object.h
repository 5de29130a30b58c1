// A late-bound object of the DAO engine that is installed, and DAO's constants.
#pragma once

#include <string>

#include "binding/database_recordset.h"
#include "framework/com/com_error.h"
#include "framework/com/dispatch_client.h"

namespace qv {
namespace dao {

enum Type : short {
  kBoolean = 1,
  kByte,
  kInteger,
  kLong,
  kCurrency,
  kSingle,
  kDouble,
  kDate,
  kBinary,
  kText,
};

enum OpenType : int { kOpenTable = 1, kOpenDynaset = 2, kOpenSnapshot = 4 };

inline constexpr int kReadOnly = 4;
inline constexpr int kAutoIncrField = 0x10;
inline constexpr unsigned kSystemObject = 0x80000002;

}  // namespace dao

// The engine's failures are thrown as DatabaseError, with DAO's error number.
class DaoObject {
 public:
  DaoObject() = default;
  explicit DaoObject(IUnknown* object) : client_(object) {}
  explicit DaoObject(const Variant& result)
      : client_(result.vt == VT_DISPATCH ? result.pdispVal : nullptr) {}

  explicit operator bool() const { return static_cast<bool>(client_); }
  IDispatch* Object() const { return client_.Object(); }

  template <class... Args>
  Variant Get(const char* property, const Args&... args) const {
    return Translated([&] { return client_.Get(property, args...); });
  }
  template <class T>
  void Put(const char* property, const T& value) const {
    Translated([&] { client_.Put(property, value); });
  }
  template <class... Args>
  Variant Call(const char* method, const Args&... args) const {
    return Translated([&] { return client_.Call(method, args...); });
  }
  // For tidying up, where a failure changes nothing.
  void CallQuietly(const char* method) const noexcept;

  bool Flag(const char* property) const;
  int Number(const char* property) const;
  // Empty for NULL.
  std::string Text(const char* property) const;

  // A member of one of the object's collections, by position or name.
  template <class Key>
  DaoObject Item(const char* collection, const Key& key) const {
    return DaoObject(DaoObject(Get(collection)).Get("Item", key));
  }
  std::vector<DaoObject> Items(const char* collection) const;

 private:
  template <class Action>
  static auto Translated(const Action& action) -> decltype(action()) {
    try {
      return action();
    } catch (const ComError& error) {
      throw DatabaseError(error.what(), HRESULT_CODE(error.Code()));
    }
  }

  DispatchClient client_;
};

// Empty for NULL, and for a value that has no text.
std::string TextOf(const Variant& value);

}  // namespace qv
