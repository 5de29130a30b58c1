// What a form designer's property browser asks of a control: texts, value lists and pages.
#pragma once

#include "framework/com/com_object.h"

namespace qv {

class OleControl;

class PropertyBrowsing final : public ComPart<IPerPropertyBrowsing, ISpecifyPropertyPages> {
 public:
  explicit PropertyBrowsing(OleControl& control);

  // IPerPropertyBrowsing
  HRESULT STDMETHODCALLTYPE GetDisplayString(DISPID property, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE MapPropertyToPage(DISPID property, CLSID* page) override;
  HRESULT STDMETHODCALLTYPE GetPredefinedStrings(DISPID property, CALPOLESTR* strings,
                                                 CADWORD* cookies) override;
  HRESULT STDMETHODCALLTYPE GetPredefinedValue(DISPID property, DWORD cookie,
                                               VARIANT* value) override;

  // ISpecifyPropertyPages
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

 private:
  OleControl& control_;
};

}  // namespace qv
