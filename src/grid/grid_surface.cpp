/*
 * Keeps GDI objects for reuse, wraps a device context for its lifetime, and tracks which part of a
 * window is shown inverted. The cache makes an object on first request and keeps the handle, so
 * callers only borrow it. The inverted region relies on a second inversion undoing the first, so
 * its record must match the screen.
 */
#include "grid/grid_surface.h"

#include <cstring>

#include "framework/ui/resources.h"

namespace qv {
namespace {

template <typename Cache, typename Key, typename Create>
auto FindOrCreate(Cache& cache, const Key& key, Create create) {
  // A failed creation leaves an empty entry, so the next request tries again.
  auto& object = cache[key];
  if (!object) object.Reset(create());
  return object.Get();
}

// Every attribute counts, but not what lies behind the end of the face name.
std::string KeyOf(const LOGFONT& font) {
  std::string key(reinterpret_cast<const char*>(&font), offsetof(LOGFONT, lfFaceName));
  return key.append(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

void Invert(HDC dc, const Region& region) {
  RECT box{};
  // GetRgnBox gives 0 on error and NULLREGION for an empty region; both are skipped.
  if (GetRgnBox(region.Get(), &box) > NULLREGION) InvertRgn(dc, region.Get());
}

}  // namespace

HBRUSH GdiCache::GetBrush(COLORREF color) {
  return FindOrCreate(brushes_, color, [&] { return CreateSolidBrush(color); });
}

HPEN GdiCache::GetPen(int style, int width, COLORREF color) {
  return FindOrCreate(pens_, std::tuple{style, width, color},
                      [&] { return CreatePen(style, width, color); });
}

HFONT GdiCache::GetFont(const LOGFONT& font) {
  return FindOrCreate(fonts_, KeyOf(font), [&] { return CreateBoundedFont(font).Detach(); });
}

HBITMAP GdiCache::GetBitmap(int id) {
  return FindOrCreate(bitmaps_, id, [&] { return LoadBitmapResource(id).Detach(); });
}

HBRUSH GdiCache::GetPatternBrush(int id) {
  const HBITMAP pattern = GetBitmap(id);
  if (!pattern) return nullptr;
  return FindOrCreate(patterns_, id, [&] { return CreatePatternBrush(pattern); });
}

CQVGridDC::CQVGridDC(HWND window)
    : window_(window),
      dc_(window ? GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS)
                 : CreateCompatibleDC(nullptr)) {}

CQVGridDC::~CQVGridDC() {
  // Stock objects push out the font, brush and pen, since GDI objects should not be deleted while
  // selected.
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  SelectObject(dc_, GetStockObject(GRAY_BRUSH));
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  if (window_) {
    ReleaseDC(window_, dc_);
  } else {
    DeleteDC(dc_);
  }
}

void InvertedRegion::Show(Region wanted, HDC windowDC) {
  // Only the difference is inverted, which avoids flicker. Going from 0..10 to 5..15 flips 0..5
  // and 10..15.
  CombineRgn(region_.Get(), region_.Get(), wanted.Get(), RGN_XOR);
  Invert(windowDC, region_);
  region_ = std::move(wanted);
}

void InvertedRegion::Repeat(HDC dc) const { Invert(dc, region_); }

void InvertedRegion::Scroll(const RECT& band, POINT by) {
  const Region inside = RectRegion(band);
  const Region moved = RectRegion({});
  // The part inside the band must be taken before it is cut from the record. With band 0..100 and
  // a shift of -20, 10..50 becomes -10..30 and is clipped to 0..30.
  CombineRgn(moved.Get(), region_.Get(), inside.Get(), RGN_AND);
  OffsetRgn(moved.Get(), by.x, by.y);
  CombineRgn(moved.Get(), moved.Get(), inside.Get(), RGN_AND);
  CombineRgn(region_.Get(), region_.Get(), inside.Get(), RGN_DIFF);
  CombineRgn(region_.Get(), region_.Get(), moved.Get(), RGN_OR);
}

}  // namespace qv
