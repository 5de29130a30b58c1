// A control's hold on its container: the client site and the ambient properties behind it.
#pragma once

#include <optional>

#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"

namespace qv {

class ContainerLink {
 public:
  void SetSite(IOleClientSite* site);
  // The site's interfaces come counted, since a call to the container can end the link.
  template <class Interface = IOleClientSite>
  ComPtr<Interface> Site() const {
    return Query<Interface>(site_.Get());
  }

  // Nothing when the container does not offer the property in that type.
  std::optional<Variant> Ambient(DISPID property, VARTYPE type) const;
  OLE_COLOR AmbientColor(DISPID property, OLE_COLOR fallback) const;
  ComPtr<IFont> AmbientFont() const;
  // A container that does not say is running, not designing.
  bool IsUserMode() const;
  void ForgetAmbients() { userMode_.reset(); }

 private:
  ComPtr<IOleClientSite> site_;
  mutable std::optional<bool> userMode_;  // Remembered because every event asks.
};

}  // namespace qv
