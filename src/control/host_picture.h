// A picture object that the host has handed over, as a cell's picture.
#pragma once

#include <memory>

#include "framework/com/com_ptr.h"
#include "framework/ui/gdi.h"
#include "model/cell_properties.h"

namespace qv {

// Holds the object, which goes on owning its handle. Icons and metafiles are drawn into a bitmap.
class HostPicture final : public CellPicture {
 public:
  // Null for anything but a picture with something in it.
  static std::shared_ptr<const HostPicture> From(IUnknown* object);
  HostPicture(ComPtr<IPicture> picture, qv::Bitmap rendering);

  IPicture* Object() const { return picture_.Get(); }
  HBITMAP Bitmap() const override;

 private:
  ComPtr<IPicture> picture_;
  qv::Bitmap rendering_;  // Null when the picture is a bitmap itself.
};

}  // namespace qv
