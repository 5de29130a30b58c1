// What the stand-ins for record sources have in common.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/com/com_object.h"
#include "support/record_table.h"

// A method that the control has no reason to call.
#define QV_UNUSED(name, ...) \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { return E_NOTIMPL; }

// Begins a method that a test can make fail.
#define QV_CALL \
  if (table_->Fails(__func__)) return E_FAIL

namespace qv {

template <class... Interfaces>
class StandIn : public Interfaces..., public CountedObject {
 public:
  explicit StandIn(SharedTable table) : table_(std::move(table)) { ++table_->liveObjects; }
  ~StandIn() override { --table_->liveObjects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    return QueryObject(iid, result);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

 protected:
  SharedTable table_;
};

// One with a dual interface, of which only the function table works.
template <class Interface>
class DualStandIn : public StandIn<Interface> {
 public:
  explicit DualStandIn(SharedTable table, REFIID id = __uuidof(Interface))
      : StandIn<Interface>(std::move(table)), id_(id) {}

  QV_UNUSED(GetTypeInfoCount, UINT*)
  QV_UNUSED(GetTypeInfo, UINT, LCID, ITypeInfo**)
  QV_UNUSED(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
  QV_UNUSED(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IUnknown || iid == IID_IDispatch || iid == id_ ? this : nullptr;
  }

 private:
  IID id_;
};

// Stores a result through a method's pointer.
template <class T, class Value>
HRESULT Answer(T* result, Value value) {
  *result = static_cast<T>(value);
  return S_OK;
}

// A current record: -1 is before the first, and the end stays the end when the table grows.
class TablePosition {
 public:
  explicit TablePosition(const RecordTable& table) : table_(table) {}

  int Index() const { return index_; }
  bool IsBOF() const { return table_.Count() == 0 || index_ < 0; }
  bool IsEOF() const { return table_.Count() == 0 || (index_ >= table_.Count() && !deleted_); }
  // Null at either end, and on a record that has been deleted.
  const RecordTable::Record* Current() const {
    return IsBOF() || IsEOF() || deleted_ ? nullptr : &table_.records[index_];
  }
  void MarkDeleted() { deleted_ = true; }

  bool MoveTo(int index) {
    if (index < 0 || index >= table_.Count()) return false;
    index_ = index;
    deleted_ = false;
    return true;
  }
  bool MoveBy(int step) {
    if (step > 0 ? IsEOF() : IsBOF()) return false;
    index_ = std::min(index_, table_.Count()) + (deleted_ && step > 0 ? step - 1 : step);
    if (index_ >= table_.Count()) index_ = INT_MAX;
    deleted_ = false;
    return true;
  }

 private:
  const RecordTable& table_;
  int index_ = 0;
  bool deleted_ = false;
};

}  // namespace qv
