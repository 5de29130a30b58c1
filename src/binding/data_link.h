// A DataLink object: a source of records that the host implements itself.
#pragma once

#include <memory>
#include <string>

#include "binding/record_source.h"
#include "framework/platform.h"

namespace qv {

// The type library describes it (resources/idl/data_link.idl) and gives it each build's identifier.
// A flag is true when it is not 0.
struct IQVDataLink : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE ReadField(LONG unused, LONG field, BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteField(LONG record, LONG field, BSTR* text, LONG* ok) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldName(LONG field, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldSize(LONG field, LONG* characters) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldText(LONG field, BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;
  virtual HRESULT STDMETHODCALLTYPE Edit() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddNew() = 0;
  virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
  virtual HRESULT STDMETHODCALLTYPE Update(LONG* ok) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEOF(LONG* flag) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsBOF(LONG* flag) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveNext(LONG* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveFirst() = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveLast(LONG* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved25() = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(LONG offset, LONG* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveTo(LONG target, LONG* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved28() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved29() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldCount(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE CanBookmark(LONG* flag) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBookmark(VARIANT* bookmark) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBookmark(VARIANT* bookmark) = 0;
};

// The type of the VARIANT that SetBookmark is given. Only its data word means anything.
inline constexpr VARTYPE kDataLinkBookmarkType = 27;

// An object without the interface makes a source whose every call fails.
std::unique_ptr<RecordCursor> OpenDataLink(IDispatch& object, REFIID interfaceId);

// The object's text for a field as such, without a record. Throws ComError.
std::string DataLinkFieldText(IDispatch& object, REFIID interfaceId, int field);

}  // namespace qv
