// What the data sources that open databases have in common: binding a sheet to a record set,
// fetching its rows on demand, and writing, adding and deleting records. A record row shows the
// record at its own position. A sheet without a record set is left to CCellDataMap.
//
// A message box lets the host run, and even delete the source. Nothing but the sheet, which is
// held, may be used after one until the sheet's owner has been seen to be the same.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/database_recordset.h"
#include "model/cell_data_map.h"

namespace qv {

class DatabaseDataSource : public CCellDataMap {
 public:
  void OnSheetActivated(int sheet) override;
  // Binds anew when the request has been modified.
  void RefreshSheet(int sheet) override;
  void RefreshValidStrings() override;

  std::string GetCellText(int row, int column, int sheet) override;
  void SetCellText(int row, int column, const std::string& text, int sheet) override;
  bool DeleteRows(int row, int count, int sheet) override;
  // The records are read again only at the end, so that the positions of the rest stay put.
  void BeginRowDeletions(int sheet) override;
  void EndRowDeletions(int sheet) override;
  // Refused on a bound sheet, whose rows show the records at their own positions.
  bool InsertRows(int row, int count, int sheet) override;
  // Refused on a bound sheet too: new records come through the add row.
  bool CanAppendRows(int sheet) const override { return !Bound(sheet); }
  bool FillCache(int sheet) override;

  // Every value is read as text, and can be written only as text.
  int GetCellInt(int row, int column, int sheet) override;
  double GetCellDouble(int row, int column, int sheet) override;
  CQVDateTime GetCellDateTime(int row, int column, int sheet) override;
  void SetCellInt(int /*row*/, int /*column*/, int /*value*/, int /*sheet*/) override {}
  void SetCellDouble(int /*row*/, int /*column*/, double /*value*/, int /*sheet*/) override {}

 protected:
  // A sheet with its record set, both kept alive.
  struct BoundSheet {
    std::shared_ptr<CSheet> sheet;
    std::shared_ptr<DatabaseRecordset> records;

    explicit operator bool() const { return records != nullptr; }
  };

  // More records are fetched when one that near to the last loaded record is read.
  explicit DatabaseDataSource(int readAheadMargin) : readAheadMargin_(readAheadMargin) {}

  // A closed record set on the request's database; null when the request names no kind of record
  // source that this engine has, or when the user has cancelled.
  virtual std::shared_ptr<DatabaseRecordset> CreateSheetRecordset(
      const CQVDatabaseRequest& request) = 0;
  // Settles whatever the request leaves open, just before the record set is opened.
  virtual void PrepareSheet(const BoundSheet& /*bound*/) {}
  // Fills the emptied list from its request.
  virtual void FillValidStrings(CQVValidStrings& list) = 0;

  // Raises the high-water mark by up to one increment.
  virtual void LoadMoreRecords(const BoundSheet& bound);
  virtual std::string ReadRecordCell(const BoundSheet& bound, CellPos cell, int field);
  virtual void OnRecordUpdated(const BoundSheet& /*bound*/, int /*row*/) {}
  // The mark has been lowered already; `loaded` is what it was.
  virtual void OnRecordsDeleted(const BoundSheet& bound, int loaded) = 0;
  // FillCache for an open record set in user mode.
  virtual bool ScrollToLastRecord(const BoundSheet& bound) = 0;

  BoundSheet Bound(int sheet) const;
  static bool NamesRecordSource(const CQVDatabaseRequest& request);
  // Counts up to `most` records after the high-water mark into it.
  static void CountRecords(const BoundSheet& bound, int most);
  // Makes `count` the final number of records, and shows the last of them.
  static void ShowLastRecords(CSheet& sheet, int count);
  // Loads more records if reading the row calls for them.
  void ReadAhead(const BoundSheet& bound, int row, int margin);
  static void ReportReadFailure(const BoundSheet& bound, CellPos cell, const DatabaseError& error);

 private:
  class AddedRecord;

  void Bind(const std::shared_ptr<CSheet>& sheet);
  // Those whose requests name records and that have not been shown yet.
  void BindLoadedSheets();
  void Load(const BoundSheet& bound);
  // Deletions whose records have not been read again yet.
  struct HeldDeletions {
    std::weak_ptr<CSheet> sheet;
    int loaded = 0;  // The high-water mark before the first.
    bool pending = false;
    CellPos first;
  };

  void UpdateRecord(const BoundSheet& bound, CellPos cell, const std::string& text);
  void FinishDeletions(const BoundSheet& bound, int loaded, CellPos cell);
  static void Requery(const BoundSheet& bound);

  int readAheadMargin_;
  bool loadedSheetsBound_ = false;
  // Deletions may nest, when a host's handler deletes a selection inside another; the sheets are
  // read again when the outermost ends.
  std::vector<HeldDeletions> held_;
  int deletionDepth_ = 0;
};

}  // namespace qv
