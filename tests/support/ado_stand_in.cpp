/*
 * Plays the part of ADO for tests: COM objects for a record set, its fields, a connection and its
 * errors, all answering from one shared in-memory table. A record set keeps its position and
 * unsent changes in a Batch, which it shares with the field objects it hands out, so that these
 * follow it as it moves. Writing a field alters a copy in the batch, and AddNew and Delete are
 * noted there too. The table itself changes only in UpdateBatch, which stores the copies and then
 * erases the deleted records, while CancelBatch forgets them.
 */
#include <ado_interfaces.h>

#include <map>

#include "binding/ado.h"
#include "framework/com/bstr.h"
#include "support/record_stand_ins.h"
#include "support/stand_in_base.h"

namespace qv {
namespace {

// Gives up the new string, because under COM's rules the caller that receives a BSTR frees it.
HRESULT AnswerText(BSTR* result, std::string_view text) {
  return Answer(result, ToBstr(text).Detach());
}

// VARIANT_TRUE is -1 while a bool converts to 1, so the flag is mapped and not cast.
HRESULT AnswerFlag(VARIANT_BOOL* result, bool flag) {
  return Answer(result, flag ? VARIANT_TRUE : VARIANT_FALSE);
}

// One entry of the table's error list. Only the description comes from the table; the other
// properties have the same answer for each error.
class AdoError final : public DualStandIn<::Error> {
 public:
  AdoError(SharedTable table, std::string text)
      : DualStandIn(std::move(table)), text_(std::move(text)) {}

  STDMETHODIMP get_Number(LONG* number) override { return Answer(number, E_FAIL); }
  STDMETHODIMP get_Source(BSTR* text) override { return AnswerText(text, "Table"); }
  STDMETHODIMP get_Description(BSTR* text) override { return AnswerText(text, text_); }
  // By COM convention a null BSTR is an empty string.
  STDMETHODIMP get_HelpFile(BSTR* text) override { return Answer(text, nullptr); }
  STDMETHODIMP get_HelpContext(LONG* context) override { return Answer(context, 12); }
  STDMETHODIMP get_SQLState(BSTR* text) override { return AnswerText(text, "23000"); }
  STDMETHODIMP get_NativeError(LONG* error) override { return Answer(error, -7); }

 private:
  // A copy, so that an error object still has its text after AdoErrors::Clear has emptied the
  // list.
  std::string text_;
};

// Reads the table's list at each call and keeps none of its own, so errors added later show up in
// an object handed out earlier, and Clear empties the list for everyone who shares the table.
class AdoErrors final : public DualStandIn<::Errors> {
 public:
  using DualStandIn::DualStandIn;

  STDMETHODIMP get_Count(LONG* count) override { return Answer(count, table_->errors.size()); }
  STDMETHODIMP get_Item(VARIANT index, ::Error** error) override {
    if (index.vt != VT_I4 || index.lVal >= std::ssize(table_->errors)) return E_INVALIDARG;
    return Answer(error, MakeCom<AdoError>(table_, table_->errors[index.lVal]).Detach());
  }
  STDMETHODIMP Clear() override {
    table_->errors.clear();
    return S_OK;
  }

  QV_UNUSED(_NewEnum, IUnknown**)
  QV_UNUSED(Refresh, void)
};

// Has no state besides the shared table, so two connections made for the same table report the
// same errors.
class AdoConnection final : public DualStandIn<Connection15> {
 public:
  using DualStandIn::DualStandIn;

  STDMETHODIMP get_Errors(::Errors** errors) override {
    QV_CALL;
    return Answer(errors, MakeCom<AdoErrors>(table_).Detach());
  }

