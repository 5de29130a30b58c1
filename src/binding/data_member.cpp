/*
 * Binds the grid's current sheet to a named member of a DataSource object. The member's name is
 * kept in the sheet's request, while the source is kept here for the whole grid. Setting either
 * one runs RebindDataMember, which lets go of the old record set and its sinks, asks the source
 * for the new ones and has the grid bind its columns and redraw. In design mode, a member without
 * a record set is asked for column information instead.
 */
#include "binding/data_member.h"

#include <algorithm>
#include <vector>

#include "binding/ado.h"
#include "binding/bound_columns.h"
#include "binding/column_info.h"
#include "binding/rowset_sinks.h"
#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "grid/grid.h"
#include "model/sheet.h"

namespace qv {
namespace {

ComPtr<::DataSource> AsDataSource(const ComPtr<IUnknown>& source) {
  // The cast holds only because source_ is filled with the result of a query for this very
  // interface.
  return static_cast<::DataSource*>(source.Get());
}

std::shared_ptr<CSheet> CurrentSheetOf(const CQVGrid& grid) {
  return grid.DataSource() ? grid.DataSource()->GetSheet(grid.CurrentSheet()) : nullptr;
}

// Without anything to read from, none of the rows that the old source gave is shown any longer.
void ForgetRows(CQVGrid& grid, CSheet& sheet) {
  sheet.Fill().highWaterMark = 0;
  sheet.Fill().noMoreData = true;
  const CQVGridSettings* settings = sheet.GetSettings();
  if (!settings) return;
  // With one fixed row and an add row, two rows remain.
  const int rows = settings->fixed.rows + (settings->showAddRow ? 1 : 0);
  grid.SetLineCount(Axis::Row, rows, false, kCurrentSheet);
}

}  // namespace

ComPtr<IUnknown> DataMemberBinding::Member(const std::string& name, REFIID iid,
                                           HRESULT* failure) const {
  const auto source = AsDataSource(source_);
  IUnknown* member = nullptr;
  if (!source) return nullptr;
  const HRESULT result = source->getDataMember(ToBstr(name).Get(), iid, &member);
  // Without a source this is not reached and failure keeps the caller's value, so callers set it
  // to S_OK first.
  if (failure) *failure = result;
  if (FAILED(result)) return nullptr;
  // The source has already counted this reference for the caller, so it is adopted, not added to.
  return ComPtr<IUnknown>::Adopt(member);
}

// A member that is offered in another form only is no failure.
void DataMemberBinding::TellMemberFailure(const std::string& name, HRESULT failure) const {
  if (SUCCEEDED(failure) || failure == E_NOINTERFACE) return;
  // The source's own description is preferred; the system's text for the code is the fallback.
  std::string why = OwnErrorText(source_.Get(), kDataSourceId);
  if (why.empty()) why = SystemErrorText(failure);
  const auto grid = grid_.lock();
  ShowMessage(grid ? grid->Hwnd() : nullptr,
              Printf("Error getting data member %s\n\n%s", name.c_str(), why.c_str()), MB_OK);
}

void DataMemberBinding::SetDataSource(IUnknown* object) {
  source_ = Query<::DataSource>(object, kDataSourceId);
  RebindDataMember();
}

std::string DataMemberBinding::GetDataMember() const {
  const auto sheet = CurrentSheetOf(*grid_.lock());
  return sheet && source_ ? sheet->GetDatabaseRequest().recordSource : std::string();
}

void DataMemberBinding::SetDataMember(const std::string& name) {
  const auto grid = grid_.lock();
  if (const auto sheet = CurrentSheetOf(*grid); sheet && source_) {
    // Without a source the name is not stored.
    sheet->GetDatabaseRequest().SetRecordSource(name);
  }
  RebindDataMember();
  if (source_ && grid->IsDesignMode() && !Member(name, kAdoRecordsetId)) LayOutColumns(name);
}

void DataMemberBinding::RebindDataMember() {
  const auto grid = grid_.lock();
  if (const auto sheet = CurrentSheetOf(*grid)) {
    CQVDatabaseRequest& request = sheet->GetDatabaseRequest();
    // A copy, for the calls into the source below may run code that changes the request.
    const std::string member = request.recordSource;
    // Without a member there is nothing to do, except to let go of a source that was taken away.
    if (member.empty() && (source_ || !request.sinks)) return;

    // This is asked before the old record set is let go, so that the end of the block can tell a
    // sheet that lost its records from one that had none.
    const bool wasBound = request.HasLiveSource();
    request.sinks.reset();
    request.adoRecordset.Reset();
    // Bookmarks mean something only to the record set that gave them.
    sheet->ClearBookmarks();
    HRESULT failure = S_OK;
    const auto recordset = Query<IDispatch>(Member(member, kAdoRecordsetId, &failure).Get());
    // Only the request for a Recordset is reported. The rowset and the row position are asked for
    // without a failure code, and the sinks are given null for either one that is lacking.
    if (source_) TellMemberFailure(member, failure);
    request.adoRecordset = AsAdoRecordset(recordset.Get());
    if (source_) {
      const ComPtr<IUnknown> rowset = Member(member, IID_IRowset);
      const ComPtr<IUnknown> position = Member(member, IID_IRowPosition);
      request.sinks = WatchDataMember({grid_, sheet}, rowset.Get(), position.Get());
    }
    request.modified = true;
    // Columns that the last member laid out go with it, so that the next one lays out its own. A
    // binding that the host made itself stays.
    if (HasSourceLayout(*sheet)) grid->ResetExternalData(kCurrentSheet);
    if (wasBound && !request.HasLiveSource()) ForgetRows(*grid, *sheet);
  }
  grid->InitBoundColumns(kCurrentSheet);
  grid->RecalcAndRedraw();
}

void DataMemberBinding::LayOutColumns(const std::string& member) {
  const ComPtr<IUnknown> info = Member(member, IID_IColumnsInfo);
  std::vector<CQVColumnInfo> fields;
  if (!info || FAILED(ReadColumnInfo(*static_cast<IColumnsInfo*>(info.Get()), fields))) return;
  // An OLE DB provider may put a bookmark column first, which is no field of the record. With a
  // bookmark, ID and Name, fields 0 and 1 must be ID and Name.
  if (!fields.empty() && (fields[0].flags == DBCOLUMNFLAGS_ISBOOKMARK || fields[0].size == 0)) {
    fields.erase(fields.begin());
  }

  const auto grid = grid_.lock();
  grid->ResetExternalData(kCurrentSheet);
  const int first = grid->FixedCount(Axis::Column);
  const auto count = static_cast<int>(fields.size());
  for (int field = 0; field < count; ++field) {
    // With one fixed column, fields 0 to 2 go to columns 1 to 3, and the sheet gets four columns.
    const int column = first + field;
    grid->BindColumn(column, field, 1, false, kCurrentSheet);
    // Without a fixed row there is no heading to write, and the width is left alone too.
    if (grid->FixedCount(Axis::Row) < 1) continue;
    const std::string name = Narrow(fields[field].name);
    // DBLENGTH can exceed an int, and a column of unlimited length reports a huge size.
    const int width = WidthOfField(name, std::min<DBLENGTH>(fields[field].size, INT32_MAX));
    grid->StoreCellText(0, column, name);
    grid->SetColWidth(column, static_cast<float>(width), false, SizeUnits::Chars, kCurrentSheet);
  }
  grid->SetLineCount(Axis::Column, first + count, true, kCurrentSheet);
}

void DataMemberBinding::OnRefreshDesignTime() const {
  const auto source = AsDataSource(source_);
  LONG count = 0;
  if (!source || FAILED(source->getDataMemberCount(&count)) || count <= 0) return;
  Bstr name;
  if (SUCCEEDED(source->getDataMemberName(0, name.Put()))) {
    // The result is dropped, because asking for the member is what makes the source open it.
    Member(FromBstr(name.Get()), IID_IRowPosition);
  }
}

}  // namespace qv
