/*
 * Hosts the built controls in a test as a container would: it registers their libraries, creates
 * the objects, and saves and reloads their state through a stream, a storage or a property bag.
 * HostedControl::Open makes a site, creates the control in it, connects its events, loads the
 * state and then activates it; Close undoes this, and Open begins with it. Events arrive in
 * OnEvent, which logs each one before it runs the test's handler, and the Take methods empty that
 * log. Scripts can be run against the control as well.
 */
#include "support/container.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "framework/com/com_error.h"
#include "framework/com/type_library.h"
#include "framework/text.h"
#include "framework/ui/resources.h"
#include "host/script_runner.h"

namespace qv {
namespace {

// The one event that the type library does not declare.
constexpr const char* kUndeclaredEvent = "ReadyStateChange";

// Finds a class by its ProgID in the registry, so the library is registered first, once for each
// build in a run. For kDao and "QuorvexDaoCtrl.1" the ProgID is "QUORVEXDAO.QuorvexDaoCtrl.1".
CLSID ClassIdOf(Build build, std::string_view name) {
  static std::set<Build> registered;
  if (registered.insert(build).second) ThrowIfFailed(CallEntryPoint(build, "DllRegisterServer"));
  CLSID id{};
  const std::string progId = ToUpper(NameOf(build)) + "." + std::string(name);
  ThrowIfFailed(CLSIDFromProgID(Widen(progId).c_str(), &id));
  return id;
}

ComPtr<IStream> StreamOf(const std::string& bytes) {
  ComPtr<IStream> stream;
  ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()));
  ThrowIfFailed(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr));
  // Writing leaves the position at the end, where a reader would find nothing.
  ThrowIfFailed(stream->Seek({}, STREAM_SEEK_SET, nullptr));
  return stream;
}

std::string BytesOf(IStream& stream) {
  // Seeking to the end yields the size, of which the low 32 bits are used, so the content has to
  // be smaller than 4 GB.
  ULARGE_INTEGER size{};
  ThrowIfFailed(stream.Seek({}, STREAM_SEEK_END, &size));
  ThrowIfFailed(stream.Seek({}, STREAM_SEEK_SET, nullptr));
  std::string bytes(size.LowPart, '\0');
  ThrowIfFailed(stream.Read(bytes.data(), size.LowPart, nullptr));
  return bytes;
}

// A compound file in memory, which is freed with the last reference to it.
ComPtr<IStorage> NewStorage() {
  ComPtr<ILockBytes> memory;
  ComPtr<IStorage> storage;
  ThrowIfFailed(CreateILockBytesOnHGlobal(nullptr, TRUE, memory.Put()));
  ThrowIfFailed(StgCreateDocfileOnILockBytes(
      memory.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put()));
  return storage;
}

}  // namespace

std::string NameOf(Build build) { return build == Build::kDao ? "QuorvexDao" : "QuorvexOdbc"; }

std::string BuiltFile(const std::string& name) {
  const std::string program = ModulePath(nullptr);
  // Keeps the program's folder with its backslash: "C:\out\tests.exe" and "a.ocx" give
  // "C:\out\a.ocx". Without a backslash, npos + 1 wraps to 0 and the bare name remains.
  return program.substr(0, program.rfind('\\') + 1) + name;
}

std::string LibraryPath(Build build) { return BuiltFile(NameOf(build) + ".ocx"); }

HRESULT CallEntryPoint(Build build, const char* name) {
  HMODULE library = LoadLibrary(LibraryPath(build).c_str());
  if (!library) throw ComError(HRESULT_FROM_WIN32(GetLastError()), "No " + LibraryPath(build));
  // Undoes only the load above, after the entry point has returned. A library that is also in use
  // elsewhere stays loaded.
  const ScopeExit unload([library] { FreeLibrary(library); });
  using EntryPoint = HRESULT(STDAPICALLTYPE*)();
  void* address = reinterpret_cast<void*>(GetProcAddress(library, name));
  // An entry point that the library does not export answers E_NOTIMPL.
  return address ? reinterpret_cast<EntryPoint>(address)() : E_NOTIMPL;
}