  QV_UNUSED(get_Properties, Properties**)
  QV_UNUSED(get_ConnectionString, BSTR*)
  QV_UNUSED(put_ConnectionString, BSTR)
  QV_UNUSED(get_CommandTimeout, LONG*)
  QV_UNUSED(put_CommandTimeout, LONG)
  QV_UNUSED(get_ConnectionTimeout, LONG*)
  QV_UNUSED(put_ConnectionTimeout, LONG)
  QV_UNUSED(get_Version, BSTR*)
  QV_UNUSED(Close, void)
  QV_UNUSED(Execute, BSTR, VARIANT*, LONG, _Recordset**)
  QV_UNUSED(BeginTrans, LONG*)
  QV_UNUSED(CommitTrans, void)
  QV_UNUSED(RollbackTrans, void)
  QV_UNUSED(Open, BSTR, BSTR, BSTR, LONG)
  QV_UNUSED(get_DefaultDatabase, BSTR*)
  QV_UNUSED(put_DefaultDatabase, BSTR)
  QV_UNUSED(get_IsolationLevel, IsolationLevelEnum*)
  QV_UNUSED(put_IsolationLevel, IsolationLevelEnum)
  QV_UNUSED(get_Attributes, LONG*)
  QV_UNUSED(put_Attributes, LONG)
  QV_UNUSED(get_CursorLocation, CursorLocationEnum*)
  QV_UNUSED(put_CursorLocation, CursorLocationEnum)
  QV_UNUSED(get_Mode, ConnectModeEnum*)
  QV_UNUSED(put_Mode, ConnectModeEnum)
  QV_UNUSED(get_Provider, BSTR*)
  QV_UNUSED(put_Provider, BSTR)
  QV_UNUSED(get_State, LONG*)
  QV_UNUSED(OpenSchema, SchemaEnum, VARIANT, VARIANT, _Recordset**)
};

// Where a record set stands, and the changes that it has not sent.
struct Batch {
  explicit Batch(const RecordTable& table) : at(table) {}

  // The current record, opened for changes; null when there is none.
  RecordTable::Record* Edit() {
    // AddNew has put the new record under key 0 before it set the flag, so this lookup finds it.
    if (adding) return &changed.at(0);
    // The first edit of record 7 copies it under key 7, and later edits find that copy, so changes
    // to several of its fields add up. The pointer stays good while other records are added to the
    // map, until CancelBatch clears it.
    return at.Current() ? &changed.try_emplace(at.Current()->id, *at.Current()).first->second
                        : nullptr;
  }
  // Prefers the changed copy, so that a caller sees its own unsent changes. An unchanged record is
  // read in the table without calling Edit, which would put a copy into the batch and have
  // UpdateBatch store a record that was merely looked at.
  const RecordTable::Record* Read() {
    return adding || (at.Current() && changed.contains(at.Current()->id)) ? Edit() : at.Current();
  }

  TablePosition at;
  // By record id, with 0 for the new record that has no place in the table yet.
  std::map<int, RecordTable::Record> changed;
  // Ids that the table still holds until UpdateBatch erases them.
  std::vector<int> deleted;
  // Whether the new record is the current one. A move ends this but leaves the record under key 0,
  // still waiting to be sent.
  bool adding = false;
};

// Stands for a column, not for a value: it looks up the current record at each call, so one field
// object can be kept while the record set moves from record to record.
class AdoField final : public DualStandIn<::Field> {
 public:
  AdoField(SharedTable table, std::shared_ptr<Batch> batch, int field)
      : DualStandIn(std::move(table)), batch_(std::move(batch)), field_(field) {}

  STDMETHODIMP get_Name(BSTR* name) override {
    QV_CALL;
    return AnswerText(name, table_->fields[field_].name);
  }
  STDMETHODIMP get_DefinedSize(ADO_LONGPTR* size) override {
    QV_CALL;
    return Answer(size, table_->fields[field_].size);
  }
  STDMETHODIMP get_Value(VARIANT* value) override {
    QV_CALL;
    const RecordTable::Record* record = batch_->Read();
    return record ? Answer(value, table_->ValueOf(record->values[field_]).Detach()) : E_UNEXPECTED;
  }
  STDMETHODIMP put_Value(VARIANT value) override {
    QV_CALL;
    RecordTable::Record* record = batch_->Edit();
    // Text is the one form in which a value is taken, whatever the field holds. The new text goes
    // into the batch's copy and is not in the table before UpdateBatch.
    if (!record || value.vt != VT_BSTR || table_->fields[field_].isReadOnly) return E_INVALIDARG;
    record->values[field_] = FromBstr(value.bstrVal);
    return S_OK;
  }

