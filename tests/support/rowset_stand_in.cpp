/*
 * Plays an OLE DB rowset, its row position and the data source that hands them out, over one
 * shared table. Fetching copies a record into an open row under a new handle; edits change that
 * copy and reach the table through Send, either at once or when Update is called. When the table
 * refuses a record, the provider's errors move into the thread's error object. The tests hold the
 * rowset through RowsetStandIn, which also raises events to the attached sinks. Open rows and
 * accessors are map entries, and the rowset's end checks that none is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "binding/ado.h"
#include "framework/com/bstr.h"
#include "framework/com/connection_point.h"
#include "framework/ole/task_memory.h"
#include "support/record_stand_ins.h"
#include "support/stand_in_base.h"

namespace qv {
namespace {

// The id fills only the last 4 of these 24 bytes and the rest are zero, so two long bookmarks
// differ only at their end. Code that keeps or compares just the start mixes the records up.
constexpr std::size_t kLongBookmark = 24;

// Results handed to a COM caller must be its own to free, hence the Detach. An empty list gives
// null instead of an empty block.
template <class T>
T* TaskCopy(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  T* copy = AllocateTaskArray<T>(items.size()).Detach();
  std::ranges::copy(items, copy);
  return copy;
}

// Reaches into the consumer's buffer, at the offset that its own binding names. The type must be
// the one the binding asked for.
template <class T>
T& At(void* buffer, DBBYTEOFFSET offset) {
  return *reinterpret_cast<T*>(static_cast<BYTE*>(buffer) + offset);
}

// The thread's error object, with one record for each text. It also serves as those records.
class ErrorObject final : public StandIn<IErrorInfo, IErrorRecords> {
 public:
  ErrorObject(SharedTable table, std::vector<std::string> texts)
      : StandIn(std::move(table)), texts_(std::move(texts)) {}

  STDMETHODIMP GetDescription(BSTR* text) override {
    return Answer(text, ToBstr(texts_.front()).Detach());
  }
  STDMETHODIMP GetRecordCount(ULONG* count) override { return Answer(count, texts_.size()); }
  STDMETHODIMP GetBasicErrorInfo(ULONG, ERRORINFO*) override { return S_OK; }
  // Each record is a new object that holds one text, so GetDescription, which gives the first
  // text, gives the right one. With the texts "a" and "b", index 1 makes an object whose first
  // text is "b". An index past the end makes at() throw.
  STDMETHODIMP GetErrorInfo(ULONG index, LCID, IErrorInfo** record) override {
    return Answer(record, MakeCom<ErrorObject>(table_, std::vector{texts_.at(index)}).Detach());
  }

  QV_UNUSED(GetGUID, GUID*)
  QV_UNUSED(GetSource, BSTR*)
  QV_UNUSED(GetHelpFile, BSTR*)
  QV_UNUSED(GetHelpContext, DWORD*)
  QV_UNUSED(AddErrorRecord, ERRORINFO*, DWORD, DISPPARAMS*, IUnknown*, DWORD)
  QV_UNUSED(GetCustomErrorObject, ULONG, REFIID, IUnknown**)
  QV_UNUSED(GetErrorParameters, ULONG, DISPPARAMS*)

 private:
  IUnknown* FindInterface(REFIID iid) override {
    if (iid == IID_IErrorRecords) return static_cast<IErrorRecords*>(this);
    return iid == IID_IUnknown || iid == IID_IErrorInfo ? static_cast<IErrorInfo*>(this) : nullptr;
  }

  std::vector<std::string> texts_;
};

// Delivered for a long field in place of its text. It has no content to read, and a query finds
// only IUnknown.
class LongValue final : public StandIn<ISequentialStream> {
 public:
  using StandIn::StandIn;

  QV_UNUSED(Read, void*, ULONG, ULONG*)
  QV_UNUSED(Write, const void*, ULONG, ULONG*)

 private:
  IUnknown* FindInterface(REFIID iid) override { return iid == IID_IUnknown ? this : nullptr; }
};

class Rowset final : public StandIn<IRowsetLocate, IRowsetInfo, IRowsetUpdate, IAccessor,
                                    IColumnsInfo, IColumnsRowset> {
 public:
  Rowset(SharedTable table, const RowsetOptions& options)
      : StandIn(std::move(table)), options_(options) {}
  ~Rowset() override {
    EXPECT_EQ(rows_.size(), 0U) << "rows were not released";
    EXPECT_EQ(accessors_.size(), 0U) << "accessors were not released";
  }

  IUnknown* Unknown() { return static_cast<IRowsetLocate*>(this); }
  const SharedTable& Table() const { return table_; }
  int OpenRows() const { return static_cast<int>(rows_.size()); }
  // With DBPOSITION_OK each call opens another row on the first record, which the caller has to
  // release. The table must then have a record, as at(0) throws on an empty one.
  HRESULT GetPosition(HROW* row, DBPOSITIONFLAGS* flags) {
    *row = options_.position == DBPOSITION_OK ? Open(table_->records.at(0)) : DB_NULL_HROW;
    return Answer(flags, options_.position);
  }

  // Looks at the first property set only. An id it does not know still gets an entry, with an
  // empty value, so the result has as many properties as were asked for.
  STDMETHODIMP GetProperties(ULONG, const DBPROPIDSET sets[], ULONG* count,
                             DBPROPSET** result) override {
    std::vector<DBPROP> properties;
    for (const DBPROPID id : std::span(sets[0].rgPropertyIDs, sets[0].cPropertyIDs)) {
      DBPROP property{};
      if (id == DBPROP_MAXOPENROWS) property.vValue = Variant(500).Detach();
      if (id == DBPROP_BOOKMARKS) property.vValue = Variant(table_->bookmarks).Detach();
      if (id == DBPROP_IRowsetUpdate) property.vValue = Variant(options_.delaysChanges).Detach();
      properties.push_back(property);
    }
    *result = TaskCopy<DBPROPSET>(
        {{TaskCopy(properties), sets[0].cPropertyIDs, sets[0].guidPropertySet}});
    return Answer(count, 1);
  }

  STDMETHODIMP GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** result, OLECHAR** strings) override {
    QV_CALL;
    std::vector<OLECHAR> names;
    for (const RecordTable::Field& field : table_->fields) {
      // The extra 1 takes in the terminating zero, so the names stand in one block, each ended by
      // its own zero.
      names.insert(names.end(), field.name.c_str(), field.name.c_str() + field.name.size() + 1);
    }
    // The caller gets the start of the block, to free it as a whole, while `name` walks along it.
    // For Id, Name and Note the block has 13 characters, and the names begin at 0, 3 and 8.
    OLECHAR* name = *strings = TaskCopy(names);
    std::vector<DBCOLUMNINFO> columns;
    // The bookmark column comes first and keeps ordinal 0. Without bookmarks it is left out, but
    // the fields still count from 1.
    if (table_->bookmarks) {
      DBCOLUMNINFO& column = columns.emplace_back();
      column.dwFlags =
          DBCOLUMNFLAGS_ISBOOKMARK | (options_.longBookmarks ? 0 : DBCOLUMNFLAGS_ISFIXEDLENGTH);
      column.ulColumnSize = BookmarkSize();
    }
    DBORDINAL ordinal = 0;
    for (const RecordTable::Field& field : table_->fields) {
      DBCOLUMNINFO& column = columns.emplace_back();
      column.pwszName = std::exchange(name, name + field.name.size() + 1);
      column.iOrdinal = ++ordinal;
      column.dwFlags =
          (field.isLong ? DBCOLUMNFLAGS_ISLONG : 0) | (field.isReadOnly ? 0 : DBCOLUMNFLAGS_WRITE);
      column.ulColumnSize = field.size;
      column.columnid.eKind = DBKIND_NAME;
      column.columnid.uName.pwszName = column.pwszName;
    }
    *result = TaskCopy(columns);
    return Answer(count, columns.size());
  }
  // Answers for the first id only. The default value is found at ordinal 1, which is the one field
  // of the rowset that GetColumnsRowset makes.
  STDMETHODIMP MapColumnIDs(DBORDINAL, const DBID ids[], DBORDINAL ordinals[]) override {
    constexpr ULONG kDefaultValue = 14;
    return Answer(ordinals, ids[0].uName.ulPropid == kDefaultValue ? 1 : DB_INVALIDCOLUMN);
  }
  // Describes the columns in a second rowset with one record for each, in the order of
  // GetColumnInfo. The bookmark column needs a record too, or the defaults would move up by one:
  // the texts are "", "Id?", "Name?" and "Note?". This rowset has its own rows and accessors,
  // which must be released as well.
  STDMETHODIMP GetColumnsRowset(IUnknown*, DBORDINAL, const DBID[], REFIID iid, ULONG, DBPROPSET[],
                                IUnknown** result) override {
    auto defaults = std::make_shared<RecordTable>();
    defaults->fields = {{"Default", 10}};
    if (table_->bookmarks) defaults->Append({""});
    for (const RecordTable::Field& field : table_->fields) defaults->Append({field.name + "?"});
    return MakeCom<Rowset>(defaults, RowsetOptions{})
        ->QueryInterface(iid, reinterpret_cast<void**>(result));
  }

  STDMETHODIMP CreateAccessor(DBACCESSORFLAGS, DBCOUNTITEM count, const DBBINDING bindings[],
                              DBLENGTH, HACCESSOR* accessor, DBBINDSTATUS[]) override {
    QV_CALL;
    for (const DBBINDING& binding : std::span(bindings, count)) {
      if (binding.iOrdinal > table_->fields.size()) return DB_E_BADORDINAL;
      // A variant must lie on a pointer boundary: offset 16 passes and offset 18 is refused.
      if (binding.wType == DBTYPE_VARIANT && binding.obValue % alignof(void*) != 0)
        return DB_E_BADBINDINFO;
    }
    // Rows and accessors draw from one counter, so a row handle passed as an accessor by mistake
    // is not found. No bindings at all still make an entry, which InsertRow relies on.
    accessors_[++lastHandle_].assign(bindings, bindings + count);
    return Answer(accessor, lastHandle_);
  }
  // No reference count is kept. The first release ends the accessor, and a second one fails the
  // test.
  STDMETHODIMP ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT*) override {
    EXPECT_EQ(accessors_.erase(accessor), 1U) << "not an accessor";
    return S_OK;
  }

  STDMETHODIMP RestartPosition(HCHAPTER) override {
    QV_CALL;
    // Ids given by Append start at 101, so 0 comes before the first record.
    lastFetched_ = 0;
    return S_OK;
  }
  STDMETHODIMP GetNextRows(HCHAPTER, DBROWOFFSET, DBROWCOUNT count, DBCOUNTITEM* obtained,
                           HROW** rows) override {
    QV_CALL;
    // The place is kept as an id, not as an index, so it holds when records are erased. If 102 was
    // fetched last and is then erased, the search still goes on at 103. This needs the records
    // sorted by id, as Append leaves them.
    const auto next =
        std::ranges::upper_bound(table_->records, lastFetched_, {}, &RecordTable::Record::id);
    const HRESULT result =
        Fetch(static_cast<int>(next - table_->records.begin()), count, obtained, rows);
    // When nothing was obtained the old place stays, so records appended later are found by the
    // next call.
    if (*obtained > 0) lastFetched_ = next[*obtained - 1].id;
    return result;
  }
  STDMETHODIMP GetRowsAt(HWATCHREGION, HCHAPTER, DBBKMARK length, const BYTE* bookmark, DBROWOFFSET,
                         DBROWCOUNT count, DBCOUNTITEM* obtained, HROW** rows) override {
    QV_CALL;
    const int first = PositionOf(length, bookmark);
    return first < 0 ? DB_E_BADBOOKMARK : Fetch(first, count, obtained, rows);
  }
  STDMETHODIMP GetRowsByBookmark(HCHAPTER, DBCOUNTITEM count, const DBBKMARK lengths[],
                                 const BYTE* bookmarks[], HROW rows[], DBROWSTATUS[]) override {
    for (DBCOUNTITEM at = 0; at < count; ++at) {
      rows[at] = Open(table_->records.at(PositionOf(lengths[at], bookmarks[at])));
    }
    return S_OK;
  }
  // One release ends a row, whatever was asked of it before. A change still pending fails the
  // test, so Update must have sent it or Undo dropped it first.
  STDMETHODIMP ReleaseRows(DBCOUNTITEM count, const HROW rows[], DBROWOPTIONS[], DBREFCOUNT[],
                           DBROWSTATUS[]) override {
    for (const HROW row : std::span(rows, count)) {
      EXPECT_FALSE(rows_.at(row).pending) << "a change was neither sent nor taken back";
      rows_.erase(row);
    }
    return S_OK;
  }

  // Reads the row's own copy, so a change made to the table after the row was opened does not
  // show.
  STDMETHODIMP GetData(HROW row, HACCESSOR accessor, void* buffer) override {
    QV_CALL;
    for (const DBBINDING& binding : accessors_.at(accessor))
      Deliver(rows_.at(row).record, binding, buffer);
    return S_OK;
  }
  // Takes text only: another variant type or a read-only field ends the call before Changed, and
  // nothing is sent. Ordinals are lowered by 1 because ordinal 0 is the bookmark.
  STDMETHODIMP SetData(HROW handle, HACCESSOR accessor, void* buffer) override {
    if (table_->Fails(__func__)) return Failure();
    Row& row = rows_.at(handle);
    for (const DBBINDING& binding : accessors_.at(accessor)) {
      const VARIANT& value = At<VARIANT>(buffer, binding.obValue);
      if (table_->fields.at(binding.iOrdinal - 1).isReadOnly || value.vt != VT_BSTR)
        return Failure();
      row.record.values[binding.iOrdinal - 1] = FromBstr(value.bstrVal);
    }
    return Changed(row);
  }
  // Accepts only an accessor without bindings, so the row starts with blank texts and id 0, and
  // SetData fills it in later. If changes are not delayed, the blank record is stored at once.
  STDMETHODIMP InsertRow(HCHAPTER, HACCESSOR accessor, void*, HROW* row) override {
    if (table_->Fails(__func__) || !accessors_.at(accessor).empty()) return Failure();
    *row = Open(table_->NewRecord());
    return Changed(rows_.at(*row));
  }
  STDMETHODIMP DeleteRows(HCHAPTER, DBCOUNTITEM, const HROW rows[], DBROWSTATUS[]) override {
    if (table_->Fails(__func__)) return Failure();
    // The flag tells Send to erase the record instead of storing it.
    rows_.at(rows[0]).deleted = true;
    return Changed(rows_.at(rows[0]));
  }
  // A refused record does not fail the call: the result is still S_OK, and the refusal shows in
  // the row's status. The row then stays pending, so the caller has to undo it before releasing
  // it.
  STDMETHODIMP Update(HCHAPTER, DBCOUNTITEM, const HROW rows[], DBCOUNTITEM* count, HROW** updated,
                      DBROWSTATUS** statuses) override {
    if (table_->Fails(__func__)) return Failure();
    const bool sent = SUCCEEDED(Send(rows_.at(rows[0])));
    *updated = TaskCopy<HROW>({rows[0]});
    *statuses = TaskCopy<DBROWSTATUS>({sent ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INTEGRITYVIOLATION});
    return Answer(count, 1);
  }
  STDMETHODIMP Undo(HCHAPTER, DBCOUNTITEM, const HROW rows[], DBCOUNTITEM*, HROW**,
                    DBROWSTATUS**) override {
    // A pending change has not reached the table, so there is nothing to restore there.
    rows_.at(rows[0]).pending = false;
    return S_OK;
  }

  QV_UNUSED(AddRefRows, DBCOUNTITEM, const HROW[], DBREFCOUNT[], DBROWSTATUS[])
  QV_UNUSED(Compare, HCHAPTER, DBBKMARK, const BYTE*, DBBKMARK, const BYTE*, DBCOMPARE*)
  QV_UNUSED(Hash, HCHAPTER, DBBKMARK, const DBBKMARK[], const BYTE*[], DBHASHVALUE[], DBROWSTATUS[])
  QV_UNUSED(GetReferencedRowset, DBORDINAL, REFIID, IUnknown**)
  QV_UNUSED(GetSpecification, REFIID, IUnknown**)
  QV_UNUSED(GetOriginalData, HROW, HACCESSOR, void*)
  QV_UNUSED(GetPendingRows, HCHAPTER, DBPENDINGSTATUS, DBCOUNTITEM*, HROW**, DBPENDINGSTATUS**)
  QV_UNUSED(GetRowStatus, HCHAPTER, DBCOUNTITEM, const HROW[], DBPENDINGSTATUS[])
  QV_UNUSED(AddRefAccessor, HACCESSOR, DBREFCOUNT*)
  QV_UNUSED(GetBindings, HACCESSOR, DBACCESSORFLAGS*, DBCOUNTITEM*, DBBINDING**)
  QV_UNUSED(GetAvailableColumns, DBORDINAL*, DBID**)

  ConnectionPointContainer points{*Unknown()};
  ConnectionPoint rowSinks{points, IID_IRowsetNotify};
  ConnectionPoint positionSinks{points, IID_IRowPositionChange};

 private:
  // `record` is a copy, whose id stays 0 until a new record is stored. `pending` is set while a
  // change waits for Update or Undo.
  struct Row {
    RecordTable::Record record;
    bool deleted = false;
    bool pending = false;
  };

  IUnknown* FindInterface(REFIID iid) override {
    if (iid == IID_IUnknown || iid == IID_IRowset) return Unknown();
    // Without bookmarks the object still is an IRowset, but must not admit to IRowsetLocate, since
    // callers tell from it whether they can go to a bookmark.
    if (iid == IID_IRowsetLocate && table_->bookmarks) return Unknown();
    if (iid == IID_IRowsetInfo) return static_cast<IRowsetInfo*>(this);
    if (iid == IID_IAccessor) return static_cast<IAccessor*>(this);
    if (iid == IID_IColumnsInfo) return static_cast<IColumnsInfo*>(this);
    if (iid == IID_IColumnsRowset) return static_cast<IColumnsRowset*>(this);
    // IRowsetUpdate derives from IRowsetChange, so one pointer serves both. With changes not
    // delayed only IRowsetChange is found, and with canChange off neither is.
    const bool changes =
        iid == IID_IRowsetChange || (iid == IID_IRowsetUpdate && options_.delaysChanges);
    return changes && options_.canChange ? static_cast<IRowsetUpdate*>(this)
                                         : points.FindInterface(iid);
  }

  std::size_t BookmarkSize() const { return options_.longBookmarks ? kLongBookmark : sizeof(int); }
  int PositionOf(DBBKMARK length, const BYTE* bookmark) const {
    // One byte is a standard bookmark, for the first record or else the last. In an empty table
    // the last one gives -1, and the first one gives 0, from where Fetch finds no rows.
    if (length == 1) return *bookmark == DBBMK_FIRST ? 0 : table_->Count() - 1;
    if (length != BookmarkSize()) return -1;
    int id = 0;
    // Reads the id from the end, where Deliver puts it: at byte 20 of a long bookmark and at byte
    // 0 of a short one.
    std::memcpy(&id, bookmark + length - sizeof id, sizeof id);
    return table_->PositionOf(id);
  }

  // Opening the same record twice gives two handles with separate copies, and each needs its own
  // release.
  HROW Open(const RecordTable::Record& record) {
    rows_[++lastHandle_] = {record};
    return lastHandle_;
  }
  // Fewer rows than asked for is a success with its own code. With 3 records, a start at index 1
  // and a count of 5, two rows come back with DB_S_ENDOFROWSET; a count of 2 gives the same rows
  // with S_OK. With no rows the array is null.
  HRESULT Fetch(int first, DBROWCOUNT count, DBCOUNTITEM* obtained, HROW** result) {
    std::vector<HROW> rows;
    for (int at = first; at < table_->Count() && std::ssize(rows) < count; ++at) {
      rows.push_back(Open(table_->records[at]));
    }
    *obtained = rows.size();
    *result = TaskCopy(rows);
    return std::ssize(rows) < count ? DB_S_ENDOFROWSET : S_OK;
  }

  // The binding's type picks the form: the bare id, the bookmark as bytes, a stream for a long
  // field, or a variant. Whatever is allocated or counted passes to the buffer's owner, who has to
  // free it.
  void Deliver(const RecordTable::Record& record, const DBBINDING& binding, void* buffer) {
    DBSTATUS status = DBSTATUS_S_OK;
    if (binding.wType == DBTYPE_UI4) {
      At<int>(buffer, binding.obValue) = record.id;
    } else if (binding.wType == (DBTYPE_VECTOR | DBTYPE_UI1)) {
      std::vector<BYTE> bytes(BookmarkSize());
      std::memcpy(&bytes[bytes.size() - sizeof record.id], &record.id, sizeof record.id);
      At<DBVECTOR>(buffer, binding.obValue) = {bytes.size(), TaskCopy(bytes)};
    } else if (binding.wType == DBTYPE_IUNKNOWN) {
      EXPECT_TRUE(binding.pObject && binding.pObject->iid == IID_ISequentialStream);
      At<IUnknown*>(buffer, binding.obValue) = MakeCom<LongValue>(table_).Detach();
    } else {
      Variant value = binding.iOrdinal == 0 ? Variant(record.id)
                                            : table_->ValueOf(record.values[binding.iOrdinal - 1]);
      // A null comes from typedValues and is reported in the status too, if the binding has a
      // place for it.
      if (value.IsNull()) status = DBSTATUS_S_ISNULL;
      At<VARIANT>(buffer, binding.obValue) = value.Detach();
    }
    if ((binding.dwPart & DBPART_STATUS) != 0) At<DBSTATUS>(buffer, binding.obStatus) = status;
    if ((binding.dwPart & DBPART_LENGTH) != 0)
      At<DBLENGTH>(buffer, binding.obLength) = binding.cbMaxLen;
  }

  // A change sent at once never becomes pending, so its row can be released even when the table
  // refused it.
  HRESULT Changed(Row& row) {
    row.pending = options_.delaysChanges;
    return row.pending ? S_OK : Send(row);
  }
  HRESULT Send(Row& row) {
    if (row.deleted) {
      table_->Erase(row.record.id);
    } else if (const int id = table_->Store(row.record); id != 0) {
      // The row now knows its stored record, so a later change replaces that one and does not
      // append another.
      row.record.id = id;
    } else {
      return Failure();
    }
    row.pending = false;
    return S_OK;
  }
  // Emptying the list while it is handed over keeps old errors out of the next failure. With an
  // empty list the thread's error object stays as it is, which may be the one that Fails has set
  // from ownErrorText.
  HRESULT Failure() {
    if (!table_->errors.empty()) {
      SetErrorInfo(0, MakeCom<ErrorObject>(table_, std::exchange(table_->errors, {})).Get());
    }
    return E_FAIL;
  }

  RowsetOptions options_;
  std::map<HROW, Row> rows_;
  std::map<HACCESSOR, std::vector<DBBINDING>> accessors_;
  ULONG_PTR lastHandle_ = 0;
  int lastFetched_ = 0;
};

// Holds the rowset alive and lends out its connection points. Sinks attached through one Position
// therefore hear NotifyPosition even though RowPosition() makes a new object each time.
class Position final : public StandIn<IRowPosition> {
 public:
  explicit Position(Rowset& rowset) : StandIn(rowset.Table()), rowset_(&rowset) {}

  STDMETHODIMP GetRowPosition(HCHAPTER*, HROW* row, DBPOSITIONFLAGS* flags) override {
    return rowset_->GetPosition(row, flags);
  }
  STDMETHODIMP GetRowset(REFIID iid, IUnknown** rowset) override {
    return rowset_->QueryInterface(iid, reinterpret_cast<void**>(rowset));
  }

  QV_UNUSED(ClearRowPosition, void)
  QV_UNUSED(Initialize, IUnknown*)
  QV_UNUSED(SetRowPosition, HCHAPTER, HROW, DBPOSITIONFLAGS)

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IUnknown || iid == IID_IRowPosition ? this
                                                          : rowset_->points.FindInterface(iid);
  }

  ComPtr<Rowset> rowset_;
};

class MemberSource final : public StandIn<::DataSource> {
 public:
  MemberSource(SharedTable table, std::vector<StandInMember> members)
      : StandIn(std::move(table)), members_(std::move(members)) {}

  // The interface asked for chooses the form: the record set, a new row position, or else the
  // rowset. A known name without that form gives E_NOINTERFACE, an unknown name E_INVALIDARG.
  STDMETHODIMP getDataMember(DataMember name, REFIID iid, IUnknown** result) override {
    QV_CALL;
    const auto found = std::ranges::find(members_, FromBstr(name), &StandInMember::name);
    if (found == members_.end()) return E_INVALIDARG;
    ComPtr<IUnknown> member = found->rowset ? found->rowset->Object() : nullptr;
    if (iid == kAdoRecordsetId) member = found->recordset;
    if (iid == IID_IRowPosition) member = found->rowset ? found->rowset->RowPosition() : nullptr;
    return member ? member->QueryInterface(iid, reinterpret_cast<void**>(result)) : E_NOINTERFACE;
  }
  STDMETHODIMP getDataMemberName(LONG index, DataMember* name) override {
    if (index < 0 || index >= std::ssize(members_)) return E_INVALIDARG;
    return Answer(name, ToBstr(members_[index].name).Detach());
  }
  STDMETHODIMP getDataMemberCount(LONG* count) override { return Answer(count, members_.size()); }

  QV_UNUSED(addDataSourceListener, DataSourceListener*)
  QV_UNUSED(removeDataSourceListener, DataSourceListener*)

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IUnknown || iid == kDataSourceId ? this : nullptr;
  }

  std::vector<StandInMember> members_;
};

// Undoes Rowset::Unknown() and must take the same way back, through IRowsetLocate, because the
// class inherits IUnknown several times. The casts check nothing, so the pointer must come from
// there.
Rowset& RowsetOf(IUnknown* object) {
  return *static_cast<Rowset*>(static_cast<IRowsetLocate*>(object));
}

// All sinks hear one phase before the next begins. Each must answer S_OK, so a veto or any other
// success code fails the test.
template <class Sink, class Notify>
void InEveryPhase(ConnectionPoint& sinks, bool succeeds, Notify notify) {
  for (const DBEVENTPHASE phase :
       {DBEVENTPHASE_OKTODO, DBEVENTPHASE_ABOUTTODO, DBEVENTPHASE_SYNCHAFTER,
        succeeds ? DBEVENTPHASE_DIDEVENT : DBEVENTPHASE_FAILEDTODO}) {
    sinks.ForEachSink<Sink>([&](Sink& sink) { EXPECT_EQ(notify(sink, phase), S_OK); });
  }
}

}  // namespace

RowsetStandIn::RowsetStandIn(SharedTable table, const RowsetOptions& options)
    : object_(MakeCom<Rowset>(std::move(table), options)->Unknown()) {}

ComPtr<IUnknown> RowsetStandIn::RowPosition() const {
  return MakeCom<Position>(RowsetOf(Object()));
}

int RowsetStandIn::OpenRows() const { return RowsetOf(Object()).OpenRows(); }

bool RowsetStandIn::HasSinks() const {
  return RowsetOf(Object()).rowSinks.HasSinks() || RowsetOf(Object()).positionSinks.HasSinks();
}

void RowsetStandIn::NotifyRows(DBREASON reason, int rowCount, bool succeeds) const {
  Rowset& rowset = RowsetOf(Object());
  // The handles are all 1, whether or not such a row is open. Sinks can go by their number, not by
  // their content.
  const std::vector<HROW> rows(rowCount, 1);
  InEveryPhase<IRowsetNotify>(rowset.rowSinks, succeeds, [&](auto& sink, DBEVENTPHASE phase) {
    return sink.OnRowChange(&rowset, rows.size(), rows.data(), reason, phase, FALSE);
  });
}

void RowsetStandIn::NotifyField(DBREASON reason) const {
  Rowset& rowset = RowsetOf(Object());
  // Ordinal 1 is the first field.
  DBORDINAL column = 1;
  InEveryPhase<IRowsetNotify>(rowset.rowSinks, true, [&](auto& sink, DBEVENTPHASE phase) {
    return sink.OnFieldChange(&rowset, 1, 1, &column, reason, phase, FALSE);
  });
}

void RowsetStandIn::NotifyRowset(DBREASON reason) const {
  Rowset& rowset = RowsetOf(Object());
  InEveryPhase<IRowsetNotify>(rowset.rowSinks, true, [&](auto& sink, DBEVENTPHASE phase) {
    return sink.OnRowsetChange(&rowset, reason, phase, FALSE);
  });
}

void RowsetStandIn::NotifyPosition(DBREASON reason) const {
  InEveryPhase<IRowPositionChange>(RowsetOf(Object()).positionSinks, true,
                                   [&](auto& sink, DBEVENTPHASE phase) {
                                     return sink.OnRowPositionChange(reason, phase, FALSE);
                                   });
}

// Copying the RowsetStandIn copies a pointer, so events raised on the caller's one reach sinks
// attached through the data source.
ComPtr<IUnknown> MakeDataSource(SharedTable table, std::string member, ComPtr<IDispatch> recordset,
                                const RowsetStandIn& rowset) {
  return MakeDataSource(std::move(table), {{std::move(member), std::move(recordset), rowset}});
}

ComPtr<IUnknown> MakeDataSource(SharedTable table, std::vector<StandInMember> members) {
  return MakeCom<MemberSource>(std::move(table), std::move(members));
}

}  // namespace qv
