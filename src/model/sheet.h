// One sheet of a data source: its sparse cells, the settings of its rows and columns, its row order
// and where it gets its rows. Rows are displayed rows, mapped to stored rows once on the way in.
// A negative row reads as empty and takes nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/com/variant.h"
#include "model/cell_store.h"
#include "model/data_source.h"
#include "model/database_request.h"
#include "model/gco_mappings.h"
#include "model/line_settings.h"
#include "model/row_order.h"

namespace qv {

// How far a sheet has been filled by its host or from its record source.
struct FillState {
  static constexpr int kDefaultIncrement = 60;
  // More rows are fetched when one this near to the last loaded row is read.
  static constexpr int kReadAhead = 3;

  struct Block {
    int firstRow = 0;
    int rowCount = 0;
  };

  int rowCacheIncrement = kDefaultIncrement;
  int highWaterMark = 0;
  bool noMoreData = false;
  // The request names records that could not be read: the sheet keeps no text in their place.
  bool bindingFailed = false;
  // The source has created the add row's record, and neither stored nor dropped it yet.
  bool newRecordOpen = false;
  // A call to the record source is under way, during which the host may run and the grid paint.
  bool sourceBusy = false;
  bool cellsLeftBlank = false;  // By reads that came meanwhile.
  // Records are copied into the cells in blocks, of which only the newest are kept.
  bool blockFetch = false;
  int keptBlocks = 0;
  std::deque<Block> fetchedBlocks;  // Oldest first.
};

// The lines from here on are docked. They count towards no extent and never move.
constexpr int FirstReservedLine(int dockedCount) {
  return kDockedIndex - std::clamp(dockedCount, 0, kDockedIndex);
}

// Reserved rows and columns included.
inline constexpr CellRange kEveryCell{{0, INT_MIN}, {INT_MAX, INT_MAX}};

// A line of a sheet as it is stored, kept up to date by the sheet for as long as someone holds it.
struct LineAnchor {
  Axis axis = Axis::Row;
  std::optional<int> stored;  // None once the line is gone.
};

class CSheet : public ArchiveObject {
 public:
  static const RuntimeClass kClass;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Null once the sheet has been removed from its source.
  CQVDataSource* Owner() const { return owner_; }
  void SetOwner(CQVDataSource* owner) { owner_ = owner; }
  // The host is asked for rows only of a sheet that has been shown or loaded.
  void EnableFillOnDemand() { fillsOnDemand_ = true; }

  CQVGridSettings* GetSettings() const { return settings_.get(); }
  void SetSettings(std::unique_ptr<CQVGridSettings> settings) { settings_ = std::move(settings); }
  CQVGCOMappings* GetGCOMappings() const { return mappings_.get(); }
  void SetGCOMappings(std::unique_ptr<CQVGCOMappings> mappings) { mappings_ = std::move(mappings); }
  int FixedCount(Axis axis) const { return settings_ ? settings_->fixed[axis] : 0; }

  // Cells and their settings (sheet.cpp).
  std::string GetCellText(int row, int column);
  void SetCellText(int row, int column, const std::string& text);
  // The same without the record source and without asking for more rows.
  std::string GetStoredText(int row, int column) const;
  void SetStoredText(int row, int column, const std::string& text);
  // Turns the cell into an integer cell.
  int GetCellInt(int row, int column);
  void SetCellInt(int row, int column, int value);
  double GetCellDouble(int row, int column) const;
  void SetCellDouble(int row, int column, double value);
  CQVDateTime GetCellDateTime(int row, int column);
  void SetCellDateTime(int row, int column, const CQVDateTime& value);
  Variant GetCellValue(int row, int column) const;
  void SetCellValue(int row, int column, const Variant& value);
  std::string GetCellDataString(int row, int column) const;
  void SetCellDataString(int row, int column, const std::string& text);
  std::shared_ptr<ArchiveObject> GetCellObject(int row, int column) const;
  void SetCellObject(int row, int column, std::shared_ptr<ArchiveObject> object);
  const CCellDataObject* GetCellData(int row, int column) const;
  void SetCellData(int row, int column, std::unique_ptr<CCellDataObject> cell);

