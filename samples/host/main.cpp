// An example of hosting the control: a window filled with it, driven by a VBScript file that knows
// it as `Grid` and receives its events in `Sub Grid_<event>`.
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "framework/ole/site.h"
#include "framework/scope.h"
#include "framework/ui/window.h"
#include "host/screenshot.h"
#include "host/script_runner.h"

namespace qv {
namespace {

constexpr const char* kUsage =
    "usage: quorvex_host [--odbc] [--screenshot FILE.bmp] [--quit] SCRIPT.vbs\n"
    "  --odbc        host QuorvexOdbc instead of QuorvexDao\n"
    "  --screenshot  save a picture of the window once the script has run\n"
    "  --quit        end then, instead of waiting for the window to be closed\n";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Options {
  const wchar_t* progId = L"QUORVEXDAO.QuorvexDaoCtrl.1";
  std::string screenshot;
  bool quit = false;
  std::string script;
};

std::optional<Options> ParseOptions(std::span<char*> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--odbc") {
      options.progId = L"QUORVEXODBC.QuorvexOdbcCtrl.1";
    } else if (argument == "--screenshot" && i + 1 < arguments.size()) {
      options.screenshot = arguments[++i];
    } else if (argument == "--quit") {
      options.quit = true;
    } else if (!argument.starts_with("--") && options.script.empty()) {
      options.script = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.script.empty()) return std::nullopt;
  return options;
}

class HostWindow : public Window {
 public:
  explicit HostWindow(const wchar_t* progId) {
    CLSID classId{};
    if (const HRESULT result = CLSIDFromProgID(progId, &classId); FAILED(result)) {
      throw ComError(result, "The control is not registered; run regsvr32 on it.");
    }
    CreateHwnd({.text = "Quorvex",
                .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                .rect = RectAt({60, 60}, {900, 600})});
    site_ = MakeCom<ControlSite>(Hwnd(), ClientRect(Hwnd()));
    site_->Create(classId);
    site_->InitNew();
    site_->Activate();
  }
  ~HostWindow() override { site_->Close(); }

  ComPtr<IDispatch> Control() const { return Query<IDispatch>(site_->Control()); }

  // Handles the waiting messages; false once the window has been closed.
  bool HandleMessages() {
    for (MSG message; PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);) {
      if (message.message == WM_QUIT) return false;
      if (site_->PreTranslateMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    return true;
  }

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      PostQuitMessage(0);
      return 0;
    }
    if (site_ && site_->Control()) {
      if (message == WM_SIZE && wParam != SIZE_MINIMIZED) site_->SetBounds(ClientRect(Hwnd()));
      if (message == WM_SETFOCUS) SetFocus(site_->ControlWindow());
    }
    return DefaultProc(message, wParam, lParam);
  }

  ComPtr<ControlSite> site_;
};

int Run(const Options& options) {
  const std::vector<std::uint8_t> script = ReadFileBytes(options.script);
  HostWindow window(options.progId);
  ShowWindow(window.Hwnd(), SW_SHOWNORMAL);

  bool failed = false;
  ScriptRunner runner(*window.Control(), [&](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", options.script.c_str(), message.c_str());
    failed = true;
  });
  runner.Run(std::string(script.begin(), script.end()));
  if (failed) return kExitFailure;

  RedrawWindow(window.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  bool open = window.HandleMessages();
  if (!options.screenshot.empty()) SaveScreenshot(window.Hwnd(), options.screenshot);
  while (open && !options.quit) {
    WaitMessage();
    open = window.HandleMessages();
  }
  return failed ? kExitFailure : 0;
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  const auto options = qv::ParseOptions({argv + 1, argv + argc});
  if (!options) {
    std::fputs(qv::kUsage, stderr);
    return qv::kExitUsage;
  }
  try {
    qv::ThrowIfFailed(OleInitialize(nullptr));
    const qv::ScopeExit leaveOle(OleUninitialize);
    return qv::Run(*options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return qv::kExitFailure;
  }
}
