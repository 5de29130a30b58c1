// Text as it travels in a drag: offering it, and reading what somebody else offers.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/com/com_object.h"

namespace qv {

// Offers its text, while it has one, as CF_TEXT in global memory, and texts of other formats
// beside it. A target may give it one of those with SetData, for the source to read afterwards.
class TextDataSource final : public ComObject<IDataObject> {
 public:
  explicit TextDataSource(std::optional<std::string> text = {}) : text_(std::move(text)) {}

  bool HasText() const { return text_.has_value(); }
  void SetText(std::optional<std::string> text) { text_ = std::move(text); }
  void SetFormatText(CLIPFORMAT format, std::string text) { others_[format] = std::move(text); }
  std::optional<std::string> FormatText(CLIPFORMAT format) const;

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::optional<std::string> text_;
  std::map<CLIPFORMAT, std::string> others_;
};

// In any medium.
bool OffersFormat(IDataObject& data, CLIPFORMAT format);

// CF_TEXT from global memory or a stream, up to its terminator or its end. Empty when there is
// none, or when it cannot be read.
std::string ReadText(IDataObject& data, CLIPFORMAT format = CF_TEXT);
// Hands the data a text of a format other than CF_TEXT in global memory. False when it takes none.
bool WriteText(IDataObject& data, CLIPFORMAT format, std::string_view text);

}  // namespace qv
