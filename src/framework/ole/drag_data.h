// Text as it travels in a drag: offering it, and reading what somebody else offers.
#pragma once

#include <optional>
#include <string>

#include "framework/com/com_object.h"

namespace qv {

// Offers its text, while it has one, as CF_TEXT in global memory.
class TextDataSource final : public ComObject<IDataObject> {
 public:
  explicit TextDataSource(std::optional<std::string> text = {}) : text_(std::move(text)) {}

  bool HasText() const { return text_.has_value(); }
  void SetText(std::optional<std::string> text) { text_ = std::move(text); }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::optional<std::string> text_;
};

// In any medium.
bool OffersFormat(IDataObject& data, CLIPFORMAT format);

// CF_TEXT from global memory or a stream, up to its terminator or its end. Empty when there is
// none, or when it cannot be read.
std::string ReadText(IDataObject& data);

}  // namespace qv
