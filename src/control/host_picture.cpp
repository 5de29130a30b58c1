#include "control/host_picture.h"

#include <utility>

#include "framework/ole/himetric.h"

namespace qv {
namespace {

Bitmap Render(IPicture& picture) {
  SIZE extent{};
  if (FAILED(picture.get_Width(&extent.cx)) || FAILED(picture.get_Height(&extent.cy))) return {};
  const RECT rect = RectAt({}, HimetricToPixels(extent));
  if (IsEmpty(rect)) return {};
  OffscreenDc canvas(ClientDc(nullptr).Get(), SizeOf(rect));
  if (!canvas) return {};
  FillSolid(canvas.Get(), rect, RGB(255, 255, 255));
  // A picture measures upwards from its bottom edge.
  const HRESULT result = picture.Render(canvas.Get(), 0, 0, rect.right, rect.bottom, 0, extent.cy,
                                        extent.cx, -extent.cy, &rect);
  return SUCCEEDED(result) ? canvas.TakeBitmap() : Bitmap();
}

}  // namespace

HostPicture::HostPicture(ComPtr<IPicture> picture, qv::Bitmap rendering)
    : picture_(std::move(picture)), rendering_(std::move(rendering)) {}

std::shared_ptr<const HostPicture> HostPicture::From(IUnknown* object) {
  ComPtr<IPicture> picture = Query<IPicture>(object);
  short type = PICTYPE_NONE;
  if (!picture || FAILED(picture->get_Type(&type)) || type <= PICTYPE_NONE) return nullptr;
  qv::Bitmap rendering;
  if (type != PICTYPE_BITMAP) {
    rendering = Render(*picture);
    if (!rendering) return nullptr;
  }
  return std::make_shared<HostPicture>(std::move(picture), std::move(rendering));
}

HBITMAP HostPicture::Bitmap() const {
  if (rendering_) return rendering_.Get();
  OLE_HANDLE handle = 0;
  picture_->get_Handle(&handle);
  return static_cast<HBITMAP>(LongToHandle(static_cast<LONG>(handle)));
}

}  // namespace qv
