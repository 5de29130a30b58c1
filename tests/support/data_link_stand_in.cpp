/*
 * Implements IQVDataLink over a shared record table, so that a control can be bound to it in a
 * test. Each object keeps its own position in the table and at most one pending record. Edit or
 * AddNew fills that record, WriteField changes it, and Update stores it; until then the table is
 * untouched. Most moves end in Moved, which drops the pending record.
 */
#include <optional>

#include "binding/data_link.h"
#include "framework/com/bstr.h"
#include "support/record_stand_ins.h"
#include "support/stand_in_base.h"

namespace qv {
namespace {

class DataLink final : public DualStandIn<IQVDataLink> {
 public:
  DataLink(SharedTable table, REFIID id) : DualStandIn(std::move(table), id) {}

  STDMETHODIMP GetFieldCount(LONG* count) override {
    QV_CALL;
    return Answer(count, table_->fields.size());
  }
  STDMETHODIMP GetFieldName(LONG field, BSTR* name) override {
    QV_CALL;
    if (!table_->HasField(field)) return E_INVALIDARG;
    return Answer(name, ToBstr(table_->fields[field].name).Detach());
  }
  STDMETHODIMP GetFieldSize(LONG field, LONG* characters) override {
    QV_CALL;
    return table_->HasField(field) ? Answer(characters, table_->fields[field].size) : E_INVALIDARG;
  }
  STDMETHODIMP GetFieldText(LONG field, BSTR* text) override {
    QV_CALL;
    if (!table_->HasField(field)) return E_INVALIDARG;
    return Answer(text, ToBstr(table_->fields[field].name + "?").Detach());
  }
  STDMETHODIMP ReadField(LONG unused, LONG field, BSTR* text) override {
    QV_CALL;
    // Reads the stored record, so text from WriteField does not show here before Update.
    if (unused != 0 || !table_->HasField(field) || !at_.Current()) return E_INVALIDARG;
    return Answer(text, ToBstr(at_.Current()->values[field]).Detach());
  }

  STDMETHODIMP Edit() override {
    QV_CALL;
    if (!at_.Current()) return E_UNEXPECTED;
    // A copy, which keeps the changes out of the table.
    pending_ = *at_.Current();
    return S_OK;
  }
  STDMETHODIMP AddNew() override {
    QV_CALL;
    pending_ = table_->NewRecord();
    return S_OK;
  }
  STDMETHODIMP WriteField(LONG, LONG field, BSTR* text, LONG* ok) override {
    QV_CALL;
    if (!pending_ && at_.Current()) pending_ = *at_.Current();  // As a careless object would.
    if (!pending_ || !table_->HasField(field)) return E_INVALIDARG;
    // A read-only field is reported through ok, whereas a bad field number is an error code.
    if (table_->fields[field].isReadOnly) return Answer(ok, FALSE);
    pending_->values[field] = FromBstr(*text);
    return Answer(ok, TRUE);
  }
  STDMETHODIMP Update(LONG* ok) override {
    QV_CALL;
    if (!pending_) return E_UNEXPECTED;
    // The pending record survives a refusal, so the caller can correct it and call Update again.
    if (table_->Store(*pending_) == 0) return Answer(ok, FALSE);
    pending_.reset();
    return Answer(ok, TRUE);
  }
  STDMETHODIMP Delete() override {
    QV_CALL;
    if (!at_.Current()) return E_UNEXPECTED;
    // The id has to be read before MarkDeleted, while the position still has its record.
    table_->Erase(at_.Current()->id);
    at_.MarkDeleted();
    return S_OK;
  }

  STDMETHODIMP IsEOF(LONG* flag) override {
    QV_CALL;
    return Answer(flag, at_.IsEOF());
  }
  STDMETHODIMP IsBOF(LONG* flag) override {
    QV_CALL;
    return Answer(flag, at_.IsBOF());
  }
  STDMETHODIMP MoveNext(LONG* position) override {
    QV_CALL;
    return Moved(at_.MoveBy(1), position);
  }
  STDMETHODIMP MoveFirst() override {
    QV_CALL;
    return Moved(at_.MoveTo(0), nullptr);
  }
  STDMETHODIMP MoveLast(LONG* position) override {
    QV_CALL;
    return Moved(at_.MoveTo(table_->Count() - 1), position);
  }
  STDMETHODIMP Move(LONG offset, LONG* position) override {
    QV_CALL;
    return Moved(at_.MoveBy(offset), position);
  }
  STDMETHODIMP MoveTo(LONG target, LONG* position) override {
    QV_CALL;
    // Unlike in the other moves, a target out of reach is reported as position -1 and not as an
    // error, and the pending record is kept.
    return at_.MoveTo(target) ? Moved(true, position) : Answer(position, -1);
  }

  STDMETHODIMP CanBookmark(LONG* flag) override {
    QV_CALL;
    return Answer(flag, table_->bookmarks);
  }
  STDMETHODIMP GetBookmark(VARIANT* bookmark) override {
    QV_CALL;
    if (!table_->bookmarks || !at_.Current()) return E_UNEXPECTED;
    // The bookmark is the record's id, not its position.
    return Answer(bookmark, Variant(at_.Current()->id).Detach());
  }
  STDMETHODIMP SetBookmark(VARIANT* bookmark) override {
    QV_CALL;
    if (!table_->bookmarks || bookmark->vt != 27) return E_INVALIDARG;
    return Moved(at_.MoveTo(table_->PositionOf(bookmark->lVal)), nullptr);
  }

  QV_UNUSED(Reserved11, void)
  QV_UNUSED(Reserved12, void)
  QV_UNUSED(Reserved13, void)
  QV_UNUSED(Reserved15, void)
  QV_UNUSED(Reserved25, void)
  QV_UNUSED(Reserved28, void)
  QV_UNUSED(Reserved29, void)

 private:
  // Runs after the move, so Index() is the new position. The pending record is dropped even if the
  // move failed. position may be null, as from MoveFirst.
  HRESULT Moved(bool moved, LONG* position) {
    pending_.reset();
    if (position) *position = at_.Index();
    return moved ? S_OK : E_UNEXPECTED;
  }

  // table_ belongs to the base class, which is constructed first, so it can be used here.
  TablePosition at_{*table_};
  std::optional<RecordTable::Record> pending_;
};

}  // namespace

ComPtr<IDispatch> MakeDataLink(SharedTable table, REFIID interfaceId) {
  return MakeCom<DataLink>(std::move(table), interfaceId);
}

}  // namespace qv
