#include "binding/ado.h"

#include <ado_interfaces.h>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"

namespace qv {
namespace {

class AdoCursor final : public RecordCursor {
 public:
  explicit AdoCursor(IDispatch& recordset) : records_(static_cast<Recordset20*>(&recordset)) {}

  int FieldCount() override {
    LONG count = 0;
    ThrowIfFailed(AllFields()->get_Count(&count));
    return count;
  }
  std::string FieldName(int field) override {
    Bstr name;
    ThrowIfFailed(FieldAt(field)->get_Name(name.Put()));
    return FromBstr(name.Get());
  }
  std::int64_t FieldSize(int field) override {
    ADO_LONGPTR size = 0;
    ThrowIfFailed(FieldAt(field)->get_DefinedSize(&size));
    return size;
  }
  std::string ReadField(int field) override {
    Variant value;
    ThrowIfFailed(FieldAt(field)->get_Value(value.Put()));
    return VariantToText(value);
  }

  bool UsesBookmarks() override { return Supports(adBookmark) && !Supports(adApproxPosition); }
  bool IsEOF() override { return Flag(&Recordset20::get_EOF); }
  bool IsBOF() override { return Flag(&Recordset20::get_BOF); }
  void MoveFirst() override { ThrowIfFailed(records_->MoveFirst()); }
  void MoveNext() override { ThrowIfFailed(records_->MoveNext()); }
  void Move(int offset) override { ThrowIfFailed(records_->Move(offset, Variant::Missing())); }

  // Setting a value begins the edit.
  void Edit() override {}
  void AddNew() override {
    ThrowIfFailed(records_->AddNew(Variant::Missing(), Variant::Missing()));
  }
  void WriteField(int /*position*/, int field, const std::string& text) override {
    ThrowIfFailed(FieldAt(field)->put_Value(Variant(text)));
  }
  // A field that was left empty keeps its default.
  void WriteNewField(int position, int field, const std::string& text) override {
    if (!text.empty()) WriteField(position, field, text);
  }
  void Update() override { ThrowIfFailed(records_->UpdateBatch(adAffectAll)); }
  // Each deletion is sent by itself: of a batch that fails, nobody knows which records went.
  void Delete() override {
    ThrowIfFailed(records_->Delete(adAffectCurrent));
    Update();
  }

  // One of the two applies, depending on the lock type and on how far the change has come.
  void DropChanges() override {
    records_->CancelUpdate();
    records_->CancelBatch(adAffectAll);
  }
  void ShowErrors(HWND owner) override {
    Variant connection;
    if (FAILED(records_->get_ActiveConnection(connection.Put()))) return;
    if (connection.vt == VT_DISPATCH || connection.vt == VT_UNKNOWN) {
      ShowAdoErrors(connection.punkVal, owner);
    }
  }

 private:
  void MoveLast() override { ThrowIfFailed(records_->MoveLast()); }
  bool MoveTo(int position) override {
    ThrowIfFailed(records_->put_AbsolutePosition(position + 1));
    PositionEnum_Param reached = 0;
    ThrowIfFailed(records_->get_AbsolutePosition(&reached));
    return static_cast<LONG>(reached) != adPosUnknown;
  }
  Variant GetBookmark() override {
    Variant bookmark;
    ThrowIfFailed(records_->get_Bookmark(bookmark.Put()));
    return bookmark;
  }
  void SetBookmark(const Variant& bookmark) override {
    ThrowIfFailed(records_->put_Bookmark(bookmark));
  }

  bool Flag(auto method, auto... arguments) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    ThrowIfFailed((records_.Get()->*method)(arguments..., &flag));
    return flag != VARIANT_FALSE;
  }
  bool Supports(CursorOptionEnum option) { return Flag(&Recordset20::Supports, option); }

  ComPtr<::Fields> AllFields() {
    ComPtr<::Fields> fields;
    ThrowIfFailed(records_->get_Fields(fields.Put()));
    if (!fields) throw ComError(E_POINTER);
    return fields;
  }
  ComPtr<::Field> FieldAt(int ordinal) {
    ComPtr<::Field> field;
    ThrowIfFailed(AllFields()->get_Item(Variant(ordinal), field.Put()));
    if (!field) throw ComError(E_POINTER);
    return field;
  }

  ComPtr<Recordset20> records_;
};

}  // namespace

ComPtr<IDispatch> AsAdoRecordset(IUnknown* object) {
  void* recordset = nullptr;
  const HRESULT result =
      object ? object->QueryInterface(kAdoRecordsetId, &recordset) : E_NOINTERFACE;
  if (result == E_NOINTERFACE) return nullptr;
  ThrowIfFailed(result);
  return ComPtr<IDispatch>::Adopt(static_cast<Recordset20*>(recordset));
}

std::unique_ptr<RecordCursor> OpenAdoRecordset(IDispatch& recordset) {
  return std::make_unique<AdoCursor>(recordset);
}

}  // namespace qv
