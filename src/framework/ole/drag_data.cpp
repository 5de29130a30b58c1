#include "framework/ole/drag_data.h"

#include <urlmon.h>

#include <array>
#include <vector>

#include "framework/com/guard.h"
#include "framework/global_memory.h"

namespace qv {
namespace {

constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_ISTORAGE |
                             TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF;

FORMATETC FormatOf(CLIPFORMAT format, DWORD media) {
  return {format, nullptr, DVASPECT_CONTENT, -1, media};
}

std::string TextFromStream(IStream& stream) {
  // Sources differ in where they leave the position.
  stream.Seek({}, STREAM_SEEK_SET, nullptr);
  std::string text;
  std::array<char, 4096> buffer{};
  for (;;) {
    ULONG read = 0;
    if (FAILED(stream.Read(buffer.data(), buffer.size(), &read))) return {};
    const std::string_view piece(buffer.data(), std::min<std::size_t>(read, buffer.size()));
    const std::size_t end = piece.find('\0');
    text += piece.substr(0, end);
    if (piece.empty() || end != std::string_view::npos) return text;
  }
}

}  // namespace

std::optional<std::string> TextDataSource::FormatText(CLIPFORMAT format) const {
  if (format == CF_TEXT) return text_;
  const auto found = others_.find(format);
  return found != others_.end() ? std::optional(found->second) : std::nullopt;
}

HRESULT TextDataSource::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  *medium = {};
  if (const HRESULT offered = QueryGetData(format); FAILED(offered)) return offered;
  return GuardCom([&] {
    medium->hGlobal = TextToGlobal(FormatText(format->cfFormat).value_or("")).Detach();
    medium->tymed = TYMED_HGLOBAL;
  });
}

HRESULT TextDataSource::QueryGetData(FORMATETC* format) {
  if (!format) return E_POINTER;
  if (!text_ || !FormatText(format->cfFormat)) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
}

HRESULT TextDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (!formats) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  return GuardCom([&] {
    std::vector<FORMATETC> offered;
    if (text_) {
      offered.push_back(FormatOf(CF_TEXT, TYMED_HGLOBAL));
      for (const auto& [format, text] : others_) offered.push_back(FormatOf(format, TYMED_HGLOBAL));
    }
    return CreateFormatEnumerator(static_cast<UINT>(offered.size()), offered.data(), formats);
  });
}

HRESULT TextDataSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  if (!format || !medium) return E_POINTER;
  if (format->cfFormat == CF_TEXT || format->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
  if (medium->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
  const HRESULT result =
      GuardCom([&] { others_[format->cfFormat] = TextFromGlobal(medium->hGlobal); });
  if (SUCCEEDED(result) && release) ReleaseStgMedium(medium);
  return result;
}

HRESULT TextDataSource::GetCanonicalFormatEtc(FORMATETC* /*format*/, FORMATETC* canonical) {
  if (!canonical) return E_POINTER;
  canonical->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

bool OffersFormat(IDataObject& data, CLIPFORMAT format) {
  // Some sources compare the media for equality.
  for (const DWORD media : {DWORD{TYMED_HGLOBAL}, DWORD{TYMED_ISTREAM}, kAnyMedium}) {
    FORMATETC wanted = FormatOf(format, media);
    if (data.QueryGetData(&wanted) == S_OK) return true;
  }
  return false;
}

std::string ReadText(IDataObject& data, CLIPFORMAT format) {
  for (const DWORD media : {TYMED_HGLOBAL, TYMED_ISTREAM}) {
    FORMATETC wanted = FormatOf(format, media);
    STGMEDIUM medium{};
    if (FAILED(data.GetData(&wanted, &medium))) continue;
    const ScopeExit release([&] { ReleaseStgMedium(&medium); });
    if (medium.tymed == TYMED_HGLOBAL) return TextFromGlobal(medium.hGlobal);
    if (medium.tymed == TYMED_ISTREAM && medium.pstm) return TextFromStream(*medium.pstm);
  }
  return {};
}

bool WriteText(IDataObject& data, CLIPFORMAT format, std::string_view text) {
  FORMATETC given = FormatOf(format, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  GlobalMemory memory = TextToGlobal(text);
  medium.hGlobal = memory.Get();
  // Taken over only when the data accepts it.
  if (FAILED(data.SetData(&given, &medium, TRUE))) return false;
  memory.Detach();
  return true;
}

}  // namespace qv
