// The record source's side of the add row (model/add_row_state.h). What is typed there is only
// buffered; the grid's three commit steps then create, fill and store one record.
#pragma once

#include <optional>
#include <string>

#include "binding/bound_columns.h"
#include "model/indexes.h"

namespace qv {

class CSheet;

// How one kind of source appends a record. A step that fails records its own error and returns
// false; no further step follows it.
class NewRecord {
 public:
  virtual bool Create() = 0;
  // Called for every bound column, with an empty text where nothing was typed.
  virtual bool Write(BoundColumn target, const std::string& text) = 0;
  virtual bool Store() = 0;
  // Gives up a created record after Write or Store has failed.
  virtual void Cancel() = 0;

 protected:
  ~NewRecord() = default;
};

// Takes a write that belongs to the adding of a record. False leaves it to the caller, as an
// ordinary write to an existing record.
bool WriteAddRow(CSheet& sheet, CellPos cell, const std::string& text, NewRecord& record);

// What a bound cell of the record being added shows; nothing for any other cell.
std::optional<std::string> ReadAddRow(const CSheet& sheet, CellPos cell);

// Whether a record is being added to this sheet. Its row lies where fetched rows would go.
bool IsAddingRow(const CSheet& sheet);
// Whether the row is that of a record which has been typed but not created.
bool IsPendingRow(const CSheet& sheet, int row);

// True from a successful Create until Store or Cancel, as long as the grid is committing. The host
// can run between the steps, and nothing may move the source off the new record meanwhile.
bool IsCommittingAddRow(const CSheet& sheet);

}  // namespace qv
