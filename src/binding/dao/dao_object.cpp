/*
 * Reads the properties, collections and values of late-bound DAO objects as plain C++ types.
 */
#include "binding/dao/dao_object.h"

#include "framework/com/guard.h"

namespace qv {

void DaoObject::CallQuietly(const char* method) const noexcept {
  if (client_) GuardCom([&] { client_.Call(method); });
}

bool DaoObject::Flag(const char* property) const {
  // The conversion is done inside Translated too, so that a value of the wrong type also ends in a
  // DatabaseError.
  return Translated([&] { return client_.Get(property).ToBool(); });
}

int DaoObject::Number(const char* property) const {
  return Translated([&] { return client_.Get(property).ToInt(); });
}

std::string DaoObject::Text(const char* property) const { return TextOf(Get(property)); }

std::vector<DaoObject> DaoObject::Items(const char* collection) const {
  const DaoObject members(Get(collection));
  std::vector<DaoObject> items(members.Number("Count"));
  // DAO collections count from 0: a Count of 3 asks for items 0, 1 and 2.
  for (int index = 0; index < std::ssize(items); ++index) {
    items[index] = DaoObject(members.Get("Item", index));
  }
  return items;
}

std::string TextOf(const Variant& value) {
  // Automation would take an array of bytes for the bytes of a string.
  if (value.IsNull() || (value.vt & VT_ARRAY) != 0) return {};
  // A value that cannot be converted gives an empty string, not an exception.
  const std::optional<Variant> text = value.As(VT_BSTR);
  return text ? text->ToString() : std::string();
}

}  // namespace qv
