// Reading, changing, inserting and deleting the rows of a rowset.
#include <new>
#include <utility>

#include "binding/rowset.h"
#include "framework/ole/task_memory.h"
#include "framework/ui/message_box.h"

namespace qv {
namespace {

// Runs a call that returns an array of row handles in task memory.
template <typename Fetch>
HRESULT Collect(std::vector<HROW>& rows, Fetch fetch) {
  // The array is freed here, but the rows stay referenced and the caller must release them. A
  // failure leaves `rows` as it was, which is why the callers clear it first. Reaching the end of
  // the rowset is a success code, so a shorter batch is still kept.
  DBCOUNTITEM obtained = 0;
  TaskMemory<HROW> handles;
  const HRESULT result = fetch(&obtained, handles.Put());
  if (handles && SUCCEEDED(result)) rows.assign(handles.Get(), handles.Get() + obtained);
  return result;
}

HRESULT ShowOutOfMemory() {
  ShowMessage(nullptr, "Out of memory", MB_OK);
  return E_OUTOFMEMORY;
}

}  // namespace

// A valid accessor handle means that layout and buffer exist too. If CreateAccessor fails the
// handle stays null, and the next call builds them again.
HRESULT CQVRowset::EnsureAccessor() {
  if (rowAccessor_ != DB_NULL_HACCESSOR) return S_OK;
  if (const HRESULT result = EnsureColumnInfo(); FAILED(result)) return result;
  try {
    // The old buffer refers to the old layout and reads it while being destroyed, so it must go
    // before emplace replaces the layout.
    buffer_.reset();
    buffer_.emplace(layout_.emplace(columns_));
  } catch (const std::bad_alloc&) {
    return ShowOutOfMemory();
  }
  return CreateAccessor(layout_->Bindings(), rowAccessor_);
}

HRESULT CQVRowset::GetColumnText(const CQVBookmark& bookmark, int column, std::string& text) {
  HRESULT result = EnsureAccessor();
  if (FAILED(result)) return result;
  const std::optional<std::size_t> index = IndexOf(column);
  if (!index) return E_FAIL;

  std::vector<HROW> rows;
  result = GetRowsAt(bookmark, 0, 1, rows);
  // No row and no failure is S_OK with `text` untouched, so the caller cannot tell it from a found
  // row by the result.
  if (rows.empty()) return FAILED(result) ? result : S_OK;
  const ScopeExit release([&] { ReleaseRowsAndFree(rows); });
  RowBuffer values(*layout_);  // The row buffer may hold changes.
  result = GetData(rows.front(), rowAccessor_, values.Put());
  if (FAILED(result)) return result;
  // The result is dropped on purpose of the contract: a long column or a bad status leaves the
  // text empty and still counts as read.
  values.GetBoundValueText(layout_->Bindings()[*index], text);
  return S_OK;
}

// Makes an accessor for one column and one call. `buffer` must be laid out as the binding says.
// Releasing is right after a failure too, since ReleaseAccessor passes over a null handle.
HRESULT CQVRowset::ReadOneColumn(HROW row, const DBBINDING& binding, void* buffer) {
  HACCESSOR accessor = DB_NULL_HACCESSOR;
  HRESULT result = CreateAccessor({&binding, 1}, accessor);
  if (SUCCEEDED(result)) result = GetData(row, accessor, buffer);
  ReleaseAccessor(accessor);
  return result;
}

HRESULT CQVRowset::GetRowBookmark(HROW row, CQVBookmark& bookmark) {
  bookmark.Clear();
  if (!properties_.bookmarks) return E_FAIL;
  HRESULT result = EnsureColumnInfo();
  if (FAILED(result) || columns_.empty()) return FAILED(result) ? result : E_FAIL;

  const CQVColumnInfo& column = columns_.front();
  // A fixed bookmark of up to four bytes is read as a number into a local struct. Any other is
  // read as a byte vector that the provider allocates.
  if ((column.flags & DBCOLUMNFLAGS_ISFIXEDLENGTH) != 0 && column.size <= sizeof(ULONG)) {
    struct Short {
      DBLENGTH length;
      BYTE bytes[sizeof(ULONG)];
    } read{};
    // A length offset of 0 is not the same as none: it makes InitBinding bind the length, at the
    // start of the struct. Ordinal 0 below is the bookmark column.
    const BindingOffsets offsets{.value = offsetof(Short, bytes), .length = 0};
    result = ReadOneColumn(row, InitBinding(0, DBTYPE_UI4, sizeof read.bytes, offsets), &read);
    // No more than the four bytes read are taken, whatever length was reported.
    if (SUCCEEDED(result))
      bookmark.Set({read.bytes, std::min<std::size_t>(read.length, sizeof read.bytes)});
    return result;
  }
  DBVECTOR read{};
  constexpr DBTYPE kBytes = DBTYPE_VECTOR | DBTYPE_UI1;
  result = ReadOneColumn(row, InitBinding(0, kBytes, sizeof read, {}), &read);
  // The provider allocated the bytes and the consumer frees them. `read` starts as zero, so after
  // a failed read that left it alone there is nothing to free.
  const TaskMemory<BYTE> bytes(static_cast<BYTE*>(read.ptr));
  if (SUCCEEDED(result) && bytes) bookmark.Set({bytes.Get(), read.size});
  return result;
}

HRESULT CQVRowset::IsAtEdge(DBPOSITIONFLAGS edge, const CQVBookmark& edgeBookmark, bool& flag) {
  flag = false;
  HROW row = DB_NULL_HROW;
  DBPOSITIONFLAGS position = DBPOSITION_OK;
  if (const HRESULT result = GetRowPosition(row, position); FAILED(result)) return result;
  // Without a row the position flag decides, and DBPOSITION_NOROW counts as both edges. Without a
  // row position object the flag is still DBPOSITION_OK, so the answer is false.
  if (row == DB_NULL_HROW) {
    flag = position == edge || position == DBPOSITION_NOROW;
    return S_OK;
  }
  CQVBookmark bookmark;
  GetRowBookmark(row, bookmark);
  // GetRowPosition hands out a reference to the row, which is given back once the bookmark is
  // read.
  ReleaseRows({&row, 1});
  flag = bookmark == edgeBookmark;
  return S_OK;
}

HRESULT CQVRowset::MoveToBookmark(const CQVBookmark& bookmark) {
  DropCurrentRow();
  std::vector<HROW> rows;
  GetRowsAt(bookmark, 0, 1, rows);
  if (rows.size() != 1) {
    ReleaseRowsAndFree(rows);
    return E_FAIL;
  }
  // The reference passes from the vector to currentRow_, and ClearCurrentRow releases it later.
  // The buffer is not filled here; RefreshCurrentRow does that.
  currentRow_ = rows.front();
  return S_OK;
}

// Texts set but not yet stored are lost, because Put empties the buffer before the row is read
// into it.
HRESULT CQVRowset::RefreshCurrentRow() {
  changed_.clear();
  if (currentRow_ == DB_NULL_HROW) return E_FAIL;
  const HRESULT result = EnsureAccessor();
  return FAILED(result) ? result : GetData(currentRow_, rowAccessor_, buffer_->Put());
}

// Releases the handle without undoing anything at the provider. For a new row that is the part of
// DropCurrentRow, which must act while the handle is still held.
void CQVRowset::ClearCurrentRow() {
  changed_.clear();
  currentIsNew_ = false;
  if (buffer_) buffer_->Clear();
  const HROW row = std::exchange(currentRow_, DB_NULL_HROW);
  if (row != DB_NULL_HROW) ReleaseRows({&row, 1});
}

void CQVRowset::DropCurrentRow() {
  // The flag is set just after InsertRow has succeeded through change_, so both change_ and the
  // row handle are there to use.
  if (currentIsNew_) {
    // A rowset that delays changes can take them back. Any other has made the row already.
    SUCCEEDED(QueryRowsetUpdate())
    ? update_->Undo(DB_NULL_HCHAPTER, 1, &currentRow_, nullptr, nullptr, nullptr)
    : change_->DeleteRows(DB_NULL_HCHAPTER, 1, &currentRow_, nullptr);
  }
  ClearCurrentRow();
}

// Puts the text into the buffer and notes the column. The provider learns of it in
// UpdateCurrentRow. Setting a column twice leaves one entry, with the later text.
HRESULT CQVRowset::SetColumnText(int column, const std::string& text) {
  HRESULT result = EnsureAccessor();
  if (FAILED(result)) return result;
  const std::optional<std::size_t> index = IndexOf(column);
  if (!index) return E_FAIL;
  result = buffer_->PutColumnValue(layout_->Bindings()[*index], DBSTATUS_S_OK, text);
  if (SUCCEEDED(result)) changed_.insert(*index);
  return result;
}

HRESULT CQVRowset::WriteChangedColumns() {
  if (const HRESULT result = QueryRowsetChange(); FAILED(result)) return result;
  std::vector<DBBINDING> bindings;
  try {
    for (const std::size_t index : changed_) {
      if (columns_[index].IsWritable()) bindings.push_back(layout_->Bindings()[index]);
    }
  } catch (const std::bad_alloc&) {
    return ShowOutOfMemory();
  }
  // A new row is given a text for every column, also for those that the provider fills itself.
  if (bindings.empty()) return changed_.empty() || currentIsNew_ ? S_OK : DB_E_READONLYACCESSOR;

  // This accessor covers the changed, writable columns alone, so SetData leaves the others as they
  // are. Its bindings keep their offsets from the full layout, which is why the whole buffer can
  // be passed.
  HACCESSOR accessor = DB_NULL_HACCESSOR;
  HRESULT result = CreateAccessor(bindings, accessor);
  if (SUCCEEDED(result)) result = change_->SetData(currentRow_, accessor, buffer_->Data());
  if (result == DB_S_ERRORSOCCURRED) result = DB_E_ERRORSOCCURRED;  // Some column was refused.
  // Before any other call, which would discard them.
  if (FAILED(result)) ShowOleDbErrors();
  ReleaseAccessor(accessor);
  return result;
}

// Sends the current row's change if the rowset delays changes, or takes it back after a failure.
HRESULT CQVRowset::FinishChange(HRESULT result) {
  const bool delayed = SUCCEEDED(QueryRowsetUpdate());
  if (SUCCEEDED(result) && delayed) {
    DBCOUNTITEM count = 0;
    TaskMemory<HROW> rows;
    TaskMemory<DBROWSTATUS> statuses;
    result = update_->Update(DB_NULL_HCHAPTER, 1, &currentRow_, &count, rows.Put(), statuses.Put());
    // Update can succeed as a call and still refuse the row, so the row's own status is checked as
    // well.
    if (SUCCEEDED(result) && count > 0 && statuses && *statuses.Get() != DBROWSTATUS_S_OK) {
      result = DB_E_ERRORSOCCURRED;
    }
    if (FAILED(result)) ShowOleDbErrors();
  }
  if (SUCCEEDED(result)) {
    // Must precede DropCurrentRow, which would otherwise remove the row that was just stored.
    currentIsNew_ = false;
  } else if (delayed && !currentIsNew_) {
    // For an existing row. A failed new row keeps its flag and is undone or deleted by
    // DropCurrentRow below, so undoing it here would do that twice.
    update_->Undo(DB_NULL_HCHAPTER, 1, &currentRow_, nullptr, nullptr, nullptr);
  }
  DropCurrentRow();
  return result;
}

HRESULT CQVRowset::UpdateCurrentRow() {
  // Without a current row there is nothing to store, which counts as success.
  return currentRow_ == DB_NULL_HROW ? S_OK : FinishChange(WriteChangedColumns());
}

HRESULT CQVRowset::InsertRow() {
  DropCurrentRow();
  HRESULT result = QueryRowsetChange();
  HACCESSOR noColumns = DB_NULL_HACCESSOR;
  // An accessor without columns lets the row be made with no data. Its values follow through
  // SetColumnText and UpdateCurrentRow.
  if (SUCCEEDED(result)) result = CreateAccessor({}, noColumns);
  if (FAILED(result)) return result;

  HROW row = DB_NULL_HROW;
  result = change_->InsertRow(DB_NULL_HCHAPTER, noColumns, nullptr, &row);
  if (FAILED(result)) {
    ShowOleDbErrors();
  } else {
    currentRow_ = row;
    currentIsNew_ = true;
  }
  ReleaseAccessor(noColumns);
  return result;
}

HRESULT CQVRowset::DeleteCurrentRow() {
  if (currentRow_ == DB_NULL_HROW) return E_FAIL;
  HRESULT result = QueryRowsetChange();
  if (SUCCEEDED(result)) {
    result = change_->DeleteRows(DB_NULL_HCHAPTER, 1, &currentRow_, nullptr);
    if (FAILED(result)) ShowOleDbErrors();
  }
  // Runs after a failure too: a delayed change to an existing row is taken back, and the handle is
  // released either way.
  return FinishChange(result);
}

HRESULT CQVRowset::RestartPosition() {
  const HRESULT result = RequireRowset();
  return FAILED(result) ? result : rowset_->RestartPosition(DB_NULL_HCHAPTER);
}

// Reads on from the rowset's own fetch position, which RestartPosition sets back. GetRowsAt starts
// from a bookmark and does not move that position.
HRESULT CQVRowset::GetNextRows(DBROWOFFSET offset, DBROWCOUNT count, std::vector<HROW>& rows) {
  rows.clear();
  if (const HRESULT result = RequireRowset(); FAILED(result)) return result;
  return Collect(rows, [&](DBCOUNTITEM* obtained, HROW** handles) {
    return rowset_->GetNextRows(DB_NULL_HCHAPTER, offset, count, obtained, handles);
  });
}

HRESULT CQVRowset::GetRowsAt(const CQVBookmark& bookmark, DBROWOFFSET offset, DBROWCOUNT count,
                             std::vector<HROW>& rows) {
  rows.clear();
  if (const HRESULT result = QueryRowsetLocate(); FAILED(result)) return result;
  return Collect(rows, [&](DBCOUNTITEM* obtained, HROW** handles) {
    return locate_->GetRowsAt(0, DB_NULL_HCHAPTER, bookmark.Bytes().size(), bookmark.Bytes().data(),
                              offset, count, obtained, handles);
  });
}

// `rows` needs room for one handle per bookmark, as do `statuses` when given. The byte pointers
// lead into `bookmarks`, which must stay unchanged during the call.
HRESULT CQVRowset::GetRowsByBookmark(std::span<const CQVBookmark> bookmarks, HROW* rows,
                                     DBROWSTATUS* statuses) {
  if (bookmarks.empty()) return E_INVALIDARG;
  if (const HRESULT result = QueryRowsetLocate(); FAILED(result)) return result;
  std::vector<DBBKMARK> lengths;
  std::vector<const BYTE*> bytes;
  for (const CQVBookmark& bookmark : bookmarks) {
    lengths.push_back(bookmark.Bytes().size());
    bytes.push_back(bookmark.Bytes().data());
  }
  return locate_->GetRowsByBookmark(DB_NULL_HCHAPTER, bookmarks.size(), lengths.data(),
                                    bytes.data(), rows, statuses);
}

HRESULT CQVRowset::GetRowPosition(HROW& row, DBPOSITIONFLAGS& flags) {
  row = DB_NULL_HROW;
  // Without a row position `flags` keeps the caller's value, and S_FALSE is no failure to a test
  // with FAILED.
  return position_ ? position_->GetRowPosition(nullptr, &row, &flags) : S_FALSE;
}

HRESULT CQVRowset::GetData(HROW row, HACCESSOR accessor, void* buffer) {
  const HRESULT result = RequireRowset();
  return FAILED(result) ? result : rowset_->GetData(row, accessor, buffer);
}

HRESULT CQVRowset::CreateAccessor(std::span<const DBBINDING> bindings, HACCESSOR& accessor,
                                  DBBINDSTATUS* statuses) {
  // Set first, so that a caller may release the accessor after a failure.
  accessor = DB_NULL_HACCESSOR;
  if (const HRESULT result = QueryAccessor(); FAILED(result)) return result;
  return accessors_->CreateAccessor(DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), 0,
                                    &accessor, statuses);
}

HRESULT CQVRowset::ReleaseAccessor(HACCESSOR accessor) {
  // Uses the interface just if it is held. Asking for it here could attach to a rowset again in
  // the middle of Detach.
  if (accessor == DB_NULL_HACCESSOR || !accessors_) return S_FALSE;
  return accessors_->ReleaseAccessor(accessor, nullptr);
}

HRESULT CQVRowset::ReleaseRows(std::span<const HROW> rows) {
  if (!rowset_ || rows.empty()) return S_FALSE;
  return rowset_->ReleaseRows(rows.size(), rows.data(), nullptr, nullptr, nullptr);
}

HRESULT CQVRowset::ReleaseRowsAndFree(std::vector<HROW>& rows) {
  // The vector is emptied before the call, so its handles cannot be released twice through it. The
  // temporary lives until the call returns.
  return ReleaseRows(std::exchange(rows, {}));
}

}  // namespace qv
