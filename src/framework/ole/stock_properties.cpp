#include "framework/ole/stock_properties.h"

#include <functional>
#include <utility>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/guard.h"
#include "framework/ole/ole_control.h"
#include "framework/ole/property_exchange.h"
#include "framework/text.h"

namespace qv {
namespace {

struct FontDescription {
  static constexpr int kUnitsPerPoint = 10000;

  static FontDescription Of(IFont& font);
  ComPtr<IFont> Create() const;

  std::string name = "MS Sans Serif";
  int size = 12 * kUnitsPerPoint;
  short weight = FW_NORMAL;
  short charset = DEFAULT_CHARSET;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
};

FontDescription FontDescription::Of(IFont& font) {
  const auto flag = [&font](auto getter) {
    BOOL value = FALSE;
    ThrowIfFailed((font.*getter)(&value));
    return value != FALSE;
  };
  FontDescription description;
  Bstr name;
  ThrowIfFailed(font.get_Name(name.Put()));
  description.name = FromBstr(name.Get());
  CY size{};
  ThrowIfFailed(font.get_Size(&size));
  description.size = static_cast<int>(size.int64);
  ThrowIfFailed(font.get_Weight(&description.weight));
  ThrowIfFailed(font.get_Charset(&description.charset));
  description.italic = flag(&IFont::get_Italic);
  description.underline = flag(&IFont::get_Underline);
  description.strikethrough = flag(&IFont::get_Strikethrough);
  return description;
}

ComPtr<IFont> FontDescription::Create() const {
  std::wstring wideName = Widen(name);
  FONTDESC description{sizeof description, wideName.data(), {}, weight, charset, italic,
                       underline,          strikethrough};
  description.cySize.int64 = size;
  ComPtr<IFont> font;
  ThrowIfFailed(OleCreateFontIndirect(&description, IID_IFont, font.PutVoid()));
  return font;
}

// An object of its own, so that the font does not keep the control alive.
class FontWatcher final : public ComObject<IPropertyNotifySink> {
 public:
  explicit FontWatcher(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

  HRESULT STDMETHODCALLTYPE OnChanged(DISPID /*property*/) override {
    const ComPtr<FontWatcher> alive(this);
    return GuardCom([&] { onChanged_(); });
  }
  HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID /*property*/) override { return S_OK; }

