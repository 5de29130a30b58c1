// A property bag in memory, whose contents a test may read and change.
#pragma once

#include <map>
#include <string>

#include "framework/com/com_object.h"
#include "framework/com/variant.h"

namespace qv {

class PropertyBag final : public ComObject<IPropertyBag> {
 public:
  HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
  HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override;

  std::map<std::string, Variant> values;
};

}  // namespace qv
