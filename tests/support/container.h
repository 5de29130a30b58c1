// The test container: hosts the built, registered DLLs as a form would.
//
//   TEST_F(ControlTest, AHandlerCanRefuseASheet) {
//     grid.On("OnActivateSheet", [](Event& event) { event.Set(1, true); });
//     grid.Call("ActivateSheet", 1);
//     EXPECT_EQ(grid.TakeEvents("OnActivateSheet"), "OnActivateSheet(1, False)");
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/com/com_ptr.h"
#include "framework/com/event_sink.h"
#include "framework/ole/site.h"
#include "support/property_bag.h"
#include "support/ui.h"
#include "support/value.h"

namespace qv {

enum class Build { kDao, kOdbc };
inline constexpr Build kBothBuilds[] = {Build::kDao, Build::kOdbc};

std::string NameOf(Build build);                 // "QuorvexDao"
std::string BuiltFile(const std::string& name);  // its path, beside the test program
std::string LibraryPath(Build build);
HRESULT CallEntryPoint(Build build, const char* name);  // one that takes no arguments
// The first call for a build registers its DLL.
CLSID ControlClassId(Build build);
// One of the build's creatable objects: CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS").
Value CreateObjectOf(Build build, std::string_view name);
// What the build's DllCanUnloadNow says.
bool CanUnloadNow(Build build);

// Runs VBScript with `object` as `Grid`; `Sub Grid_<event>` gets its events meanwhile. A script
// error throws. Returns the script's variable `Result`, if it has one.
Value RunScriptOn(IDispatch& object, std::string_view text);

// An event while it is being handled.
class Event {
 public:
  Event(std::string name, const EventArguments& arguments)
      : name_(std::move(name)), arguments_(arguments) {}

  const std::string& Name() const { return name_; }
  Value operator[](int index) const;  // counted from 0
  // Answers a by-reference argument.
  template <class T>
  void Set(int index, const T& value) {
    Store(index, DispatchArgument(value).Passed());
  }
  std::string Describe() const;  // OnCellClick(1, 0, 2, 3)

 private:
  void Store(int index, const VARIANT& value);

  std::string name_;
  const EventArguments& arguments_;
};

// What a control saved: the bytes of a stream, a storage or a property bag. None is a new control.
using SavedState = std::variant<std::monostate, std::string, ComPtr<IStorage>, ComPtr<PropertyBag>>;
enum class Medium { kStream, kStorage, kPropertyBag };
inline constexpr Medium kAllMedia[] = {Medium::kStream, Medium::kStorage, Medium::kPropertyBag};

struct ControlOptions {
  Build build = Build::kDao;
  bool userMode = true;
  bool activate = true;  // false leaves it without a window
  RECT bounds = {0, 0, 500, 300};
  SavedState state{};
  // As a form does: each key goes to the control's TranslateAccelerator before it is dispatched.
  bool translatesKeys = true;
};

// One control on its site. It is also the control's automation object: Get, Put, Call. Keys
// from PressKey and TypeText pass its TranslateAccelerator first, as in a host's message loop,
// unless its options say otherwise.
class HostedControl : public Value {
 public:
  using Handler = std::function<void(Event&)>;

  explicit HostedControl(const qv::Window& window);  // nothing is open yet
  HostedControl(const qv::Window& window, const ControlOptions& options);
  ~HostedControl();
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  // Replaces the control with a new one. Handlers stay; the event log starts afresh.
  void Open(const ControlOptions& options = {});
  // Closes the control and gives up every reference to it; a handler may do this.
  void Close();

  SavedState Save(Medium medium = Medium::kStream) const;
  // Saves, then opens a new control from what was saved.
  void Reload(Medium medium = Medium::kStream);
  // Loads into the control that is open.
  void Load(const SavedState& state);
  // The property as it comes: a Value could neither copy nor clear it.
  VARIANT GridSettings() const;

  ControlSite& Site() const { return *site_.Get(); }  // ambients, verbs, bounds
  HWND Window() const { return site_->ControlWindow(); }
  template <class Interface>
  ComPtr<Interface> Query() const {
    return qv::Query<Interface>(Object());
  }
  void Resize(int width, int height);
  void SetUserMode(bool userMode);
  void Focus();  // UI-activates

  // Sets the handler of an event; null removes it. Whatever it throws fails the test.
  void On(const std::string& event, Handler handler);
  // Empties the log. Returns its events as they arrived, before any handler, joined by "; ":
  // those named in `names` (separated by blanks), or all of them.
  std::string TakeEvents(std::string_view names = {});
  // The same without the arguments, joined by blanks.
  std::string TakeEventNames(std::string_view names = {});

  Value RunScript(std::string_view text);  // see RunScriptOn

 private:
  struct LoggedEvent {
    std::string name;
    std::string text;
  };

  void OnEvent(DISPID id, const EventArguments& arguments);
  std::vector<LoggedEvent> Take(std::string_view names);

  HWND parent_;
  ControlOptions options_;
  ComPtr<ControlSite> site_;
  Connection events_;
  ComPtr<ITypeInfo> eventInterface_;
  std::map<std::string, Handler> handlers_;
  std::vector<LoggedEvent> log_;
  ScopedMessageFilter accelerators_;
};

// A new, active control of the DAO build in user mode, with an empty event log. For another kind,
// `grid.Open({.userMode = false})`; for a second one, `HostedControl other(window, {...})`.
class ControlTest : public testing::Test {
 protected:
  void SetUp() override;

  TestFrame window;
  HostedControl grid{window};
};

}  // namespace qv
