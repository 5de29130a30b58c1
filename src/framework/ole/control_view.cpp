/*
 * Draws the control for its container, and offers the same picture as a metafile to those who ask
 * for data. Draw paints straight onto ordinary device contexts but goes through a bitmap for
 * classic metafiles, and GetData takes that second path into a metafile of its own. NotifyChanged
 * tells the one view sink and the data sinks that the picture has changed.
 */
#include "framework/ole/control_view.h"

#include <urlmon.h>

#include <algorithm>
#include <new>
#include <vector>

#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "framework/ole/control_parts.h"
#include "framework/ui/gdi.h"

namespace qv {
namespace {

struct MetafileCloser {
  void operator()(HMETAFILE metafile) const { DeleteMetaFile(metafile); }
};
// Closing a metafile context yields a metafile, which must be deleted as well. This serves a
// drawing abandoned by an exception.
struct MetafileDcCloser {
  void operator()(HDC dc) const { DeleteMetaFile(CloseMetaFile(dc)); }
};

// The index -1 means the whole content. QueryGetData and EnumFormatEtc both read this, so what is
// listed and what is accepted stay the same.
constexpr FORMATETC kPictureFormat{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};

// A container draws in units of its own choosing, a control in pixels. Returns the bounds in those.
RECT SwitchToDeviceUnits(HDC dc, const RECT& bounds) {
  POINT corners[] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
  // Must come before the mapping is reset, since it converts by the container's mapping.
  LPtoDP(dc, corners, 2);
  // A world transform can be set only in advanced mode.
  if (GetGraphicsMode(dc) == GM_ADVANCED) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  const auto [left, right] = std::minmax(corners[0].x, corners[1].x);
  // An axis that runs upwards gives the corners in reverse: y values of 300 and 100 become top 100
  // and bottom 300.
  const auto [top, bottom] = std::minmax(corners[0].y, corners[1].y);
  return {left, top, right, bottom};
}

}  // namespace

ControlView::ControlView(OleControl& control) : ComPart(*control.AsUnknown()), control_(control) {}

void ControlView::NotifyChanged() {
  const ComPtr<OleControl> alive(&control_);
  // A local copy, because the callback may call SetAdvise and replace viewSink_ while the sink is
  // still in use.
  if (const ComPtr<IAdviseSink> sink = viewSink_) {
    // Dropped before the call, so that a change made during the callback does not notify the sink
    // again.
    if (viewFlags_ & ADVF_ONLYONCE) viewSink_.Reset();
    sink->OnViewChange(DVASPECT_CONTENT, -1);
  }
  if (dataSinks_) dataSinks_->SendOnDataChange(this, 0, 0);
}

HRESULT ControlView::Draw(DWORD aspect, LONG /*index*/, void* /*aspectInfo*/,
                          DVTARGETDEVICE* /*device*/, HDC /*targetDc*/, HDC dc, const RECTL* bounds,
                          const RECTL* /*metafileBounds*/,
                          BOOL(STDMETHODCALLTYPE* /*proceed*/)(ULONG_PTR),
                          ULONG_PTR /*proceedArgument*/) {
  if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_DOCPRINT) return DV_E_DVASPECT;
  if (!dc || !bounds) return E_INVALIDARG;
  const RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    // Needed because SwitchToDeviceUnits overwrites the container's mapping mode and origins.
    const SavedDc saved(dc);
    // OBJ_METADC is the classic kind only. An enhanced metafile has a type of its own and is drawn
    // on directly.
    if (GetObjectType(dc) == OBJ_METADC) {
      DrawThroughBitmap(dc, rect);
    } else {
      control_.OnDraw(dc, SwitchToDeviceUnits(dc, rect));
    }
  });
}

