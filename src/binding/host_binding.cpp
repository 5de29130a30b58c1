/*
 * Picks the record source that a request holds, opens it for a single call and passes the work on.
 * Sheet calls go through Open, which wraps a cursor or a rowset in a temporary BoundSheet, while
 * valid-string lists use OpenCursor and Refill directly. No cursor is kept as a member, so a
 * source that the host has exchanged is picked up by the next call.
 */
#include "binding/host_binding.h"

#include <utility>

#include "binding/ado.h"
#include "binding/bound_sheet.h"
#include "binding/data_link.h"
#include "binding/rowset_source.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "model/valid_strings.h"

namespace qv {
namespace {

// From wherever the cursor stands, unless an earlier reader has left it at the end.
void Refill(CQVValidStrings& list, RecordCursor& cursor) {
  // Cleared ahead of the checks, so that a source without records or fields leaves no stale
  // entries.
  list.ClearContents();
  if (cursor.IsEmpty()) return;
  const int fieldCount = cursor.FieldCount();
  if (fieldCount <= 0) return;
  if (cursor.IsEOF() || cursor.IsBOF()) cursor.MoveFirst();
  for (; !cursor.IsEOF(); cursor.MoveNext()) {
    // Read into a local because the order in which arguments are evaluated is not fixed. With
    // three fields an entry takes fields 0 and 2, with one field it takes field 0 twice.
    std::string text = cursor.ReadField(0);
    list.AddValidString(std::move(text), cursor.ReadField(fieldCount - 1));
  }
}

}  // namespace

std::unique_ptr<RecordCursor> HostBinding::OpenCursor(const CQVDatabaseRequest& request) const {
  if (request.dataLink) return OpenDataLink(*request.dataLink, dataLinkId_);
  return request.adoRecordset ? OpenAdoRecordset(*request.adoRecordset) : nullptr;
}

// The result holds the source, which the host may take from the request at any time.
BoundSheet HostBinding::Open(CSheet& sheet) const {
  const CQVDatabaseRequest& request = sheet.GetDatabaseRequest();
  if (auto cursor = OpenCursor(request)) return {sheet, std::move(cursor)};
  return {sheet, OpenRowset(request.rowset)};
}

void HostBinding::SetUpColumns(CSheet& sheet) { Open(sheet).SetUp(); }

std::string HostBinding::ReadCell(CSheet& sheet, CellPos cell) {
  const int field = sheet.GetColumnField(cell.column);
  // A column without a field is answered from the sheet's own text, and no source is opened.
  return field < 0 ? sheet.GetStoredText(cell.row, cell.column) : Open(sheet).Read(cell, field);
}

void HostBinding::WriteCell(CSheet& sheet, CellPos cell, const std::string& text) {
  Open(sheet).Write(cell, text);
}

std::vector<RowRun> HostBinding::DeleteRecords(CSheet& sheet, RowRun rows) {
  return Open(sheet).DeleteRecords(rows);
}

bool HostBinding::FillCache(CSheet& sheet) { return Open(sheet).FillCache(); }

bool HostBinding::RefillValidStrings(CQVValidStrings& list) {
  const std::unique_ptr<RecordCursor> cursor = OpenCursor(list.Request());
  // A request with neither a DataLink nor an ADO record set leaves the list untouched and counts
  // as success.
  if (!cursor) return true;
  try {
    Refill(list, *cursor);
    return true;
  } catch (const ComError&) {
    cursor->ShowErrors(list.Owner() ? list.Owner()->GridWindow() : nullptr);
    if (list.Owner()) list.Owner()->SetLastDataError({{}, 0, "Error reading result set", true});
    return false;
  }
}

std::string HostBinding::GetDataLinkFieldText(CSheet& sheet, int column) const {
  const ComPtr<IDispatch>& link = sheet.GetDatabaseRequest().dataLink;
  const int field = sheet.GetColumnField(column);
  std::string text;
  if (link && field >= 0) GuardCom([&] { text = DataLinkFieldText(*link, dataLinkId_, field); });
  return text;
}

}  // namespace qv
