// The sinks through which a sheet follows changes to the data member that it is bound to. Neither
// vetoes anything, and neither keeps the grid or the sheet alive.
#pragma once

#include <memory>
#include <utility>

#include "binding/listener.h"
#include "binding/ole_db.h"

namespace qv {

class CQVGrid;
class CSheet;

// The sheet itself and not its index, which changes as sheets come and go.
struct WatchedSheet {
  std::weak_ptr<CQVGrid> grid;
  std::weak_ptr<CSheet> sheet;
};

class CQVRowsetNotify final : public ListenerFor<IRowsetNotify> {
 public:
  explicit CQVRowsetNotify(std::weak_ptr<WatchedSheet> target)
      : ListenerFor(IID_IRowsetNotify), target_(std::move(target)) {}

  HRESULT STDMETHODCALLTYPE OnFieldChange(IRowset* rowset, HROW row, DBORDINAL columnCount,
                                          DBORDINAL columns[], DBREASON reason, DBEVENTPHASE phase,
                                          BOOL cannotDeny) override;
  HRESULT STDMETHODCALLTYPE OnRowChange(IRowset* rowset, DBCOUNTITEM rowCount, const HROW rows[],
                                        DBREASON reason, DBEVENTPHASE phase,
                                        BOOL cannotDeny) override;
  HRESULT STDMETHODCALLTYPE OnRowsetChange(IRowset* rowset, DBREASON reason, DBEVENTPHASE phase,
                                           BOOL cannotDeny) override;

 private:
  std::weak_ptr<WatchedSheet> target_;
};

class CQVRowPositionChange final : public ListenerFor<IRowPositionChange> {
 public:
  explicit CQVRowPositionChange(std::weak_ptr<WatchedSheet> target)
      : ListenerFor(IID_IRowPositionChange), target_(std::move(target)) {}

  HRESULT STDMETHODCALLTYPE OnRowPositionChange(DBREASON reason, DBEVENTPHASE phase,
                                                BOOL cannotDeny) override;

 private:
  std::weak_ptr<WatchedSheet> target_;
};

// Advises a sink on each of the two that is not null. They listen for as long as the result lives.
std::shared_ptr<void> WatchDataMember(WatchedSheet target, IUnknown* rowset, IUnknown* rowPosition);

}  // namespace qv
