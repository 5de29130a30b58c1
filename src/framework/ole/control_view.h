// A control's picture, for a container that draws it itself or keeps it as a metafile.
#pragma once

#include "framework/com/com_object.h"
#include "framework/global_memory.h"

namespace qv {

class OleControl;

class ControlView final : public ComPart<IViewObject2, IDataObject> {
 public:
  explicit ControlView(OleControl& control);

  // Tells those who show or keep the picture that it is out of date.
  void NotifyChanged();

  // IViewObject2
  HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                                 HDC targetDc, HDC dc, const RECTL* bounds,
                                 const RECTL* metafileBounds,
                                 BOOL(STDMETHODCALLTYPE* proceed)(ULONG_PTR),
                                 ULONG_PTR proceedArgument) override;
  HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspectInfo,
                                        DVTARGETDEVICE* device, HDC targetDc,
                                        LOGPALETTE** colors) override;
  HRESULT STDMETHODCALLTYPE Freeze(DWORD /*aspect*/, LONG /*index*/, void* /*aspectInfo*/,
                                   DWORD* /*cookie*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Unfreeze(DWORD /*cookie*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device,
                                      SIZEL* extent) override;

  // IDataObject, with the one format CF_METAFILEPICT.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* /*format*/, STGMEDIUM* /*medium*/) override {
    return DV_E_TYMED;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* /*format*/, STGMEDIUM* /*medium*/,
                                    BOOL /*release*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                    DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** connections) override;

 private:
  void DrawThroughBitmap(HDC dc, const RECT& bounds);
  GlobalMemory RenderMetafilePicture();

  OleControl& control_;
  ComPtr<IAdviseSink> viewSink_;
  DWORD viewFlags_ = 0;
  ComPtr<IDataAdviseHolder> dataSinks_;
};

}  // namespace qv
