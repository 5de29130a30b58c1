// Runs VBScript against a control through Active Scripting.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/com/com_ptr.h"
#include "framework/com/event_sink.h"
#include "framework/com/variant.h"
#include "framework/platform.h"

struct IActiveScript;

namespace qv {

// The script knows the control as `Grid`, and its `Sub Grid_<event>` receive the control's events
// for as long as the runner lives.
class ScriptRunner {
 public:
  // Called with a line such as "Line 3: Type mismatch", also for an error in an event handler.
  using ErrorHandler = std::function<void(const std::string& message)>;

  ScriptRunner(IDispatch& control, ErrorHandler onError);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void Run(std::string_view text);
  Variant Variable(const char* name) const;  // empty when the script has none of that name

 private:
  void ForwardEvent(DISPID event, const EventArguments& arguments) const;

  ErrorHandler onError_;
  int errors_ = 0;  // reported by the engine
  ComPtr<IActiveScript> engine_;
  ComPtr<IDispatch> globals_;
  ComPtr<ITypeInfo> eventInterface_;
  Connection events_;
};

}  // namespace qv
