// Attaching to a rowset, and learning its properties and columns.
#include "binding/rowset.h"

#include <algorithm>
#include <utility>

#include "framework/com/bstr.h"
#include "framework/ole/task_memory.h"
#include "framework/text.h"

namespace qv {

HRESULT CQVRowset::SetSource(IUnknown* source) { return Attach(source); }

// The order matters. Listeners are unadvised while their source is still held, and FreeColumnInfo
// needs the update, change, accessor and rowset interfaces to take back a new row and to release
// its handles. The interfaces go after that.
void CQVRowset::Detach() {
  UnadviseListeners();
  SetListeners(nullptr, nullptr, nullptr);
  FreeColumnInfo();
  properties_ = {};
  columnsInfo_.Reset();
  accessors_.Reset();
  update_.Reset();
  change_.Reset();
  info_.Reset();
  locate_.Reset();
  position_.Reset();
  rowset_.Reset();
  dataSource_.Reset();
}

// Tries the source as a rowset, then as a row position, then as a DataSource, and stops at the
// first that fits. A null source just detaches.
HRESULT CQVRowset::Attach(IUnknown* source, const std::string& member) {
  const ComPtr<IUnknown> held(source);  // It may be one of the interfaces about to be released.
  Detach();
  if (!source) return S_OK;

  rowset_ = Query<IRowset>(source, IID_IRowset);
  if (rowset_) {
    ReadProperties();
    return S_OK;
  }
  position_ = Query<IRowPosition>(source, IID_IRowPosition);
  if (position_) return TakePosition();

  dataSource_ = Query<::DataSource>(source, kDataSourceId);
  if (!dataSource_) return E_NOINTERFACE;
  member_ = member;
  // The result is left aside and the pointer decides. A member without a row position gives
  // S_FALSE, and EnsureRowset asks for it again later.
  GetMember(IID_IRowPosition, position_.PutVoid());
  return position_ ? TakePosition() : S_FALSE;
}

HRESULT CQVRowset::GetMember(REFIID iid, void** member) {
  return dataSource_->getDataMember(ToBstr(member_).Get(), iid,
                                    reinterpret_cast<IUnknown**>(member));
}

HRESULT CQVRowset::TakePosition() {
  const HRESULT result =
      position_->GetRowset(IID_IRowset, reinterpret_cast<IUnknown**>(rowset_.PutVoid()));
  if (rowset_) ReadProperties();
  return result;
}

// S_FALSE has two meanings here: the rowset was just found on the data source itself, or there is
// no row position yet. Look at rowset_ to tell them apart, as RequireRowset does.
HRESULT CQVRowset::EnsureRowset() {
  if (rowset_) return S_OK;
  if (!dataSource_) return E_FAIL;
  rowset_ = Query<IRowset>(dataSource_.Get(), IID_IRowset);
  if (rowset_) return S_FALSE;

  const HRESULT result = GetMember(IID_IRowPosition, position_.PutVoid());
  if (FAILED(result)) return result == E_NOINTERFACE ? E_FAIL : result;
  return position_ ? TakePosition() : S_FALSE;
}

HRESULT CQVRowset::RequireRowset() {
  const HRESULT result = EnsureRowset();
  // Turns an S_FALSE without a rowset into E_FAIL, so that callers may use rowset_ after testing
  // with FAILED alone.
  return rowset_ || FAILED(result) ? result : E_FAIL;
}

// Values are paired by place, not by identifier: the first property returned goes into values[0],
// the second into values[1]. Properties beyond the end of `values` are freed unread.
HRESULT CQVRowset::GetProperties(IRowset* rowset, std::span<const DBPROPID> ids,
                                 std::span<Variant> values) {
  if (const HRESULT result = rowset ? S_OK : QueryRowsetInfo(); FAILED(result)) return result;
  const auto info = rowset ? Query<IRowsetInfo>(rowset, IID_IRowsetInfo) : info_;
  if (!info) return E_NOINTERFACE;

  std::vector<DBPROPID> asked(ids.begin(), ids.end());
  const DBPROPIDSET request{asked.data(), static_cast<ULONG>(asked.size()), DBPROPSET_ROWSET};
  ULONG setCount = 0;
  TaskMemory<DBPROPSET> sets;
  const HRESULT result = info->GetProperties(1, &request, &setCount, sets.Put());

  auto value = values.begin();
  for (const DBPROPSET& set : std::span(sets.Get(), sets ? setCount : 0)) {
    // A set's property array is a task memory block apart from the array of sets, so it needs an
    // owner of its own.
    const TaskMemory<DBPROP> properties(set.rgProperties);
    for (DBPROP& property : std::span(properties.Get(), properties ? set.cProperties : 0)) {
      // The swap hands the value over without copying it. The clear that follows frees what the
      // swap left behind, or the whole value when there was no place for it.
      if (value != values.end()) std::swap(*(value++)->Put(), property.vValue);
      VariantClear(&property.vValue);
    }
  }
  return result;
}

void CQVRowset::ReadProperties() {
  if (FAILED(QueryRowsetInfo())) return;
  constexpr DBPROPID kIds[] = {
      DBPROP_MAXOPENROWS,        DBPROP_UPDATABILITY,      DBPROP_STRONGIDENTITY,
      DBPROP_LITERALIDENTITY,    DBPROP_BOOKMARKS,         DBPROP_CANHOLDROWS,
      DBPROP_CANSCROLLBACKWARDS, DBPROP_CANFETCHBACKWARDS, DBPROP_IRowsetChange,
      DBPROP_IRowsetUpdate,      DBPROP_IRowsetScroll};
  std::array<Variant, std::size(kIds)> values;
  GetProperties(nullptr, kIds, values);

  // A property that came back with another type, or not at all, counts as 0 or false.
  const auto number = [&](int at) -> int { return values[at].vt == VT_I4 ? values[at].lVal : 0; };
  const auto flag = [&](int at) { return values[at].vt == VT_BOOL && values[at].boolVal != 0; };
  // Three orders must agree: kIds, the indexes here and the fields of RowsetProperties.
  // DBPROP_BOOKMARKS, for one, is at index 4 and fills the fifth field. A new property has to go
  // into the same place in all three.
  properties_ = {number(0), number(1), flag(2), flag(3), flag(4), flag(5),
                 flag(6),   flag(7),   flag(8), flag(9), flag(10)};
}

void CQVRowset::SetListeners(IUnknown* source, ComPtr<CQVListener> first,
                             ComPtr<CQVListener> second) {
  notificationSource_ = source;
  listeners_ = {std::move(first), std::move(second)};
}

// Calls the listeners in order and returns the result of the last one present. Without a
// notification source it fails, which Detach ignores.
HRESULT CQVRowset::TellListeners(HRESULT (CQVListener::*action)(IUnknown&)) {
  if (!notificationSource_) return E_FAIL;
  HRESULT result = S_OK;
  for (const ComPtr<CQVListener>& listener : listeners_) {
    if (listener) result = (listener.Get()->*action)(*notificationSource_);
  }
  return result;
}

// A data member can describe its columns before it has any rows to offer.
HRESULT CQVRowset::QueryColumnsInfo() {
  HRESULT result = Obtain(columnsInfo_, IID_IColumnsInfo);
  // The second way, for a data source whose rowset is missing or does not offer the interface.
  if (!columnsInfo_ && dataSource_) result = GetMember(IID_IColumnsInfo, columnsInfo_.PutVoid());
  return columnsInfo_ || FAILED(result) ? result : E_NOINTERFACE;
}

// An empty list means not loaded, so a load that found no columns is tried again on the next call.
HRESULT CQVRowset::EnsureColumnInfo() { return columns_.empty() ? LoadColumnInfo() : S_OK; }

HRESULT CQVRowset::LoadColumnInfo() {
  if (const HRESULT result = QueryColumnsInfo(); FAILED(result)) return result;
  const HRESULT result = ReadColumnInfo(*columnsInfo_, columns_);
  // Default values are an extra. A provider that cannot describe them still has its columns
  // loaded, so this result is dropped.
  if (!columns_.empty()) LoadColumnsRowset();
  return result;
}

// The default values are a column of the rowset that describes this one's columns.
HRESULT CQVRowset::LoadColumnsRowset() {
  ComPtr<IColumnsRowset> source;
  HRESULT result = Obtain(source, IID_IColumnsRowset);
  if (FAILED(result)) return result;
  ComPtr<IUnknown> rowset;
  result = source->GetColumnsRowset(nullptr, 1, &DBCOLUMN_DEFAULTVALUE, IID_IRowset, 0, nullptr,
                                    rowset.Put());
  if (FAILED(result)) return result;

  // A second rowset object reads the description, and its destructor lets go of it on each way
  // out.
  CQVRowset descriptions;
  descriptions.Attach(rowset.Get());
  DBORDINAL ordinal = DB_INVALIDCOLUMN;
  result = descriptions.MapColumnIDs({&DBCOLUMN_DEFAULTVALUE, 1}, &ordinal);
  if (FAILED(result) || ordinal == DB_INVALIDCOLUMN) return result;

  std::vector<HROW> rows;
  result = descriptions.GetRowsAt(CQVBookmark::First(), 0, std::ssize(columns_), rows);
  // With empty offsets the value lies at 0 and neither length nor status is bound, so GetData
  // writes straight into the column's defaultValue.
  const DBBINDING binding = InitBinding(ordinal, DBTYPE_VARIANT, sizeof(VARIANT), {});
  // Row n is taken to describe column n. If the numbers of rows and columns differ they cannot be
  // paired, and no default is read.
  for (std::size_t at = 0; rows.size() == columns_.size() && at < rows.size(); ++at) {
    result = descriptions.ReadOneColumn(rows[at], binding, columns_[at].defaultValue.Put());
  }
  descriptions.ReleaseRowsAndFree(rows);
  return result;
}

// The current row goes first, while the buffer still exists. The buffer goes before the layout,
// whose bindings it walks to free its values. The exchange marks the accessor as gone, so
// EnsureAccessor will build a new one.
void CQVRowset::FreeColumnInfo() {
  DropCurrentRow();
  buffer_.reset();
  ReleaseAccessor(std::exchange(rowAccessor_, DB_NULL_HACCESSOR));
  layout_.reset();
  columns_.clear();
}

int CQVRowset::GetColumnCount() const {
  // Four descriptions with a bookmark column give 3. The lower bound matters before loading, when
  // 0 - 1 would give -1.
  return std::max(0, static_cast<int>(columns_.size()) - (properties_.bookmarks ? 1 : 0));
}

std::optional<std::size_t> CQVRowset::IndexOf(int column) const {
  if (column < 0 || column >= GetColumnCount()) return std::nullopt;
  // With bookmarks, column 0 is at index 1. The same index serves the layout's bindings, which
  // follow the order of columns_.
  return column + (properties_.bookmarks ? 1 : 0);
}

const CQVColumnInfo* CQVRowset::GetColumn(int column) const {
  const std::optional<std::size_t> index = IndexOf(column);
  // The pointer is good until FreeColumnInfo empties the list.
  return index ? &columns_[*index] : nullptr;
}

HRESULT CQVRowset::GetColumnName(int column, std::string& name) const {
  const CQVColumnInfo* info = GetColumn(column);
  if (info) name = Narrow(info->name);
  return info ? S_OK : E_FAIL;
}

HRESULT CQVRowset::GetColumnSize(int column, DBLENGTH& size) const {
  const CQVColumnInfo* info = GetColumn(column);
  if (info) size = info->size;
  return info ? S_OK : E_FAIL;
}

HRESULT CQVRowset::MapColumnIDs(std::span<const DBID> ids, DBORDINAL* ordinals) {
  const HRESULT result = QueryColumnsInfo();
  // `ordinals` must have room for as many entries as there are identifiers.
  return FAILED(result) ? result : columnsInfo_->MapColumnIDs(ids.size(), ids.data(), ordinals);
}

}  // namespace qv
