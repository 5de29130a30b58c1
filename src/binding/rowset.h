// The consumer's side of an OLE DB rowset: its columns, and its rows as text, found by bookmark.
// Interfaces, column descriptions and the row accessor are obtained on first use. Columns are
// counted from 0 without the bookmark column.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "binding/bookmark.h"
#include "binding/listener.h"
#include "binding/row_buffer.h"

namespace qv {

struct RowsetProperties {
  int maxOpenRows = 0;
  int updatability = 0;
  bool strongIdentity = false;
  bool literalIdentity = false;
  bool bookmarks = false;
  bool canHoldRows = false;
  bool canScrollBackwards = false;
  bool canFetchBackwards = false;
  bool hasChange = false;
  bool hasUpdate = false;
  bool hasScroll = false;
};

class CQVRowset : Immovable {
 public:
  ~CQVRowset() { SetSource(nullptr); }

  // Attaching (rowset.cpp). A source is a rowset, a row position, or a host's DataSource with the
  // name of a member; S_FALSE when that has no row position yet.
  HRESULT SetSource(IUnknown* source);
  HRESULT Attach(IUnknown* source, const std::string& member = {});
  HRESULT EnsureRowset();
  void ReadProperties();
  const RowsetProperties& Properties() const { return properties_; }
  // Of `rowset`, or of its own for null: one value for each identifier of the rowset property set.
  HRESULT GetProperties(IRowset* rowset, std::span<const DBPROPID> ids, std::span<Variant> values);

  void SetListeners(IUnknown* source, ComPtr<CQVListener> first, ComPtr<CQVListener> second);
  HRESULT AdviseListeners() { return TellListeners(&CQVListener::Advise); }
  HRESULT UnadviseListeners() { return TellListeners(&CQVListener::Unadvise); }

  HRESULT QueryRowsetLocate() { return Obtain(locate_, IID_IRowsetLocate); }
  HRESULT QueryRowsetInfo() { return Obtain(info_, IID_IRowsetInfo); }
  HRESULT QueryRowsetChange() { return Obtain(change_, IID_IRowsetChange); }
  HRESULT QueryRowsetUpdate() { return Obtain(update_, IID_IRowsetUpdate); }
  HRESULT QueryAccessor() { return Obtain(accessors_, IID_IAccessor); }
  HRESULT QueryColumnsInfo();

  // Columns (rowset.cpp). Only EnsureColumnInfo loads them.
  HRESULT EnsureColumnInfo();
  // Also gives up the row accessor and the row buffer, which were made for them.
  void FreeColumnInfo();
  int GetColumnCount() const;
  // Null when there is no such column.
  const CQVColumnInfo* GetColumn(int column) const;
  HRESULT GetColumnName(int column, std::string& name) const;
  HRESULT GetColumnSize(int column, DBLENGTH& size) const;
  HRESULT MapColumnIDs(std::span<const DBID> ids, DBORDINAL* ordinals);

  // Rows (rowset_rows.cpp).
  HRESULT EnsureAccessor();
  // Leaves `text` alone when no row has the bookmark. A value without a text reads as empty.
  HRESULT GetColumnText(const CQVBookmark& bookmark, int column, std::string& text);
  HRESULT GetRowBookmark(HROW row, CQVBookmark& bookmark);
  HRESULT IsEOF(bool& atEnd) { return IsAtEdge(DBPOSITION_EOF, CQVBookmark::Last(), atEnd); }
  HRESULT IsBOF(bool& atStart) { return IsAtEdge(DBPOSITION_BOF, CQVBookmark::First(), atStart); }

  // The current row is the one that is changed. Updating or deleting it releases it, and a change
  // that fails is shown and taken back.
  HRESULT MoveToBookmark(const CQVBookmark& bookmark);
  HRESULT RefreshCurrentRow();
  void ClearCurrentRow();
  HRESULT SetColumnText(int column, const std::string& text);
  HRESULT UpdateCurrentRow();
  HRESULT InsertRow();
  HRESULT DeleteCurrentRow();
  // Releases the current row without storing it. One that was only inserted is removed again.
  void DropCurrentRow();

  // The provider's own calls (rowset_rows.cpp). Rows that they return are the caller's to release.
  HRESULT RestartPosition();
  HRESULT GetNextRows(DBROWOFFSET offset, DBROWCOUNT count, std::vector<HROW>& rows);
  HRESULT GetRowsAt(const CQVBookmark& bookmark, DBROWOFFSET offset, DBROWCOUNT count,
                    std::vector<HROW>& rows);
  HRESULT GetRowsByBookmark(std::span<const CQVBookmark> bookmarks, HROW* rows,
                            DBROWSTATUS* statuses);
  HRESULT GetRowPosition(HROW& row, DBPOSITIONFLAGS& flags);
  HRESULT GetData(HROW row, HACCESSOR accessor, void* buffer);
  HRESULT CreateAccessor(std::span<const DBBINDING> bindings, HACCESSOR& accessor,
                         DBBINDSTATUS* statuses = nullptr);
  HRESULT ReleaseAccessor(HACCESSOR accessor);
  HRESULT ReleaseRows(std::span<const HROW> rows);
  HRESULT ReleaseRowsAndFree(std::vector<HROW>& rows);

 private:
  template <typename Interface>
  HRESULT Obtain(ComPtr<Interface>& held, REFIID iid) {
    if (held) return S_OK;
    if (const HRESULT result = RequireRowset(); FAILED(result)) return result;
    return rowset_->QueryInterface(iid, held.PutVoid());
  }
  // EnsureRowset, but a failure whenever there is none afterwards.
  HRESULT RequireRowset();
  HRESULT GetMember(REFIID iid, void** member);
  HRESULT TakePosition();
  void Detach();
  HRESULT TellListeners(HRESULT (CQVListener::*action)(IUnknown&));
  HRESULT LoadColumnInfo();
  HRESULT LoadColumnsRowset();
  // Among all columns, the bookmark's included.
  std::optional<std::size_t> IndexOf(int column) const;

  HRESULT ReadOneColumn(HROW row, const DBBINDING& binding, void* buffer);
  HRESULT IsAtEdge(DBPOSITIONFLAGS edge, const CQVBookmark& edgeBookmark, bool& flag);
  HRESULT WriteChangedColumns();
  HRESULT FinishChange(HRESULT result);

  ComPtr<::DataSource> dataSource_;
  std::string member_;
  ComPtr<IRowset> rowset_;
  ComPtr<IRowPosition> position_;
  ComPtr<IRowsetLocate> locate_;
  ComPtr<IRowsetInfo> info_;
  ComPtr<IRowsetChange> change_;
  ComPtr<IRowsetUpdate> update_;
  ComPtr<IAccessor> accessors_;
  ComPtr<IColumnsInfo> columnsInfo_;
  ComPtr<IUnknown> notificationSource_;
  std::array<ComPtr<CQVListener>, 2> listeners_;
  RowsetProperties properties_;

  std::vector<CQVColumnInfo> columns_;
  std::optional<RowLayout> layout_;
  HACCESSOR rowAccessor_ = DB_NULL_HACCESSOR;

  HROW currentRow_ = DB_NULL_HROW;
  bool currentIsNew_ = false;
  std::optional<RowBuffer> buffer_;
  std::set<std::size_t> changed_;
};

}  // namespace qv