 private:
  std::function<void()> onChanged_;
};

void RequireZeroOrOne(short value) {
  if (value != 0 && value != 1) throw ComError(CTL_E_INVALIDPROPERTYVALUE);
}

void ReplaceStyle(HWND window, int index, DWORD mask, DWORD bits) {
  const auto style = static_cast<DWORD>(GetWindowLong(window, index));
  SetWindowLong(window, index, static_cast<LONG>((style & ~mask) | (bits & mask)));
}

}  // namespace

const DispatchTable<OleControl> kStockMembers{
    Method({DISPID_REFRESH, "Refresh"},
           [](OleControl& control) {
             control.InvalidateControl();
             if (control.Hwnd()) UpdateWindow(control.Hwnd());
           }),
    Property(
        {DISPID_APPEARANCE, "Appearance"},
        [](OleControl& control) { return control.Stock().Appearance(); },
        [](OleControl& control, short value) { control.Stock().SetAppearance(value); }),
    Property(
        {DISPID_BACKCOLOR, "BackColor"},
        [](OleControl& control) { return control.Stock().BackColor(); },
        [](OleControl& control, OLE_COLOR value) { control.Stock().SetBackColor(value); }),
    Property(
        {DISPID_BORDERSTYLE, "BorderStyle"},
        [](OleControl& control) { return control.Stock().BorderStyle(); },
        [](OleControl& control, short value) { control.Stock().SetBorderStyle(value); }),
    Property(
        {DISPID_ENABLED, "Enabled"}, [](OleControl& control) { return control.Stock().Enabled(); },
        [](OleControl& control, bool value) { control.Stock().SetEnabled(value); }),
    Property(
        {DISPID_FONT, "Font"},
        [](OleControl& control) { return Query<IDispatch>(control.Stock().GetFont().Get()); },
        [](OleControl& control, IDispatch* value) { control.Stock().SetFont(value); }),
    Property(
        {DISPID_FORECOLOR, "ForeColor"},
        [](OleControl& control) { return control.Stock().ForeColor(); },
        [](OleControl& control, OLE_COLOR value) { control.Stock().SetForeColor(value); }),
    Property(
        {DISPID_TEXT, "Text"}, [](OleControl& control) { return control.Stock().Text(); },
        [](OleControl& control, const std::string& value) { control.Stock().SetText(value); }),
    ReadOnly({DISPID_HWND, "hWnd"},
             [](OleControl& control) { return HandleToLong(control.Hwnd()); }),
};

void StockProperties::RequireEdit(DISPID property) {
  if (!control_.RequestEdit(property)) throw ComError(CTL_E_SETNOTPERMITTED);
}

void StockProperties::Announce(DISPID property, void (OleControl::*onChanged)()) {
  const ComPtr<OleControl> alive(&control_);
  control_.SetModified();
  (control_.*onChanged)();
  control_.NotifyChanged(property);
}

template <typename T>
void StockProperties::Change(DISPID property, T& field, const T& value,
                             void (OleControl::*onChanged)()) {
  RequireEdit(property);
  field = value;
  ApplyToWindow();
  Announce(property, onChanged);
}

void StockProperties::SetBackColor(OLE_COLOR color) {
  Change(DISPID_BACKCOLOR, backColor_, color, &OleControl::OnBackColorChanged);
}

void StockProperties::SetForeColor(OLE_COLOR color) {
  Change(DISPID_FORECOLOR, foreColor_, color, &OleControl::OnForeColorChanged);
}

void StockProperties::SetAppearance(short appearance) {
  RequireZeroOrOne(appearance);
  Change(DISPID_APPEARANCE, appearance_, appearance, &OleControl::InvalidateControl);
}

void StockProperties::SetBorderStyle(short style) {
  RequireZeroOrOne(style);
  Change(DISPID_BORDERSTYLE, borderStyle_, style, &OleControl::OnBorderStyleChanged);
}

void StockProperties::SetEnabled(bool enabled) {
  Change(DISPID_ENABLED, enabled_, enabled, &OleControl::InvalidateControl);
}

void StockProperties::SetText(const std::string& text) {
  Change(DISPID_TEXT, text_, text, &OleControl::InvalidateControl);
}

ComPtr<IFont> StockProperties::GetFont() {
  if (!font_) {
    const ComPtr<IFont> ambient = control_.Container().AmbientFont();
    UseFont((ambient ? FontDescription::Of(*ambient) : FontDescription{}).Create());
  }
  return font_;
}

void StockProperties::SetFont(IUnknown* font) {
  const ComPtr<IFont> source = Query<IFont>(font);
  if (!source) throw ComError(CTL_E_INVALIDPROPERTYVALUE);
  RequireEdit(DISPID_FONT);
  UseFont(FontDescription::Of(*source).Create());
  Announce(DISPID_FONT, &OleControl::OnFontChanged);
}

LOGFONT StockProperties::LogFont() {
  const ComPtr<IFont> font = GetFont();
  HFONT handle = nullptr;
  ThrowIfFailed(font->get_hFont(&handle));
  LOGFONT logFont{};
  GetObject(handle, sizeof logFont, &logFont);
  return logFont;
}

void StockProperties::UseFont(ComPtr<IFont> font) {
  const auto watcher =
      MakeCom<FontWatcher>([this] { Announce(DISPID_FONT, &OleControl::OnFontChanged); });
  fontChanges_ = Connection(*font, IID_IPropertyNotifySink, *watcher->AsUnknown());
  font_ = std::move(font);
}

DWORD StockProperties::WindowStyle() const {
  return (borderStyle_ ? WS_BORDER : 0) | (enabled_ ? 0 : WS_DISABLED);
}

DWORD StockProperties::ExtendedWindowStyle() const { return appearance_ ? WS_EX_CLIENTEDGE : 0; }

int StockProperties::FrameThickness() const {
  constexpr int kSunkenEdges = 4;
  constexpr int kBorderLines = 2;
  return (appearance_ ? kSunkenEdges : 0) + (borderStyle_ ? kBorderLines : 0);
}

void StockProperties::ApplyToWindow() {
  HWND window = control_.Hwnd();
  if (!window) return;
  EnableWindow(window, enabled_);
  ReplaceStyle(window, GWL_STYLE, WS_BORDER, WindowStyle());
  ReplaceStyle(window, GWL_EXSTYLE, WS_EX_CLIENTEDGE, ExtendedWindowStyle());
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StockProperties::Reset() {
  const ContainerLink& container = control_.Container();
  backColor_ = container.AmbientColor(DISPID_AMBIENT_BACKCOLOR, kDefaultBackColor);
  foreColor_ = container.AmbientColor(DISPID_AMBIENT_FORECOLOR, kDefaultForeColor);
  appearance_ = 0;
  borderStyle_ = 0;
  enabled_ = true;
  text_.clear();
  fontChanges_.Disconnect();
  font_.Reset();
}

void StockProperties::Exchange(PropertyExchange& exchange) {
  if (exchange.IsLoading()) Reset();
  exchange.Text("Text", text_);
  exchange.Long("ForeColor", foreColor_);
  exchange.Long("BackColor", backColor_);
  if (!exchange.IsResetting()) ExchangeFont(exchange);
  exchange.Short("BorderStyle", borderStyle_);
  exchange.Bool("Enabled", enabled_);
  exchange.Short("Appearance", appearance_);
  if (exchange.IsLoading()) ApplyToWindow();
}

void StockProperties::ExchangeFont(PropertyExchange& exchange) {
  FontDescription font = FontDescription::Of(*GetFont());
  exchange.Text("FontName", font.name);
  exchange.Long("FontSize", font.size);
  exchange.Short("FontWeight", font.weight);
  exchange.Short("FontCharset", font.charset);
  exchange.Bool("FontItalic", font.italic);
  exchange.Bool("FontUnderline", font.underline);
  exchange.Bool("FontStrikethrough", font.strikethrough);
  if (exchange.IsLoading()) UseFont(font.Create());
}

}  // namespace qv
