// Objects that an archive stores together with their class, and the registry from which a reader
// creates them again.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace qv {

class ArchiveReader;
class ArchiveWriter;
struct RuntimeClass;

// A derived class declares `static const RuntimeClass kClass;`, defines it as
// `constinit const RuntimeClass CFoo::kClass = RuntimeClass::Of<CFoo>("CFoo", 1);`
// and returns it from GetRuntimeClass.
class ArchiveObject {
 public:
  virtual ~ArchiveObject() = default;

  virtual const RuntimeClass& GetRuntimeClass() const = 0;
  // Write and read the object's own record, without class information.
  virtual void Serialize(ArchiveWriter& archive) const = 0;
  virtual void Deserialize(ArchiveReader& archive) = 0;

 protected:
  ArchiveObject() = default;
  ArchiveObject(const ArchiveObject&) = default;
  ArchiveObject& operator=(const ArchiveObject&) = default;
};

struct RuntimeClass {
  std::string_view name;
  std::uint16_t schema;
  std::unique_ptr<ArchiveObject> (*create)();

  template <typename T>
  static constexpr RuntimeClass Of(std::string_view name, std::uint16_t schema) {
    return {name, schema, []() -> std::unique_ptr<ArchiveObject> { return std::make_unique<T>(); }};
  }
};

// Lets every reader in this module create objects of the class. Only classes that are read through
// a base class need it: ReadOwned<T> always knows T itself. Registering again changes nothing.
void RegisterRuntimeClass(const RuntimeClass& runtimeClass);

// Null when no registered class has that name.
const RuntimeClass* FindRuntimeClass(std::string_view name);

}  // namespace qv
