// How a sheet reaches records without knowing any database interface.
#pragma once

#include <string>
#include <vector>

#include "model/indexes.h"

namespace qv {

class CQVValidStrings;
class CSheet;

struct RowRun {
  int first = 0;
  int count = 0;
};

// The record set that a database data source has opened for a sheet. Only that source looks inside.
class SheetRecordset {
 public:
  virtual ~SheetRecordset() = default;
};

// Serves every sheet and valid-string list whose request holds a live object from the host. Rows
// are displayed rows. What stays in memory is reached through CSheet's GetStoredText and
// SetStoredText, and errors go to the sheet's owner.
class RecordBinding {
 public:
  virtual ~RecordBinding() = default;

  // Lays the columns out from the fields, and reads the first records.
  virtual void SetUpColumns(CSheet& sheet) = 0;
  // Called for every cell of the sheet, headers and unbound columns included.
  virtual std::string ReadCell(CSheet& sheet, CellPos cell) = 0;
  // Called for bound data cells, and with column -1 for the steps that commit the add row.
  virtual void WriteCell(CSheet& sheet, CellPos cell, const std::string& text) = 0;
  // Returns the rows that have no record any more, from the top down. Only those leave the sheet.
  virtual std::vector<RowRun> DeleteRecords(CSheet& sheet, RowRun rows) = 0;
  // Counts all records. True when that has taken care of scrolling to the end.
  virtual bool FillCache(CSheet& sheet) = 0;
  // False ends the refresh of all lists.
  virtual bool RefillValidStrings(CQVValidStrings& list) = 0;
};

}  // namespace qv