// A classic metafile cannot measure text, clip by region or be read back, all of which drawing
// code takes for granted.
void ControlView::DrawThroughBitmap(HDC dc, const RECT& bounds) {
  const SIZE size = control_.GetControlSize();
  const RECT whole = RectAt({}, size);
  // A control without area draws nothing, and so no bitmap of zero size is asked for.
  if (IsEmpty(whole)) return;
  const ClientDc screen(nullptr);
  OffscreenDc canvas(screen.Get(), size);
  if (!canvas) throw std::bad_alloc();
  FillSolid(canvas.Get(), whole, GetSysColor(COLOR_WINDOW));
  control_.OnDraw(canvas.Get(), whole);
  // GetDIBits needs a bitmap that is not selected into a device context, so it is taken out of the
  // canvas first.
  const Bitmap bitmap = canvas.TakeBitmap();

  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Rows are padded to four bytes. Five pixels take 15 bytes and get (15 + 3) / 4 * 4 = 16, while
  // four take 12 and stay at 12.
  const std::size_t stride = (3 * static_cast<std::size_t>(size.cx) + 3) / 4 * 4;
  std::vector<std::byte> pixels(stride * size.cy);
  if (!GetDIBits(screen.Get(), bitmap.Get(), 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS)) {
    throw ComError(VIEW_E_DRAW);
  }
  // The bounds are in the units of the receiving context, whose mapping is left alone here, so the
  // copy scales the pixels to fit.
  StretchDIBits(dc, bounds.left, bounds.top, Width(bounds), Height(bounds), 0, 0, size.cx, size.cy,
                pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

GlobalMemory ControlView::RenderMetafilePicture() {
  const SIZE size = control_.GetControlSize();
  UniqueHandle<HDC, MetafileDcCloser> dc(CreateMetaFile(nullptr));
  if (!dc) throw std::bad_alloc();
  SetWindowOrgEx(dc.Get(), 0, 0, nullptr);
  // The window is as large as the control in pixels, so the bitmap fills it one to one. Whoever
  // plays the metafile sets the final size.
  SetWindowExtEx(dc.Get(), size.cx, size.cy, nullptr);
  DrawThroughBitmap(dc.Get(), RectAt({}, size));
  // Detach keeps the closer from closing the context a second time.
  UniqueHandle<HMETAFILE, MetafileCloser> metafile(CloseMetaFile(dc.Detach()));
  if (!metafile) throw std::bad_alloc();

  // The size is in hundredths of a millimetre, as OLE extents are, so 2540 is one inch. The
  // metafile is given up only once the block exists, so a failed allocation still frees it.
  GlobalMemory picture = AllocateGlobal(sizeof(METAFILEPICT));
  *LockedMemory(picture.Get()).As<METAFILEPICT>() = {MM_ANISOTROPIC, control_.extent_.cx,
                                                     control_.extent_.cy, metafile.Detach()};
  return picture;
}

HRESULT ControlView::GetColorSet(DWORD /*aspect*/, LONG /*index*/, void* /*aspectInfo*/,
                                 DVTARGETDEVICE* /*device*/, HDC /*targetDc*/,
                                 LOGPALETTE** colors) {
  if (colors) *colors = nullptr;
  return S_FALSE;
}

HRESULT ControlView::SetAdvise(DWORD /*aspects*/, DWORD flags, IAdviseSink* sink) {
  // There is one sink at a time: a new one replaces the old, and null ends the connection.
  viewSink_ = sink;
  viewFlags_ = flags;
  if (sink && (flags & ADVF_PRIMEFIRST)) NotifyChanged();
  return S_OK;
}

HRESULT ControlView::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = DVASPECT_CONTENT;
  if (flags) *flags = viewFlags_;
  // Detaching a copy gives the caller a reference of its own and leaves the view's in place.
  if (sink) *sink = ComPtr(viewSink_).Detach();
  return S_OK;
}

HRESULT ControlView::GetExtent(DWORD aspect, LONG /*index*/, DVTARGETDEVICE* /*device*/,
                               SIZEL* extent) {
  return control_.parts_->embedding.GetExtent(aspect, extent);
}

HRESULT ControlView::QueryGetData(FORMATETC* format) {
  if (!format) return E_POINTER;
  if (format->cfFormat != kPictureFormat.cfFormat) return DV_E_FORMATETC;
  if (format->dwAspect != kPictureFormat.dwAspect) return DV_E_DVASPECT;
  // tymed is a set of bits, so a caller who accepts TYMED_MFPICT among others is served.
  return (format->tymed & kPictureFormat.tymed) ? S_OK : DV_E_TYMED;
}

HRESULT ControlView::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  *medium = {};
  if (const HRESULT offered = QueryGetData(format); FAILED(offered)) return offered;
  const ComPtr<OleControl> alive(&control_);
  return GuardCom([&] {
    // tymed is set last, so if rendering throws, the medium still says that it holds nothing. On
    // success the caller owns the block and the metafile in it.
    medium->hMetaFilePict = RenderMetafilePicture().Detach();
    medium->tymed = TYMED_MFPICT;
  });
}

HRESULT ControlView::GetCanonicalFormatEtc(FORMATETC* /*format*/, FORMATETC* canonical) {
  if (!canonical) return E_POINTER;
  canonical->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT ControlView::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (!formats) return E_POINTER;
  *formats = nullptr;
  FORMATETC format = kPictureFormat;
  // Data can only be fetched, so the other direction has no formats to list.
  return direction == DATADIR_GET ? CreateFormatEnumerator(1, &format, formats) : E_NOTIMPL;
}

HRESULT ControlView::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) {
  if (!format || !sink || !cookie) return E_POINTER;
  const HRESULT created = dataSinks_ ? S_OK : CreateDataAdviseHolder(dataSinks_.Put());
  // The holder is given this object as the source from which it can fetch data for the sink.
  return FAILED(created) ? created : dataSinks_->Advise(this, format, flags, sink, cookie);
}

HRESULT ControlView::DUnadvise(DWORD cookie) {
  return dataSinks_ ? dataSinks_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT ControlView::EnumDAdvise(IEnumSTATDATA** connections) {
  if (!connections) return E_POINTER;
  *connections = nullptr;
  return dataSinks_ ? dataSinks_->EnumAdvise(connections) : S_OK;
}

}  // namespace qv