CLSID ControlClassId(Build build) { return ClassIdOf(build, NameOf(build) + "Ctrl.1"); }

Value CreateObjectOf(Build build, std::string_view name) {
  ComPtr<IDispatch> object;
  ThrowIfFailed(CoCreateInstance(ClassIdOf(build, name), nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IDispatch, object.PutVoid()));
  return Value(object.Get());
}

// Loading a library that is already in the process yields the same module, so the answer takes
// account of the objects that the test still holds.
bool CanUnloadNow(Build build) { return CallEntryPoint(build, "DllCanUnloadNow") == S_OK; }

Value Event::operator[](int index) const { return Value(Variant(arguments_[index])); }

void Event::Store(int index, const VARIANT& value) {
  // Only an argument passed by reference can carry a value back to the control.
  if (!(arguments_[index].vt & VT_BYREF)) {
    throw std::logic_error(Printf("Argument %d is passed by value", index));
  }
  arguments_.Answer(index, Variant(value));
}

std::string Event::Describe() const {
  std::string text = name_ + "(";
  for (int i = 0; i < arguments_.Count(); ++i) text += (i > 0 ? ", " : "") + (*this)[i].Describe();
  return text + ")";
}

HostedControl::HostedControl(const qv::Window& window)
    : parent_(window.Hwnd()), accelerators_([this](MSG& message) {
        // Holds a reference of its own, because handling the key may close the control and clear
        // site_.
        const ComPtr<ControlSite> site = site_;
        return site && options_.translatesKeys && site->PreTranslateMessage(message);
      }) {}

HostedControl::HostedControl(const qv::Window& window, const ControlOptions& options)
    : HostedControl(window) {
  Open(options);
}

HostedControl::~HostedControl() { Close(); }

void HostedControl::Open(const ControlOptions& options) {
  Close();
  options_ = options;
  log_.clear();
  site_ = MakeCom<ControlSite>(parent_, options_.bounds);
  // Set before the control exists, so that it finds the right mode from the start.
  site_->SetAmbient(DISPID_AMBIENT_USERMODE, options_.userMode);
  site_->Create(ControlClassId(options_.build));
  Value::operator=(Value(site_->Control()));

  // Must precede the connection, because OnEvent needs this interface to turn an event's id into
  // its name.
  eventInterface_ = DefaultEventInterface(*Object());
  events_ = ConnectEvents(
      *Object(), [this](DISPID id, const EventArguments& arguments) { OnEvent(id, arguments); });
  // Events are connected by now, so those raised while loading are logged too.
  Load(options_.state);
  // A handler may have closed the control in the meantime, hence the check of site_.
  if (options_.activate && site_) site_->Activate();
  PumpMessages();
}

// Disconnects first, so that what the control raises while closing is not logged. Events logged
// earlier can still be taken afterwards.
void HostedControl::Close() {
  events_.Disconnect();
  eventInterface_.Reset();
  // Empties site_ before closing, so that a call which comes back here during that finds nothing
  // left to close.
  if (const ComPtr<ControlSite> site = std::move(site_)) site->Close();
  Value::operator=(Value());
}

SavedState HostedControl::Save(Medium medium) const {
  if (medium == Medium::kStream) {
    const ComPtr<IStream> stream = StreamOf({});
    site_->Save(*stream);
    return BytesOf(*stream);
  }
  if (medium == Medium::kStorage) {
    const ComPtr<IStorage> storage = NewStorage();
    site_->Save(*storage);
    return storage;
  }
  const auto bag = MakeCom<PropertyBag>();
  site_->Save(*bag);
  return bag;
}

// The state is saved before Open closes the old control. The bounds come from the site, since
// Resize does not update options_. Handlers stay in place.
void HostedControl::Reload(Medium medium) {
  ControlOptions options = options_;
  options.bounds = site_->Bounds();
  options.state = Save(medium);
  Open(options);
}

void HostedControl::Load(const SavedState& state) {
  if (const auto* bytes = std::get_if<std::string>(&state)) {
    site_->Load(*StreamOf(*bytes));
  } else if (const auto* storage = std::get_if<ComPtr<IStorage>>(&state)) {
    site_->Load(**storage);
  } else if (const auto* bag = std::get_if<ComPtr<PropertyBag>>(&state)) {
    site_->Load(**bag);
  } else {
    // A persistent object expects either a load or InitNew, so a control without saved state gets
    // the latter.
    site_->InitNew();
  }
}

