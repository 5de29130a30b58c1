#include "binding/rowset_source.h"

#include <algorithm>
#include <utility>

#include "binding/rowset.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"

namespace qv {
namespace {

class RowsetSource final : public RecordSource {
 public:
  explicit RowsetSource(std::shared_ptr<CQVRowset> rowset) : rowset_(std::move(rowset)) {}

  int FieldCount() override {
    ThrowIfFailed(rowset_->EnsureColumnInfo());
    return rowset_->GetColumnCount();
  }
  std::string FieldName(int field) override {
    std::string name;
    ThrowIfFailed(rowset_->GetColumnName(field, name));
    return name;
  }
  std::int64_t FieldSize(int field) override {
    DBLENGTH size = 0;
    ThrowIfFailed(rowset_->GetColumnSize(field, size));
    return std::min<DBLENGTH>(size, INT32_MAX);  // All bits set means no limit.
  }

  bool UsesBookmarks() override { return true; }
  bool ReadFirst(int count, const RecordVisitor& visit) override {
    ThrowIfFailed(rowset_->RestartPosition());
    return ReadAfter({}, count, visit);
  }
  // The rowset knows by itself where it left off.
  bool ReadAfter(const RecordAddress& /*last*/, int count, const RecordVisitor& visit) override {
    if (count <= 0) return false;
    std::vector<HROW> rows;
    const HRESULT fetched = rowset_->GetNextRows(0, count, rows);
    ThrowIfFailed(fetched);
    // The rowset will not hand these rows out again, so each is counted whatever happens.
    HRESULT failure = S_OK;
    const ScopeExit release([&] { rowset_->ReleaseRowsAndFree(rows); });
    for (const HROW row : rows) {
      CQVBookmark bookmark;
      const HRESULT result = rowset_->GetRowBookmark(row, bookmark);
      if (FAILED(result) && rowset_->Properties().bookmarks) failure = result;
      Variant value;
      bookmark.ToVariant(value);
      visit(std::move(value));
    }
    ThrowIfFailed(failure);
    return fetched == DB_S_ENDOFROWSET;
  }

  // The row is fetched by whatever reads or changes it.
  bool GoTo(const RecordAddress& record) override {
    return SUCCEEDED(bookmark_.FromVariant(record.bookmark));
  }
  std::string ReadField(int field) override {
    std::string text;
    ThrowIfFailed(rowset_->GetColumnText(bookmark_, field, text));
    return text;
  }

  void Edit() override {
    ThrowIfFailed(rowset_->MoveToBookmark(bookmark_));
    ThrowIfFailed(rowset_->RefreshCurrentRow());
  }
  void AddNew() override { ThrowIfFailed(rowset_->InsertRow()); }
  void WriteField(int /*position*/, int field, const std::string& text) override {
    ThrowIfFailed(rowset_->SetColumnText(field, text));
  }
  // A long column takes no text, which must not keep every record from being added.
  void WriteNewField(int position, int field, const std::string& text) override {
    const CQVColumnInfo* column = rowset_->GetColumn(field);
    if (!text.empty() || !column || !column->IsLong()) WriteField(position, field, text);
  }
  void Update() override { ThrowIfFailed(rowset_->UpdateCurrentRow()); }
  std::optional<Variant> BookmarkOfAdded() override {
    std::optional<Variant> added;
    GuardCom([&] { ReadAfter({}, 1, [&](Variant bookmark) { added = std::move(bookmark); }); });
    if (!added || !added->IsEmpty()) return added;

    // The row came without its bookmark, and will not come again.
    std::vector<HROW> last;
    CQVBookmark bookmark;
    rowset_->GetRowsAt(CQVBookmark::Last(), 0, 1, last);
    if (!last.empty()) rowset_->GetRowBookmark(last.front(), bookmark);
    rowset_->ReleaseRowsAndFree(last);
    bookmark.ToVariant(*added);
    return added;
  }
  void Delete() override {
    Edit();
    ThrowIfFailed(rowset_->DeleteCurrentRow());
  }
  void FinishDeleting() override { rowset_->ClearCurrentRow(); }
  void DropChanges() override { rowset_->DropCurrentRow(); }

 private:
  std::shared_ptr<CQVRowset> rowset_;
  CQVBookmark bookmark_;
};

}  // namespace

std::unique_ptr<RecordSource> OpenRowset(std::shared_ptr<CQVRowset> rowset) {
  return std::make_unique<RowsetSource>(std::move(rowset));
}

}  // namespace qv