  QV_UNUSED(get_Properties, Properties**)
  QV_UNUSED(get_ActualSize, ADO_LONGPTR*)
  QV_UNUSED(get_Attributes, LONG*)
  QV_UNUSED(get_Type, DataTypeEnum*)
  QV_UNUSED(get_Precision, unsigned char*)
  QV_UNUSED(get_NumericScale, unsigned char*)
  QV_UNUSED(AppendChunk, VARIANT)
  QV_UNUSED(GetChunk, LONG, VARIANT*)
  QV_UNUSED(get_OriginalValue, VARIANT*)
  QV_UNUSED(get_UnderlyingValue, VARIANT*)
  QV_UNUSED(get_DataFormat, IUnknown**)
  QV_UNUSED(putref_DataFormat, IUnknown*)
  QV_UNUSED(put_Precision, unsigned char)
  QV_UNUSED(put_NumericScale, unsigned char)
  QV_UNUSED(put_Type, DataTypeEnum)
  QV_UNUSED(put_DefinedSize, ADO_LONGPTR)
  QV_UNUSED(put_Attributes, LONG)
  QV_UNUSED(get_Status, LONG*)

 private:
  std::shared_ptr<Batch> batch_;
  int field_;
};

// Passes the record set's batch on to each field it makes.
class AdoFields final : public DualStandIn<::Fields> {
 public:
  AdoFields(SharedTable table, std::shared_ptr<Batch> batch)
      : DualStandIn(std::move(table)), batch_(std::move(batch)) {}

  STDMETHODIMP get_Count(LONG* count) override {
    QV_CALL;
    // A table can report another number of fields than it has: shownFieldCount, when set, replaces
    // the true count in this answer.
    return Answer(count, table_->shownFieldCount.value_or(static_cast<int>(table_->fields.size())));
  }
  STDMETHODIMP get_Item(VARIANT index, ::Field** field) override {
    QV_CALL;
    // Fields are found by number alone. ADO would also take a name, which is refused here.
    if (index.vt != VT_I4 || !table_->HasField(index.lVal)) return E_INVALIDARG;
    return Answer(field, MakeCom<AdoField>(table_, batch_, index.lVal).Detach());
  }

  QV_UNUSED(_NewEnum, IUnknown**)
  QV_UNUSED(Refresh, void)
  QV_UNUSED(_Append, BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum)
  QV_UNUSED(Delete, VARIANT)
  QV_UNUSED(Append, BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum, VARIANT)
  QV_UNUSED(Update, void)
  QV_UNUSED(Resync, ResyncEnum)
  QV_UNUSED(CancelUpdate, void)

 private:
  std::shared_ptr<Batch> batch_;
};

// It sets an error object when a call fails, as ADO does.
class AdoRecordset final : public DualStandIn<Recordset20>, public ISupportErrorInfo {
 public:
  using DualStandIn::DualStandIn;

  // Both bases bring their own IUnknown, so these three overrides settle them on the one identity
  // and the one reference count of DualStandIn.
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    return DualStandIn::QueryInterface(iid, result);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return DualStandIn::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return DualStandIn::Release(); }
  // COM callers ask this before they rely on the thread's error object. Only the record set's own
  // interface promises one.
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == kAdoRecordsetId ? S_OK : S_FALSE;
  }

  STDMETHODIMP get_Fields(::Fields** fields) override {
    QV_CALL;
    // Each call makes a new collection, yet all of them share this record set's batch and so its
    // current record.
    return Answer(fields, MakeCom<AdoFields>(table_, batch_).Detach());
  }
  STDMETHODIMP get_ActiveConnection(VARIANT* connection) override {
    // The connection is made anew for each call. Since it works on the same table, its errors are
    // those that this record set's table has gathered.
    return Answer(connection, Variant(MakeAdoConnection(table_).Get()).Detach());
  }
  // Bookmarks are always on offer. The control prefers positions where it can have them.
  STDMETHODIMP Supports(CursorOptionEnum option, VARIANT_BOOL* flag) override {
    QV_CALL;
    return AnswerFlag(flag,
                      option == adBookmark || (option == adApproxPosition && !table_->bookmarks));
  }

