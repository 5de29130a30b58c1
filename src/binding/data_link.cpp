/*
 * Lets a data link object that the host implements be used as a RecordCursor. Call, Number and
 * Text make the interface calls and turn a failing HRESULT, or a lacking interface, into a
 * ComError; WriteField does the same by itself because of its string.
 */
#include "binding/data_link.h"

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/com_ptr.h"
#include "framework/com/guard.h"

namespace qv {
namespace {

class DataLinkCursor final : public RecordCursor {
 public:
  DataLinkCursor(IDispatch& object, REFIID interfaceId)
      : link_(Query<IQVDataLink>(&object, interfaceId)) {}

  std::string FieldText(int field) { return Text(&IQVDataLink::GetFieldText, field); }

  int FieldCount() override { return Number(&IQVDataLink::GetFieldCount); }
  std::string FieldName(int field) override { return Text(&IQVDataLink::GetFieldName, field); }
  std::int64_t FieldSize(int field) override { return Number(&IQVDataLink::GetFieldSize, field); }
  std::string ReadField(int field) override { return Text(&IQVDataLink::ReadField, 0, field); }

  bool UsesBookmarks() override { return Number(&IQVDataLink::CanBookmark) != 0; }
  bool IsEOF() override { return Number(&IQVDataLink::IsEOF) != 0; }
  bool IsBOF() override { return Number(&IQVDataLink::IsBOF) != 0; }
  void MoveFirst() override { Call(&IQVDataLink::MoveFirst); }
  void MoveNext() override { Number(&IQVDataLink::MoveNext); }
  void Move(int offset) override { Number(&IQVDataLink::Move, offset); }

  void Edit() override { Call(&IQVDataLink::Edit); }
  void AddNew() override { Call(&IQVDataLink::AddNew); }
  void WriteField(int position, int field, const std::string& text) override {
    // The object may replace the string.
    BSTR value = ToBstr(text).Detach();
    LONG ok = 0;
    const HRESULT result = link_ ? link_->WriteField(position, field, &value, &ok) : E_NOINTERFACE;
    // This frees whichever string the object left in value, and comes before the checks, which may
    // throw.
    SysFreeString(value);
    ThrowIfFailed(result);
    // A write can fail in two ways: by its HRESULT, or by succeeding with ok left at 0.
    Require(ok);
  }
  void WriteNewField(int position, int field, const std::string& text) override {
    WriteField(position, field, text);
  }
  void Update() override { Require(Number(&IQVDataLink::Update)); }
  void Delete() override { Call(&IQVDataLink::Delete); }
  // The interface has no call for this: leaving the record without an Update is the only way.
  void DropChanges() override {
    // This also changes the current record, so a caller has to position again.
    GuardCom([&] { MoveFirst(); });
  }

 private:
  void MoveLast() override { Number(&IQVDataLink::MoveLast); }
  // The object answers -1 when it cannot reach the position.
  bool MoveTo(int position) override { return Number(&IQVDataLink::MoveTo, position) != -1; }

  // The data word is kept whole and never freed, for it may be a pointer that the object knows.
  Variant GetBookmark() override {
    VARIANT given{};
    Call(&IQVDataLink::GetBookmark, &given);
    Variant bookmark;
    if (given.lVal == 0) return bookmark;
    // An integer type makes the Variant copy the word as it is and release nothing, whatever type
    // the object had given it.
    bookmark.vt = VT_I8;
    bookmark.llVal = given.llVal;
    return bookmark;
  }
  void SetBookmark(const Variant& bookmark) override {
    // A plain VARIANT has no destructor, so the object's word is not freed when this goes out of
    // scope.
    VARIANT passed{};
    passed.vt = kDataLinkBookmarkType;
    passed.llVal = bookmark.llVal;
    Call(&IQVDataLink::SetBookmark, &passed);
  }

  static void Require(LONG ok) {
    if (ok == 0) throw ComError(E_FAIL);
  }
  void Call(auto method, auto... arguments) {
    ThrowIfFailed(link_ ? (link_.Get()->*method)(arguments...) : E_NOINTERFACE);
  }
  // The result pointer is passed last, so this fits methods whose final parameter is a LONG
  // pointer.
  LONG Number(auto method, auto... arguments) {
    LONG number = 0;
    Call(method, arguments..., &number);
    return number;
  }
  std::string Text(auto method, auto... arguments) {
    Bstr text;
    Call(method, arguments..., text.Put());
    return FromBstr(text.Get());
  }

  ComPtr<IQVDataLink> link_;
};

}  // namespace

std::unique_ptr<RecordCursor> OpenDataLink(IDispatch& object, REFIID interfaceId) {
  return std::make_unique<DataLinkCursor>(object, interfaceId);
}

std::string DataLinkFieldText(IDispatch& object, REFIID interfaceId, int field) {
  return DataLinkCursor(object, interfaceId).FieldText(field);
}

}  // namespace qv
