// Stand-ins for the record sources that a host hands in, none of which is complete on the test
// machine. Each serves a RecordTable and refuses what a real one would: reading off the records,
// moving past the end, a stale bookmark or handle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/ole_db.h"
#include "framework/com/com_ptr.h"
#include "support/record_table.h"

namespace qv {

// Leaving a record without Update discards its changes.
ComPtr<IDispatch> MakeDataLink(SharedTable table, REFIID interfaceId);

// In batch mode: a change stays, wherever the record set moves, until it is sent or cancelled.
ComPtr<IDispatch> MakeAdoRecordset(SharedTable table);
// A connection whose error list is the table's.
ComPtr<IDispatch> MakeAdoConnection(SharedTable table);

struct RowsetOptions {
  bool canChange = true;
  bool delaysChanges = true;  // It has IRowsetUpdate.
  bool longBookmarks = false;
  DBPOSITIONFLAGS position = DBPOSITION_OK;  // On the first row.
};

// A rowset with its row position. It fails the test when it ends with rows or accessors
// unreleased. The default value of each field is "<name>?".
class RowsetStandIn {
 public:
  explicit RowsetStandIn(SharedTable table, const RowsetOptions& options = {});

  IUnknown* Object() const { return object_.Get(); }
  ComPtr<IUnknown> RowPosition() const;  // Unlike Object(), it answers to no IRowset.
  int OpenRows() const;
  bool HasSinks() const;

  // Each goes through the phases up to DIDEVENT, or ends in FAILEDTODO.
  void NotifyRows(DBREASON reason, int rowCount = 1, bool succeeds = true) const;
  void NotifyField(DBREASON reason) const;
  void NotifyRowset(DBREASON reason) const;
  void NotifyPosition(DBREASON reason) const;

 private:
  ComPtr<IUnknown> object_;
};

// A DataSource with one member, which is the record set (it may be null) and the rowset.
ComPtr<IUnknown> MakeDataSource(SharedTable table, std::string member, ComPtr<IDispatch> recordset,
                                const RowsetStandIn& rowset);

// One member of a DataSource, with either or both of its forms.
struct StandInMember {
  std::string name;
  ComPtr<IDispatch> recordset;
  std::optional<RowsetStandIn> rowset;
};
// Any other name is refused.
ComPtr<IUnknown> MakeDataSource(SharedTable table, std::vector<StandInMember> members);

}  // namespace qv
