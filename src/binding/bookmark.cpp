/*
 * Converts bookmarks between plain bytes and the VARIANT byte arrays that carry them through COM.
 */
#include "binding/bookmark.h"

#include <algorithm>

#include "binding/ole_db.h"

namespace qv {
namespace {

constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

// A standard bookmark is a single byte, the code itself.
CQVBookmark Standard(BYTE code) { return CQVBookmark({&code, 1}); }

}  // namespace

CQVBookmark CQVBookmark::First() { return Standard(DBBMK_FIRST); }

CQVBookmark CQVBookmark::Last() { return Standard(DBBMK_LAST); }

HRESULT CQVBookmark::ToVariant(VARIANT& variant) const {
  // Clearing leaves VT_EMPTY, which is already the result for an empty bookmark. The variant must
  // be initialised beforehand.
  if (const HRESULT cleared = VariantClear(&variant); FAILED(cleared) || IsEmpty()) return cleared;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes_.size()));
  if (!array) return E_OUTOFMEMORY;
  std::ranges::copy(Bytes(), static_cast<BYTE*>(array->pvData));
  variant.vt = kByteArray;
  variant.parray = array;
  return S_OK;
}

HRESULT CQVBookmark::FromVariant(const VARIANT& variant) {
  // The type must match exactly, so an array passed with VT_BYREF is refused too.
  if (variant.vt != kByteArray || !variant.parray || variant.parray->cDims != 1)
    return E_INVALIDARG;
  Set({static_cast<const BYTE*>(variant.parray->pvData), variant.parray->rgsabound[0].cElements});
  return S_OK;
}

}  // namespace qv