  STDMETHODIMP get_BOF(VARIANT_BOOL* flag) override {
    QV_CALL;
    // A record being added is current although the table has no position for it, so neither end is
    // reported, even when the table is empty.
    return AnswerFlag(flag, !batch_->adding && At().IsBOF());
  }
  STDMETHODIMP get_EOF(VARIANT_BOOL* flag) override {
    QV_CALL;
    return AnswerFlag(flag, !batch_->adding && At().IsEOF());
  }
  STDMETHODIMP MoveFirst() override {
    QV_CALL;
    return Moved(At().MoveTo(0));
  }
  STDMETHODIMP MoveLast() override {
    QV_CALL;
    // Positions count from 0, so the last of 5 records is at 4.
    return Moved(At().MoveTo(table_->Count() - 1));
  }
  STDMETHODIMP MoveNext() override {
    QV_CALL;
    return Moved(At().MoveBy(1));
  }
  STDMETHODIMP Move(ADO_LONGPTR offset, VARIANT start) override {
    QV_CALL;
    // An omitted optional argument arrives as VT_ERROR. Only that is accepted, which makes the
    // offset count from the current record.
    return start.vt == VT_ERROR ? Moved(At().MoveBy(static_cast<int>(offset))) : E_INVALIDARG;
  }
  STDMETHODIMP get_AbsolutePosition(PositionEnum_Param* position) override {
    QV_CALL;
    // ADO counts positions from 1, so index 0 is reported as 1.
    return Answer(position, At().Current() ? At().Index() + 1 : adPosUnknown);
  }
  STDMETHODIMP put_AbsolutePosition(PositionEnum_Param position) override {
    QV_CALL;
    // Position 3 is index 2. A table that works by bookmarks refuses, in line with what Supports
    // tells the caller, and the record set stays where it was.
    return Moved(!table_->bookmarks && At().MoveTo(static_cast<int>(position) - 1));
  }
  STDMETHODIMP get_Bookmark(VARIANT* bookmark) override {
    QV_CALL;
    if (!At().Current()) return E_UNEXPECTED;
    // The bookmark is the record's id as a double, which holds each int exactly. Record 7 gives
    // 7.0, and put_Bookmark asks the table where id 7 is at that time.
    return Answer(bookmark, Variant(static_cast<double>(At().Current()->id)).Detach());
  }
  STDMETHODIMP put_Bookmark(VARIANT bookmark) override {
    QV_CALL;
    if (bookmark.vt != VT_R8) return E_INVALIDARG;
    return Moved(At().MoveTo(table_->PositionOf(static_cast<int>(bookmark.dblVal))));
  }

  STDMETHODIMP AddNew(VARIANT fields, VARIANT values) override {
    QV_CALL;
    // VT_ERROR marks both arguments as omitted; field lists with values are not taken here.
    if (fields.vt != VT_ERROR || values.vt != VT_ERROR) return E_INVALIDARG;
    // Key 0 has room for one new record. A second AddNew fails until the batch is sent or
    // cancelled, even if the record set has moved off the first.
    if (!batch_->changed.try_emplace(0, table_->NewRecord()).second) return E_UNEXPECTED;
    batch_->adding = true;
    // Called when the new record is already current, so a callback that reads the fields sees it.
    if (table_->onRecordCreated) table_->onRecordCreated();
    return S_OK;
  }
  STDMETHODIMP Delete(AffectEnum affect) override {
    QV_CALL;
    if (affect != adAffectCurrent || !At().Current()) return E_INVALIDARG;
    // Only noted here, so that CancelBatch can still keep the record in the table.
    batch_->deleted.push_back(At().Current()->id);
    At().MarkDeleted();
    return S_OK;
  }
  STDMETHODIMP UpdateBatch(AffectEnum affect) override {
    QV_CALL;
    for (const auto& [id, record] : batch_->changed) {
      // Stops at the first record that the table refuses. Those stored before it stay stored, and
      // the batch is kept whole, so the caller has to correct it or call CancelBatch.
      if (table_->Store(record) == 0) return E_FAIL;
    }
    // Comes after the stores, so that a record which was changed and then deleted ends up erased.
    for (const int id : batch_->deleted) table_->Erase(id);
    // What has been written must not be sent again, so the batch is emptied in the same way as for
    // a cancellation.
    return CancelBatch(affect);
  }
  // Drops the pending work without moving the record set.
  STDMETHODIMP CancelBatch(AffectEnum affect) override {
    if (affect != adAffectAll) return E_INVALIDARG;
    batch_->changed.clear();
    batch_->deleted.clear();
    batch_->adding = false;
    return S_OK;
  }