  CQVCellSettings* GetCellSettings(int row, int column) const;
  void SetCellSettings(int row, int column, std::unique_ptr<CQVCellSettings> settings);
  CQVRowSettings* GetRowSettings(int row) const;
  void SetRowSettings(int row, std::unique_ptr<CQVRowSettings> settings);
  CQVColumnSettings* GetColumnSettings(int column) const;
  void SetColumnSettings(int column, std::unique_ptr<CQVColumnSettings> settings);

  void ForEachCell(const CellRange& range, const CellVisitor& visit) const;
  void ForEachCellSettings(const CellRange& range, const CellSettingsVisitor& visit) const;
  void ForEachLineSettings(Axis axis, int first, int last, const LineSettingsVisitor& visit) const;

  int GetMaxRow() const { return extent_.rows; }
  int GetMaxColumn() const { return extent_.columns; }
  // For undoing a change that stored settings beyond the extents.
  PerAxis<int> Extents() const { return extent_; }
  void RestoreExtents(PerAxis<int> extents) { extent_ = extents; }
  // The last displayed line that has a cell or settings, docked lines apart; -1 when none has.
  int LastUsed(Axis axis) const;

  void ClearContents();
  void Clear();

  // Merged groups (sheet_groups.cpp).
  std::vector<CellRange> GetGroups(const CellRange& range) const;
  // Shrinks each group that has lost members to those that are left.
  void FixCellGroups();

  // Structure (sheet_structure.cpp). False means that nothing changed.
  bool InsertLines(Axis axis, int before, int count);
  // Lowers the row count. A bound sheet's records go too: false also when only some of them did.
  bool DeleteRows(int row, int count);
  bool DeleteColumns(int column, int count);
  bool MoveLines(Axis axis, int first, int last, int before);
  // False for the rows of records, which have the order that their source gives them.
  bool TakesLineMoves(Axis axis) const;
  bool CopyLines(Axis axis, int first, int last, int before);
  // A line that follows every later change of structure, and is lost with its line.
  std::shared_ptr<const LineAnchor> Anchor(Axis axis, int line);
  // Where the anchored line is displayed now.
  std::optional<int> AnchoredLine(const LineAnchor& anchor) const;

  // Sorting and searching (sheet_sort.cpp, sheet_search.cpp).
  const RowOrder& Order() const { return order_; }
  int GetPhysicalRow(int row) const;
  void Sort(const SortOptions& options, SheetView* view);
  void Unsort() { ChangeOrder({}); }
  bool Seek(SeekOptions& seek, bool next, SheetView* view);
  int Replace(SeekOptions& seek, const ReplaceOptions& replace, bool next, SheetView* view);

  // Filling and binding (sheet_binding.cpp).
  FillState& Fill() { return fill_; }
  const FillState& Fill() const { return fill_; }
  CQVDatabaseRequest& GetDatabaseRequest() { return request_; }
  void SetDatabaseRequest(const CQVDatabaseRequest& request) { request_.Copy(request); }
  const std::shared_ptr<SheetRecordset>& GetRecordset() const { return recordset_; }
  void SetRecordset(std::shared_ptr<SheetRecordset> recordset) {
    recordset_ = std::move(recordset);
  }
  // What serves the request's live object; null when there is none.
  std::shared_ptr<RecordBinding> Binding() const;
  // Sets a bound sheet's columns up, and brings the extents and the groups up to date.
  void Refresh();
  void BindColumn(int column, int field);
  void BindColumns(int fieldCount, int firstColumn);
  int GetColumnField(int column) const;
  bool HasBoundColumns() const;
  void UnbindAllColumns();
  // The bookmarks of the loaded records, by stored row. They move with their rows, and are neither
  // copied nor archived.
  const SparseLine<Variant>& Bookmarks() const { return bookmarks_; }
  void SetBookmark(int storedRow, Variant bookmark);
  void RemoveBookmark(int storedRow) { bookmarks_.Erase(storedRow); }
  void ClearBookmarks() { bookmarks_.Clear(); }
  // The stored row that follows the loaded ones.
  int LoadedRowsEnd() const;
  // Searches firstRow to endRow - 1. -1 stands for the first data row and for the loaded rows' end.
  int FindBookmarkRow(const Variant& bookmark, int firstRow, int endRow) const;
  int AppendBookmarkRow(const Variant& bookmark);
  void ClearFetchedBlocks();
  // Empties the bound columns only.
  void ClearBlock(const FillState::Block& block);
  // These tell the grid's window, when there is one, about this sheet.
  enum class Delivery { Send, Post };
  void NotifyRowCount(Delivery delivery) const;
  void NotifySettingsChanged(Delivery delivery) const;
  void RequestColumnWidth(int column, int characters) const;
  // Makes the row count that of the loaded rows, the headers and the add row.
  void CountLoadedRows();

