#include "binding/rowset_sinks.h"

#include "binding/bound_sheet.h"
#include "framework/com/guard.h"
#include "framework/scope.h"
#include "grid/grid.h"

namespace qv {
namespace {

// Calls action(grid, sheet, index), unless the sheet or its grid has gone. The answer is always
// S_OK, because any other would be a veto.
template <typename Action>
HRESULT OnSheet(const std::weak_ptr<WatchedSheet>& link, Action action) {
  GuardCom([&] {
    const auto target = link.lock();
    const auto grid = target ? target->grid.lock() : nullptr;
    const auto sheet = target ? target->sheet.lock() : nullptr;
    if (!grid || !sheet || !sheet->Owner() || sheet->Owner() != grid->DataSource()) return;
    const auto alive = grid->KeepAlive();
    action(*grid, *sheet, sheet->Owner()->IndexOf(*sheet));
  });
  return S_OK;
}

// A row handle says nothing of where its row is shown, so all rows on screen are painted again.
void RedrawRows(CQVGrid& grid, const CSheet& sheet, int index) {
  if (!grid.IsCurrentSheet(index)) return;
  grid.InvalidateRows(sheet.FixedCount(Axis::Row), grid.LineCount(Axis::Row) - 1);
}

void AppendRow(CQVGrid& grid, CSheet& sheet, int index) {
  const FillState& fill = sheet.Fill();
  // The grid's own new record has its row already.
  if (!sheet.Binding() || fill.sourceBusy || fill.newRecordOpen) return;
  // Reading a cell now would move the record set off the record that the host is filling in.
  const ScopedValue busy(sheet.Fill().sourceBusy, true);
  // The grid may not have heard of the last fetch yet.
  sheet.NotifyRowCount(CSheet::Delivery::Send);
  sheet.AppendBookmarkRow(UnknownBookmark());
  grid.AddRows({}, 1, true, index);
  RedrawRows(grid, sheet, index);
}

void Reload(CQVGrid& grid, CSheet& sheet, int index) {
  sheet.GetDatabaseRequest().modified = true;
  grid.InitBoundColumns(index);
  grid.RecalcAndRedraw();
}

class Subscription : Immovable {
 public:
  Subscription(ComPtr<CQVListener> listener, IUnknown* source)
      : listener_(std::move(listener)), source_(source) {
    if (source_) listener_->Advise(*source_);
  }
  ~Subscription() {
    if (source_) listener_->Unadvise(*source_);
  }

 private:
  ComPtr<CQVListener> listener_;
  ComPtr<IUnknown> source_;
};

struct Watch {
  Watch(WatchedSheet watched, IUnknown* rowset, IUnknown* rowPosition)
      : target(std::make_shared<WatchedSheet>(std::move(watched))),
        rows(MakeCom<CQVRowsetNotify>(target), rowset),
        position(MakeCom<CQVRowPositionChange>(target), rowPosition) {}

  // With this gone, a sink that its source fails to let go of does nothing.
  std::shared_ptr<WatchedSheet> target;
  Subscription rows;
  Subscription position;
};

}  // namespace

HRESULT CQVRowsetNotify::OnFieldChange(IRowset* /*rowset*/, HROW /*row*/, DBORDINAL /*columnCount*/,
                                       DBORDINAL /*columns*/[], DBREASON reason,
                                       DBEVENTPHASE /*phase*/, BOOL /*cannotDeny*/) {
  if (reason != DBREASON_COLUMN_SET && reason != DBREASON_COLUMN_RECALCULATED) return S_OK;
  return OnSheet(target_, RedrawRows);
}

HRESULT CQVRowsetNotify::OnRowChange(IRowset* /*rowset*/, DBCOUNTITEM rowCount,
                                     const HROW /*rows*/[], DBREASON reason, DBEVENTPHASE phase,
                                     BOOL /*cannotDeny*/) {
  if (phase != DBEVENTPHASE_DIDEVENT) return S_OK;
  // A deleted record's row stays until the sheet is read again, and shows what a read finds.
  if (reason == DBREASON_ROW_RESYNCH || reason == DBREASON_ROW_DELETE) {
    return OnSheet(target_, RedrawRows);
  }
  if (reason != DBREASON_ROW_INSERT && reason != DBREASON_ROW_ASYNCHINSERT) return S_OK;
  // The host hears of each row, and may unbind the sheet and so release this sink.
  const ComPtr<IRowsetNotify> alive(this);
  for (DBCOUNTITEM row = 0; row < rowCount; ++row) OnSheet(target_, AppendRow);
  return S_OK;
}

HRESULT CQVRowsetNotify::OnRowsetChange(IRowset* /*rowset*/, DBREASON reason, DBEVENTPHASE phase,
                                        BOOL /*cannotDeny*/) {
  if (reason != DBREASON_ROWSET_CHANGED || phase != DBEVENTPHASE_DIDEVENT) return S_OK;
  return OnSheet(target_, [](const CQVGrid& grid, CSheet& /*sheet*/, int /*index*/) {
    if (grid.Hwnd()) InvalidateRect(grid.Hwnd(), nullptr, TRUE);
  });
}

HRESULT CQVRowPositionChange::OnRowPositionChange(DBREASON reason, DBEVENTPHASE phase,
                                                  BOOL /*cannotDeny*/) {
  if (reason != DBREASON_ROWPOSITION_CHAPTERCHANGED || phase != DBEVENTPHASE_DIDEVENT) return S_OK;
  return OnSheet(target_, Reload);
}

std::shared_ptr<void> WatchDataMember(WatchedSheet target, IUnknown* rowset,
                                      IUnknown* rowPosition) {
  return std::make_shared<Watch>(std::move(target), rowset, rowPosition);
}

}  // namespace qv
