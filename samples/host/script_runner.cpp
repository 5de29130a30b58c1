#include "host/script_runner.h"

#include <activscp.h>

#include <utility>
#include <vector>

#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/com/com_object.h"
#include "framework/com/dispatch_client.h"
#include "framework/com/guard.h"
#include "framework/com/type_library.h"
#include "framework/text.h"

namespace qv {
namespace {

constexpr const wchar_t* kControlName = L"Grid";
constexpr const char* kHandlerPrefix = "Grid_";

class ScriptSite final : public ComObject<IActiveScriptSite, IActiveScriptSiteWindow> {
 public:
  ScriptSite(IDispatch& control, ScriptRunner::ErrorHandler onError)
      : control_(&control), onError_(std::move(onError)) {}

  HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD wanted, IUnknown** item,
                                        ITypeInfo** type) override {
    if (type) *type = nullptr;
    if (item) *item = nullptr;
    if (lstrcmpiW(name, kControlName) != 0) return TYPE_E_ELEMENTNOTFOUND;
    if ((wanted & SCRIPTINFO_IUNKNOWN) && item) *item = ComPtr<IUnknown>(control_).Detach();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError* error) override {
    return GuardCom([&] {
      EXCEPINFO exception{};
      error->GetExceptionInfo(&exception);
      const Bstr source(exception.bstrSource);
      const Bstr helpFile(exception.bstrHelpFile);
      const Bstr description(exception.bstrDescription);
      std::string text = FromBstr(description.Get());
      if (text.empty()) text = SystemErrorText(exception.scode);

      DWORD context = 0;
      ULONG line = 0;
      LONG column = 0;
      error->GetSourcePosition(&context, &line, &column);
      onError_(Printf("Line %lu: %s", line + 1, text.c_str()));
    });
  }

  HRESULT STDMETHODCALLTYPE GetLCID(LCID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

  // MsgBox needs these two.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = GetActiveWindow();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

 private:
  ComPtr<IDispatch> control_;
  ScriptRunner::ErrorHandler onError_;
};

}  // namespace

ScriptRunner::ScriptRunner(IDispatch& control, ErrorHandler onError)
    : onError_(std::move(onError)), eventInterface_(DefaultEventInterface(control)) {
  CLSID language{};
  ThrowIfFailed(CLSIDFromProgID(L"VBScript", &language));
  ThrowIfFailed(CoCreateInstance(language, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IActiveScript),
                                 engine_.PutVoid()));
  const auto site = MakeCom<ScriptSite>(control, [this](const std::string& message) {
    ++errors_;
    onError_(message);
  });
  ThrowIfFailed(engine_->SetScriptSite(site.Get()));
  ThrowIfFailed(Query<IActiveScriptParse>(engine_.Get())->InitNew());
  ThrowIfFailed(engine_->AddNamedItem(kControlName, SCRIPTITEM_ISVISIBLE));
  ThrowIfFailed(engine_->SetScriptState(SCRIPTSTATE_STARTED));
  ThrowIfFailed(engine_->GetScriptDispatch(nullptr, globals_.Put()));
  events_ = ConnectEvents(control, [this](DISPID event, const EventArguments& arguments) {
    ForwardEvent(event, arguments);
  });
}

ScriptRunner::~ScriptRunner() {
  events_.Disconnect();
  globals_.Reset();
  engine_->Close();
}

void ScriptRunner::Run(std::string_view text) {
  const int errorsBefore = errors_;
  const HRESULT result = Query<IActiveScriptParse>(engine_.Get())
                             ->ParseScriptText(Widen(text).c_str(), nullptr, nullptr, nullptr, 0, 0,
                                               SCRIPTTEXT_ISVISIBLE, nullptr, nullptr);
  if (FAILED(result) && errors_ == errorsBefore) onError_(SystemErrorText(result));
}

Variant ScriptRunner::Variable(const char* name) const {
  const DispatchClient globals(globals_.Get());
  return globals.Has(name) ? globals.Get(name) : Variant();
}

// A script can assign only to a reference to a VARIANT, so the event's typed references travel as
// copies and are written back afterwards.
void ScriptRunner::ForwardEvent(DISPID event, const EventArguments& arguments) const {
  const std::string name = kHandlerPrefix + MemberNameOf(*eventInterface_, event);
  const DISPID handler = MemberKey(name).IdIn(*globals_);
  if (handler == DISPID_UNKNOWN) return;

  const int count = arguments.Count();
  std::vector<Variant> values(count);
  std::vector<VARIANT> references(count);
  for (int i = 0; i < count; ++i) {
    values[i] = Variant(arguments[i]);
    VARIANT& reference = references[count - 1 - i];
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &values[i];
  }

  const int errorsBefore = errors_;
  DISPPARAMS params{references.data(), nullptr, static_cast<UINT>(count), 0};
  const HRESULT result = GuardCom([&] {
    ThrowIfFailed(globals_->Invoke(handler, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                   nullptr, nullptr, nullptr));
    for (int i = 0; i < count; ++i) arguments.Answer(i, std::move(values[i]));
  });
  if (FAILED(result) && errors_ == errorsBefore) onError_(name + ": " + SystemErrorText(result));
}

}  // namespace qv
