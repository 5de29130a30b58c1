/*
 * Lays one row out in a single block of bytes and moves column values in and out of it as text.
 * The layout fixes where the parts of a column lie; the buffer made from it owns the variants and
 * streams put there, and uses the status to tell whether there is one to free. Put empties the
 * block before a provider fills it, while Data hands it over with its values kept.
 */
#include "binding/row_buffer.h"

#include <algorithm>

#include "framework/com/bstr.h"

namespace qv {
namespace {

constexpr std::size_t kAlignment = 8;

bool HasValue(DBSTATUS status) {
  return status == DBSTATUS_S_OK || status == DBSTATUS_S_DEFAULT || status == DBSTATUS_S_TRUNCATED;
}

}  // namespace

RowLayout::RowLayout(std::span<const CQVColumnInfo> columns) {
  for (const CQVColumnInfo& column : columns) {
    // In a 64-bit build a first VARIANT column has its status at 0, its length at 8 and its value
    // at 16. The value takes 24 bytes, so the next column starts at 40.
    const BindingOffsets offsets{
        .value = size_ + 2 * sizeof(DBLENGTH), .length = size_ + sizeof(DBLENGTH), .status = size_};
    DBBINDING binding =
        column.IsLong() ? InitBinding(column.ordinal, DBTYPE_IUNKNOWN, kLongestRowText + 1, offsets)
                        : InitBinding(column.ordinal, DBTYPE_VARIANT, sizeof(VARIANT), offsets);
    binding.bPrecision = column.precision;
    binding.bScale = column.scale;
    // The binding points into this object, so the layout must stay where it is while its bindings
    // are in use.
    if (column.IsLong()) binding.pObject = &stream_;
    bindings_.push_back(binding);
    size_ = (binding.obValue + binding.cbMaxLen + kAlignment - 1) / kAlignment * kAlignment;
  }
}

void RowBuffer::ClearValue(const DBBINDING& binding) {
  // Under another status the value bytes hold nothing to free, and must not be taken for a pointer
  // or a variant.
  if (HasValue(At<DBSTATUS>(binding.obStatus))) {
    if (binding.wType == DBTYPE_VARIANT) {
      VariantClear(&At<VARIANT>(binding.obValue));
    } else if (IUnknown* stream = At<IUnknown*>(binding.obValue)) {
      stream->Release();
    }
  }
  // All zero is a good status with a value that owns nothing.
  std::fill(&bytes_[binding.obStatus], &bytes_[binding.obValue] + sizeof(VARIANT), std::byte{});
}

void RowBuffer::Clear() {
  for (const DBBINDING& binding : layout_.Bindings()) ClearValue(binding);
}

void* RowBuffer::Put() {
  Clear();
  return Data();
}

HRESULT RowBuffer::GetBoundValueText(const DBBINDING& binding, std::string& text) {
  text.clear();
  const DBSTATUS status = At<DBSTATUS>(binding.obStatus);
  if (status == DBSTATUS_S_ISNULL) return S_OK;
  if (!HasValue(status) || binding.wType != DBTYPE_VARIANT) return E_FAIL;
  const HRESULT result = VariantToString(At<VARIANT>(binding.obValue), text);
  return status == DBSTATUS_S_TRUNCATED ? DB_S_ERRORSOCCURRED : result;
}

HRESULT RowBuffer::PutColumnValue(const DBBINDING& binding, DBSTATUS status,
                                  const std::string& text) {
  if (status != DBSTATUS_S_OK) {
    ClearValue(binding);
    At<DBSTATUS>(binding.obStatus) = status;
    return S_OK;
  }
  if (binding.wType != DBTYPE_VARIANT) return DB_E_UNSUPPORTEDCONVERSION;
  if (text.size() > kLongestRowText) return DB_E_DATAOVERFLOW;
  // Built before the old value is cleared, so that an exception here leaves the buffer as it was.
  // Detach then passes the string to the buffer.
  Variant value(text);
  ClearValue(binding);
  At<VARIANT>(binding.obValue) = value.Detach();
  At<DBLENGTH>(binding.obLength) = sizeof(VARIANT);
  return S_OK;
}

HRESULT VariantToString(const VARIANT& value, std::string& text) {
  text.clear();
  if ((value.vt & VT_ARRAY) != 0 || value.vt == VT_EMPTY || value.vt == VT_NULL) return S_OK;
  if (value.vt == VT_ERROR) {
    text = std::to_string(value.scode);
  } else if (value.vt == VT_BOOL) {
    // VARIANT_TRUE is -1, so a provider's 1 matches neither case and reads as "1".
    text = value.boolVal == VARIANT_TRUE    ? "True"
           : value.boolVal == VARIANT_FALSE ? "False"
                                            : std::to_string(value.boolVal);
  } else {
    Variant changed;
    VARIANT source = value;
    const HRESULT result =
        VariantChangeTypeEx(&changed, &source, GetSystemDefaultLCID(), 0, VT_BSTR);
    if (FAILED(result)) return result;
    // The cut keeps the text within the limit that PutColumnValue checks, so what was read can be
    // written back.
    text = FromBstr(changed.bstrVal).substr(0, kLongestRowText);
  }
  return S_OK;
}

}  // namespace qv