// Returns the variant just as the control filled it. The caller owns it and has to clear it.
VARIANT HostedControl::GridSettings() const {
  VARIANT value{};
  DISPPARAMS none{};
  ThrowIfFailed(Object()->Invoke(MemberKey("GridSettings").IdIn(*Object()), IID_NULL, 0,
                                 DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr));
  return value;
}

void HostedControl::Resize(int width, int height) {
  site_->SetBounds(RectAt(TopLeft(site_->Bounds()), {width, height}));
  PumpMessages();
}

void HostedControl::SetUserMode(bool userMode) {
  // Remembered as well, so that Reload opens the next control in the same mode.
  options_.userMode = userMode;
  site_->SetAmbient(DISPID_AMBIENT_USERMODE, userMode);
}

void HostedControl::Focus() {
  site_->DoVerb(OLEIVERB_UIACTIVATE);
  PumpMessages();
}

void HostedControl::On(const std::string& event, Handler handler) {
  // A misspelt name fails the test here, where otherwise its handler would just never run. Before
  // Open there is no interface to check against.
  if (eventInterface_ && event != kUndeclaredEvent) {
    std::wstring name = Widen(event);
    LPOLESTR names = name.data();
    MEMBERID id = 0;
    EXPECT_EQ(eventInterface_->GetIDsOfNames(&names, 1, &id), S_OK) << "No event " << event;
  }
  handlers_[event] = std::move(handler);
}

void HostedControl::OnEvent(DISPID id, const EventArguments& arguments) {
  const bool undeclared = id == DISPID_READYSTATECHANGE;
  Event event(undeclared ? kUndeclaredEvent : MemberNameOf(*eventInterface_, id), arguments);
  try {
    // Logged before the handler runs, so the text shows the arguments as the control sent them and
    // not what Store puts in their place.
    log_.push_back({event.Name(), event.Describe()});
    // A copy, because a handler may replace itself.
    if (const Handler handler = handlers_[event.Name()]) handler(event);
  } catch (const std::exception& error) {
    // An exception must not travel back through the control's COM call, so it becomes a test
    // failure.
    ADD_FAILURE() << "In the handler of " << event.Name() << ": " << error.what();
  }
}

std::vector<HostedControl::LoggedEvent> HostedControl::Take(std::string_view names) {
  // Empties the whole log whichever names are asked for: after Take("A"), a logged event B is gone
  // too.
  std::vector<LoggedEvent> taken = std::exchange(log_, {});
  if (names.empty()) return taken;
  const std::vector<std::string_view> wanted = Split(names, " ");
  std::erase_if(taken, [&](const LoggedEvent& event) {
    return std::find(wanted.begin(), wanted.end(), event.name) == wanted.end();
  });
  return taken;
}

std::string HostedControl::TakeEvents(std::string_view names) {
  std::string text;
  for (const LoggedEvent& event : Take(names)) text += (text.empty() ? "" : "; ") + event.text;
  return text;
}

std::string HostedControl::TakeEventNames(std::string_view names) {
  std::string text;
  for (const LoggedEvent& event : Take(names)) text += (text.empty() ? "" : " ") + event.name;
  return text;
}

Value HostedControl::RunScript(std::string_view text) { return RunScriptOn(*Object(), text); }

Value RunScriptOn(IDispatch& object, std::string_view text) {
  std::string errors;
  ScriptRunner runner(object, [&](const std::string& message) { errors += message + "\n"; });
  runner.Run(text);
  // Errors are gathered while the script runs and thrown together afterwards, so a script that
  // failed never yields its "Result".
  if (!errors.empty()) throw ComError(DISP_E_EXCEPTION, errors);
  return Value(runner.Variable("Result"));
}

void ControlTest::SetUp() {
  grid.Open();
  // Drops the events of opening, so that a test sees only those it causes.
  grid.TakeEvents();
}

}  // namespace qv