  QV_UNUSED(get_Properties, Properties**)
  QV_UNUSED(putref_ActiveConnection, IDispatch*)
  QV_UNUSED(put_ActiveConnection, VARIANT)
  QV_UNUSED(get_CacheSize, LONG*)
  QV_UNUSED(put_CacheSize, LONG)
  QV_UNUSED(get_CursorType, CursorTypeEnum*)
  QV_UNUSED(put_CursorType, CursorTypeEnum)
  QV_UNUSED(get_LockType, LockTypeEnum*)
  QV_UNUSED(put_LockType, LockTypeEnum)
  QV_UNUSED(get_MaxRecords, ADO_LONGPTR*)
  QV_UNUSED(put_MaxRecords, ADO_LONGPTR)
  QV_UNUSED(get_RecordCount, ADO_LONGPTR*)
  QV_UNUSED(putref_Source, IDispatch*)
  QV_UNUSED(put_Source, BSTR)
  QV_UNUSED(get_Source, VARIANT*)
  QV_UNUSED(CancelUpdate, void)
  QV_UNUSED(Close, void)
  QV_UNUSED(GetRows, LONG, VARIANT, VARIANT, VARIANT*)
  QV_UNUSED(MovePrevious, void)
  QV_UNUSED(Open, VARIANT, VARIANT, CursorTypeEnum, LockTypeEnum, LONG)
  QV_UNUSED(Requery, LONG)
  QV_UNUSED(_xResync, AffectEnum)
  QV_UNUSED(Update, VARIANT, VARIANT)
  QV_UNUSED(get_AbsolutePage, PositionEnum_Param*)
  QV_UNUSED(put_AbsolutePage, PositionEnum_Param)
  QV_UNUSED(get_EditMode, EditModeEnum*)
  QV_UNUSED(get_Filter, VARIANT*)
  QV_UNUSED(put_Filter, VARIANT)
  QV_UNUSED(get_PageCount, ADO_LONGPTR*)
  QV_UNUSED(get_PageSize, LONG*)
  QV_UNUSED(put_PageSize, LONG)
  QV_UNUSED(get_Sort, BSTR*)
  QV_UNUSED(put_Sort, BSTR)
  QV_UNUSED(get_Status, LONG*)
  QV_UNUSED(get_State, LONG*)
  QV_UNUSED(_xClone, _Recordset**)
  QV_UNUSED(get_CursorLocation, CursorLocationEnum*)
  QV_UNUSED(put_CursorLocation, CursorLocationEnum)
  QV_UNUSED(NextRecordset, VARIANT*, _Recordset**)
  QV_UNUSED(get_Collect, VARIANT, VARIANT*)
  QV_UNUSED(put_Collect, VARIANT, VARIANT)
  QV_UNUSED(get_MarshalOptions, MarshalOptionsEnum*)
  QV_UNUSED(put_MarshalOptions, MarshalOptionsEnum)
  QV_UNUSED(Find, BSTR, LONG, SearchDirectionEnum, VARIANT)
  QV_UNUSED(Cancel, void)
  QV_UNUSED(get_DataSource, IUnknown**)
  QV_UNUSED(putref_DataSource, IUnknown*)
  QV_UNUSED(_xSave, BSTR, PersistFormatEnum)
  QV_UNUSED(get_ActiveCommand, IDispatch**)
  QV_UNUSED(put_StayInSync, VARIANT_BOOL)
  QV_UNUSED(get_StayInSync, VARIANT_BOOL*)
  QV_UNUSED(GetString, StringFormatEnum, LONG, BSTR, BSTR, BSTR, BSTR*)
  QV_UNUSED(get_DataMember, BSTR*)
  QV_UNUSED(put_DataMember, BSTR)
  QV_UNUSED(CompareBookmarks, VARIANT, VARIANT, CompareEnum*)
  QV_UNUSED(Clone, LockTypeEnum, _Recordset**)
  QV_UNUSED(Resync, AffectEnum, ResyncEnum)

 private:
  IUnknown* FindInterface(REFIID iid) override {
    // This interface belongs to the second base, whose pointer differs from that of the first, so
    // the cast has to name it.
    if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
    return DualStandIn::FindInterface(iid);
  }
  TablePosition& At() { return batch_->at; }
  // Ends the adding of a record whether or not the move succeeded, and turns a failed move into an
  // error for the caller.
  HRESULT Moved(bool moved) {
    batch_->adding = false;
    return moved ? S_OK : E_UNEXPECTED;
  }

  // The base is constructed first, so table_ is set by now. Shared ownership lets field objects
  // outlive the record set.
  std::shared_ptr<Batch> batch_ = std::make_shared<Batch>(*table_);
};

}  // namespace

// Record sets made for the same table each have their own position and batch, and meet only in
// what UpdateBatch has written.
ComPtr<IDispatch> MakeAdoRecordset(SharedTable table) {
  return MakeCom<AdoRecordset>(std::move(table));
}

ComPtr<IDispatch> MakeAdoConnection(SharedTable table) {
  return MakeCom<AdoConnection>(std::move(table));
}

}  // namespace qv
