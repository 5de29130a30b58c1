/*
 * Asks the container's site for ambient properties through IDispatch and converts each answer to
 * the type wanted. A missing site, a failed call, an empty value or an impossible conversion all
 * become nothing, which the callers replace with a default. The user mode is cached until SetSite
 * or ForgetAmbients drops it.
 */
#include "framework/ole/container_link.h"

#include "framework/com/dispatch_client.h"

namespace qv {

void ContainerLink::SetSite(IOleClientSite* site) {
  site_ = site;
  ForgetAmbients();
}

std::optional<Variant> ContainerLink::Ambient(DISPID property, VARTYPE type) const {
  const ComPtr<IDispatch> ambients = Site<IDispatch>();
  Variant value;
  if (!ambients || FAILED(InvokeDispatch(*ambients, property, DISPATCH_PROPERTYGET, {}, &value)) ||
      value.IsEmpty()) {
    return std::nullopt;
  }
  // A system colour has its top bit set, so converting between signed and unsigned would overflow.
  if (type == VT_I4 && value.vt == VT_UI4) value.vt = VT_I4;
  return value.As(type);
}

OLE_COLOR ContainerLink::AmbientColor(DISPID property, OLE_COLOR fallback) const {
  const std::optional<Variant> color = Ambient(property, VT_I4);
  // 0x80000005 arrives as a negative lVal, and the cast restores its bits.
  return color ? static_cast<OLE_COLOR>(color->lVal) : fallback;
}

ComPtr<IFont> ContainerLink::AmbientFont() const {
  const std::optional<Variant> font = Ambient(DISPID_AMBIENT_FONT, VT_UNKNOWN);
  return font ? Query<IFont>(font->punkVal) : nullptr;
}

bool ContainerLink::IsUserMode() const {
  if (!userMode_) {
    const std::optional<Variant> mode = Ambient(DISPID_AMBIENT_USERMODE, VT_BOOL);
    userMode_ = !mode || mode->ToBool();
  }
  return *userMode_;
}

}  // namespace qv
