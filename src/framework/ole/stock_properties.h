// The standard properties that every container knows: colours, font, frame, text and Enabled.
#pragma once

#include <string>

#include "framework/com/com_ptr.h"
#include "framework/com/event_sink.h"
#include "framework/platform.h"

namespace qv {

class OleControl;
class PropertyExchange;

// The setters throw ComError for a value out of range, or when a binding forbids the change.
class StockProperties {
 public:
  explicit StockProperties(OleControl& control) : control_(control) {}

  OLE_COLOR BackColor() const { return backColor_; }
  void SetBackColor(OLE_COLOR color);
  OLE_COLOR ForeColor() const { return foreColor_; }
  void SetForeColor(OLE_COLOR color);
  // 0 is flat and 1 sunken.
  short Appearance() const { return appearance_; }
  void SetAppearance(short appearance);
  // 0 is none and 1 a single line.
  short BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(short style);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

  // The control's own font object. A change to it is a change of the property.
  ComPtr<IFont> GetFont();
  // Takes a copy.
  void SetFont(IUnknown* font);
  LOGFONT LogFont();

  // What the properties ask of the control's window.
  DWORD WindowStyle() const;
  DWORD ExtendedWindowStyle() const;
  // The pixels that the frame takes from the width, and from the height.
  int FrameThickness() const;

  void Exchange(PropertyExchange& exchange);

 private:
  template <typename T>
  void Change(DISPID property, T& field, const T& value, void (OleControl::*onChanged)());
  void RequireEdit(DISPID property);
  void Announce(DISPID property, void (OleControl::*onChanged)());
  void UseFont(ComPtr<IFont> font);
  void ExchangeFont(PropertyExchange& exchange);
  void Reset();
  void ApplyToWindow();

  static constexpr OLE_COLOR kSystemColor = 0x80000000;
  static constexpr OLE_COLOR kDefaultBackColor = kSystemColor | COLOR_WINDOW;
  static constexpr OLE_COLOR kDefaultForeColor = kSystemColor | COLOR_WINDOWTEXT;

  OleControl& control_;
  OLE_COLOR backColor_ = kDefaultBackColor;
  OLE_COLOR foreColor_ = kDefaultForeColor;
  short appearance_ = 0;
  short borderStyle_ = 0;
  bool enabled_ = true;
  std::string text_;
  ComPtr<IFont> font_;  // Made when it is first needed.
  Connection fontChanges_;
};

}  // namespace qv
