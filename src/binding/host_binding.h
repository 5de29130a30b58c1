// Serves the sheets and valid-string lists whose request holds a DataLink object, an ADO record set
// or an OLE DB rowset, taking the first of these that it finds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/platform.h"
#include "model/record_binding.h"

namespace qv {

class BoundSheet;
class RecordCursor;
struct CQVDatabaseRequest;

class HostBinding final : public RecordBinding {
 public:
  // `dataLinkId` identifies IQVDataLink in this build.
  explicit HostBinding(REFIID dataLinkId) : dataLinkId_(dataLinkId) {}

  void SetUpColumns(CSheet& sheet) override;
  std::string ReadCell(CSheet& sheet, CellPos cell) override;
  void WriteCell(CSheet& sheet, CellPos cell, const std::string& text) override;
  std::vector<RowRun> DeleteRecords(CSheet& sheet, RowRun rows) override;
  bool FillCache(CSheet& sheet) override;
  bool RefillValidStrings(CQVValidStrings& list) override;

  // What the sheet's DataLink object has to say of the column's field; empty without either.
  std::string GetDataLinkFieldText(CSheet& sheet, int column) const;

 private:
  std::unique_ptr<RecordCursor> OpenCursor(const CQVDatabaseRequest& request) const;
  BoundSheet Open(CSheet& sheet) const;

  IID dataLinkId_;
};

}  // namespace qv
