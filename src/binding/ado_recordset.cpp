#include "binding/ado.h"

#include <ado_interfaces.h>

#include <utility>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/ui/message_box.h"

namespace qv {
namespace {

class AdoCursor final : public RecordCursor {
 public:
  explicit AdoCursor(IDispatch& recordset) : records_(static_cast<Recordset20*>(&recordset)) {}

  int FieldCount() override {
    LONG count = 0;
    Check(AllFields()->get_Count(&count));
    return count;
  }
  std::string FieldName(int field) override {
    Bstr name;
    Check(FieldAt(field)->get_Name(name.Put()));
    return FromBstr(name.Get());
  }
  std::int64_t FieldSize(int field) override {
    ADO_LONGPTR size = 0;
    Check(FieldAt(field)->get_DefinedSize(&size));
    return size;
  }
  std::string ReadField(int field) override {
    Variant value;
    Check(FieldAt(field)->get_Value(value.Put()));
    return VariantToText(value);
  }

  bool UsesBookmarks() override { return Supports(adBookmark) && !Supports(adApproxPosition); }
  bool IsEOF() override { return Flag(&Recordset20::get_EOF); }
  bool IsBOF() override { return Flag(&Recordset20::get_BOF); }
  void MoveFirst() override { Check(records_->MoveFirst()); }
  void MoveNext() override { Check(records_->MoveNext()); }
  void Move(int offset) override { Check(records_->Move(offset, Variant::Missing())); }

  // Setting a value begins the edit.
  void Edit() override {}
  void AddNew() override { Check(records_->AddNew(Variant::Missing(), Variant::Missing())); }
  void WriteField(int /*position*/, int field, const std::string& text) override {
    Check(FieldAt(field)->put_Value(Variant(text)));
  }
  // A field that was left empty keeps its default.
  void WriteNewField(int position, int field, const std::string& text) override {
    if (!text.empty()) WriteField(position, field, text);
  }
  void Update() override { Check(records_->UpdateBatch(adAffectAll)); }
  // Each deletion is sent by itself: of a batch that fails, nobody knows which records went.
  void Delete() override {
    Check(records_->Delete(adAffectCurrent));
    Update();
  }

  // One of the two applies, depending on the lock type and on how far the change has come.
  void DropChanges() override {
    // What a failure set is told before this; undoing may set another.
    records_->CancelUpdate();
    records_->CancelBatch(adAffectAll);
  }
  // The connection's list, which a provider fills; else what the record set itself told, which
  // is all there is for a record set that is closed or has no connection.
  void ShowErrors(HWND owner) override {
    const std::string own = std::exchange(ownError_, {});
    Variant connection;
    int shown = 0;
    const bool connected = SUCCEEDED(records_->get_ActiveConnection(connection.Put()));
    if (connected && (connection.vt == VT_DISPATCH || connection.vt == VT_UNKNOWN)) {
      shown = ShowAdoErrors(connection.punkVal, owner);
    }
    if (shown == 0 && !own.empty()) ShowMessage(owner, own, MB_OK);
  }

 private:
  void MoveLast() override { Check(records_->MoveLast()); }
  bool MoveTo(int position) override {
    Check(records_->put_AbsolutePosition(position + 1));
    PositionEnum_Param reached = 0;
    Check(records_->get_AbsolutePosition(&reached));
    return static_cast<LONG>(reached) != adPosUnknown;
  }
  Variant GetBookmark() override {
    Variant bookmark;
    Check(records_->get_Bookmark(bookmark.Put()));
    return bookmark;
  }
  void SetBookmark(const Variant& bookmark) override { Check(records_->put_Bookmark(bookmark)); }

  bool Flag(auto method, auto... arguments) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    Check((records_.Get()->*method)(arguments..., &flag));
    return flag != VARIANT_FALSE;
  }
  bool Supports(CursorOptionEnum option) { return Flag(&Recordset20::Supports, option); }

  ComPtr<::Fields> AllFields() {
    ComPtr<::Fields> fields;
    Check(records_->get_Fields(fields.Put()));
    if (!fields) throw ComError(E_POINTER);
    return fields;
  }
  ComPtr<::Field> FieldAt(int ordinal) {
    ComPtr<::Field> field;
    Check(AllFields()->get_Item(Variant(ordinal), field.Put()));
    if (!field) throw ComError(E_POINTER);
    return field;
  }

  void Check(HRESULT result) {
    if (SUCCEEDED(result)) return;
    ownError_ = OwnErrorText(records_.Get(), kAdoRecordsetId);
    throw ComError(result, ownError_);
  }

  ComPtr<Recordset20> records_;
  std::string ownError_;  // Of the last failure, until it is shown.
};

}  // namespace

ComPtr<IDispatch> AsAdoRecordset(IUnknown* object) {
  void* recordset = nullptr;
  const HRESULT result =
      object ? object->QueryInterface(kAdoRecordsetId, &recordset) : E_NOINTERFACE;
  if (result == E_NOINTERFACE) return nullptr;
  if (FAILED(result)) throw ComError(result, OwnErrorText(object, kAdoRecordsetId));
  return ComPtr<IDispatch>::Adopt(static_cast<Recordset20*>(recordset));
}

std::unique_ptr<RecordCursor> OpenAdoRecordset(IDispatch& recordset) {
  return std::make_unique<AdoCursor>(recordset);
}

}  // namespace qv
