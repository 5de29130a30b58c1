// ADO record sets as a source of records, and the texts of their values and errors.
#pragma once

#include <memory>
#include <string>

#include "binding/record_source.h"
#include "framework/com/com_ptr.h"

namespace qv {

// Recordset as of ADO 2.0, which every later version answers to.
inline constexpr IID kAdoRecordsetId{
    0x0000054F, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

// That interface of the object; null when it has none. Any other failure throws ComError.
ComPtr<IDispatch> AsAdoRecordset(IUnknown* object);

// `recordset` has come from AsAdoRecordset.
std::unique_ptr<RecordCursor> OpenAdoRecordset(IDispatch& recordset);

// The text that a cell shows for a field's value.
std::string VariantToText(const VARIANT& value);

// Shows each error of the connection in a box of its own, and empties the list. Anything that is no
// ADO connection shows nothing. Returns how many boxes were shown.
int ShowAdoErrors(IUnknown* connection, HWND owner = nullptr);

// The description of the error that the object's last failing call set, when the object says
// that it sets one for that interface; empty otherwise. Call it at once after the failure.
std::string OwnErrorText(IUnknown* object, REFIID iid);

}  // namespace qv