  // The archive (sheet_archive.cpp). It holds the stored order, and nothing of the fill state.
  void CopyFrom(const CSheet& other);
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override;
  void Deserialize(ArchiveReader& archive) override;

 private:
  class Search;
  struct LineCopies;
  struct RowMove {
    int from = 0;
    int to = 0;
  };
  using GroupMoves = std::map<CQVCellSettings*, RowMove>;  // For each member.

  CellPos Stored(int row, int column) const { return {order_.Stored(row), column}; }
  int Limit(Axis axis) const { return FirstReservedLine(settings_ ? settings_->docked[axis] : 0); }
  CCellDataObject* FindCell(int row, int column) const;
  CCellDataObject& EnsureCell(int row, int column);
  void ChangeCellClass(int row, int column, std::unique_ptr<CCellDataObject> cell);
  void SetTypedCell(int row, int column, std::unique_ptr<CCellDataObject> cell);
  void RaiseExtent(Axis axis, int line, int beyond = 0);
  int LastStored(Axis axis) const;
  void RecomputeExtents();

  void MoveGroups(Axis axis, const LineMap& displayed);
  GroupMoves GroupsMovingWhole(const RowOrder& other) const;
  void ChangeOrder(RowOrder order);

  bool HasRoom(Axis axis, int before, int count) const;
  void OpenGap(Axis axis, int before, int count);
  void RenumberStored(Axis axis, const LineMap& stored);
  void RemoveRows(int row, int count);
  void FinishRestructuring();
  LineCopies TakeCopies(Axis axis, int first, int last, int before) const;
  void PutCopies(Axis axis, LineCopies copies);

  bool WritesThrough(int row, int column) const;
  bool FillOnDemand(int row);
  void Notify(Delivery delivery, UINT message, WPARAM wParam, LPARAM lParam) const;

  void ReadCells(ArchiveReader& archive);

  std::string name_;
  CQVDataSource* owner_ = nullptr;
  std::unique_ptr<CQVGridSettings> settings_;
  std::unique_ptr<CQVGCOMappings> mappings_;

  CellStore cells_;
  SparseLine<std::unique_ptr<CQVRowSettings>> rowSettings_;  // By stored row.
  SparseLine<std::unique_ptr<CQVColumnSettings>> columnSettings_;
  RowOrder order_;
  PerAxis<int> extent_;

  CQVDatabaseRequest request_;
  std::shared_ptr<SheetRecordset> recordset_;
  FillState fill_;
  SparseLine<Variant> bookmarks_;
  bool fillsOnDemand_ = false;
  bool awaitingRows_ = false;
  std::vector<std::weak_ptr<LineAnchor>> anchors_;
};

// Moves the cell's merged group as far as the cell itself has moved.
void FollowCell(CQVCellSettings& settings, Axis axis, int from, int to);

// The sizes and hidden flags that a record keeps for each line of the axis.
std::vector<CQVMapIntToInt*> LineStateMaps(CQVGridSettings& settings, Axis axis);

}  // namespace qv
