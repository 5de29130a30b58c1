// A control's whole life in three containers: ours, the system's, and the sample host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "framework/archive/file.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "support/container.h"
#include "support/process.h"

namespace qv {
namespace {

using testing::HasSubstr;

constexpr OLE_COLOR kColor = RGB(255, 255, 160);

// The controls and containers are locals of the test bodies, so they are gone when TearDown runs,
// while the window they sit in lives as long as the fixture.
class HostingTest : public testing::TestWithParam<Build> {
 protected:
  // A reference that a test leaks would keep the build's library in use, so this also checks that
  // the test released its objects.
  void TearDown() override { EXPECT_TRUE(CanUnloadNow(build)); }

  const Build build = GetParam();
  TestFrame window;
};

INSTANTIATE_TEST_SUITE_P(, HostingTest, testing::ValuesIn(kBothBuilds),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(HostingTest, OurContainerActivatesResizesSavesAndReloadsIt) {
  for (const Medium medium : kAllMedia) {
    HostedControl grid(window, {.build = build});
    EXPECT_EQ(SizeOf(WindowRect(grid.Window())), (SIZE{500, 300}));
    grid.Resize(320, 200);
    EXPECT_EQ(SizeOf(WindowRect(grid.Window())), (SIZE{320, 200}));

    grid.Put("BackColor", kColor);
    grid.Put("Text", "kept");
    HWND first = grid.Window();
    grid.Reload(medium);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindowVisible(grid.Window()));
    EXPECT_EQ(grid.Get("BackColor"), kColor);
    EXPECT_EQ(grid.Get("Text"), "kept");
  }
}

TEST_P(HostingTest, AContainerListsTheVerbsOfTheControl) {
  HostedControl grid(window, {.build = build});
  ComPtr<IEnumOLEVERB> verbs;
  ASSERT_EQ(grid.Query<IOleObject>()->EnumVerbs(verbs.Put()), S_OK);
  std::string listed;
  // Next answers S_FALSE once the list is used up, which ends the loop. COM allows the null count
  // only because one verb is asked for at a time.
  for (OLEVERB verb{}; verbs->Next(1, &verb, nullptr) == S_OK;) {
    listed +=
        Printf("%ld %s %lu; ", verb.lVerb, Narrow(verb.lpszVerbName).c_str(), verb.grfAttribs);
    // The caller owns the name and frees it with COM's task allocator, after Printf has copied it
    // into the list.
    CoTaskMemFree(verb.lpszVerbName);
  }
  EXPECT_EQ(listed, "0 Edit 2; 1 Properties 2; ");
}

// A window of the system's own container library.
class SystemContainer {
 public:
  SystemContainer(HWND parent, Build build, IStream* state) {
    // Registers the window class that CreateWindow names below, so it has to run first.
    Function<BOOL WINAPI()>("AtlAxWinInit")();
    window_ = CreateWindow("AtlAxWin100", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 250, parent,
                           nullptr, nullptr, nullptr);
    ControlClassId(build);
    // The name is used twice, in capitals and as it stands: a build called Abc would give
    // ABC.AbcCtrl.1.
    const std::wstring progId = Widen(ToUpper(NameOf(build)) + "." + NameOf(build) + "Ctrl.1");
    ComPtr<IUnknown> created;
    // Creates the control inside window_ and hands back its IUnknown. No event sink is connected,
    // hence IID_NULL and the null pointer after it.
    ThrowIfFailed(Function<Create>("AtlAxCreateControlEx")(
        progId.c_str(), window_, nullptr, nullptr, created.Put(), IID_NULL, nullptr));
    control = Value(created.Get());
    // This container ignores a stream that is handed to it.
    if (state) ThrowIfFailed(Query<IPersistStreamInit>(created.Get())->Load(state));
    PumpMessages();
  }
  ~SystemContainer() { DestroyWindow(window_); }

  HWND Frame() const { return window_; }
  HWND ControlWindow() const { return GetWindow(window_, GW_CHILD); }

  Value control;

 private:
  using Create = HRESULT WINAPI(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID,
                                IUnknown*);

  // Signature is a plain function type, so the result is a pointer to call at once. Each Signature
  // has its own static handle, but LoadLibrary gives them the same module.
  template <class Signature>
  static Signature* Function(const char* name) {
    static HMODULE library = LoadLibrary("atl100.dll");
    return reinterpret_cast<Signature*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }

  HWND window_;
};

TEST_P(HostingTest, TheSystemsContainerActivatesResizesSavesAndReloadsIt) {
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
  {
    // The block ends the first container before the second starts, so the stream is all that
    // carries the colour over.
    const SystemContainer host(window.Hwnd(), build, nullptr);
    ASSERT_TRUE(IsWindowVisible(host.ControlWindow()));
    EXPECT_EQ(SizeOf(WindowRect(host.ControlWindow())), (SIZE{400, 250}));
    PlaceWindow(host.Frame(), {0, 0, 600, 350});
    EXPECT_EQ(SizeOf(WindowRect(host.ControlWindow())), (SIZE{600, 350}));

    // It has no ambient properties, which means user mode, and so events.
    EXPECT_EQ(RunScriptOn(*host.control.Object(), R"(
      Dim Result
      Sub Grid_OnGetCellText(row, column, sheet, text, cancel) : text = row & "/" & column : End Sub
      Grid.WantOnGetCellText = True
      Result = Grid.GetCellText(1, 1, 0)
    )"),
              "1/1");
    host.control.Put("BackColor", kColor);
    ASSERT_EQ(Query<IPersistStreamInit>(host.control.Object())->Save(stream.Get(), TRUE), S_OK);
  }
  // Save left the position at the end of what it wrote. Without the rewind, Load would start
  // reading there.
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  const SystemContainer host(window.Hwnd(), build, stream.Get());
  EXPECT_EQ(host.control.Get("BackColor"), kColor);
  EXPECT_TRUE(IsWindowVisible(host.ControlWindow()));
}

TEST_P(HostingTest, TheSampleHostRunsAScriptAndReportsItsErrors) {
  ControlClassId(build);
  const std::string script = BuiltFile("hosting_test.vbs");
  const std::string picture = BuiltFile("hosting_test.bmp");
  const auto run = [&](const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the host starts.
    std::ofstream(script) << text;
    return RunProgram(
        Printf(R"("%s" %s --quit --screenshot "%s" "%s")", BuiltFile("quorvex_host.exe").c_str(),
               build == Build::kOdbc ? "--odbc" : "", picture.c_str(), script.c_str()));
  };

  const ProgramResult good = run("Grid.Rows = 5\nIf Grid.Rows <> 5 Then Err.Raise 5\n");
  EXPECT_EQ(good.exitCode, 0U) << good.output;
  constexpr std::uint8_t kHeaderGrey = 0xC0;
  // Counts bytes of the file, not pixels: a grey pixel matches once for each of its colour bytes,
  // so 3000 matches stand for fewer pixels.
  EXPECT_GT(std::ranges::count(ReadFileBytes(picture), kHeaderGrey), 3000);

  const std::pair<const char*, const char*> failures[] = {
      {"Grid.Rows = 5\nGrid.NoSuchMember\n", "Line "},
      {"Grid.Rows = 5\nIf Then\n", "Line 2"},
      {"Sub Grid_OnGetCellText(a, b, c, d, e)\nErr.Raise 5, \"Test\", \"Refused\"\nEnd Sub\n"
       "Grid.WantOnGetCellText = True\nGrid.GetCellText 1, 1, 0\n",
       "Refused"},
      {"Sub Grid_OnGetCellText(tooFew)\nEnd Sub\n"
       "Grid.WantOnGetCellText = True\nGrid.GetCellText 1, 1, 0\n",
       ".vbs: "}};
  for (const auto& [text, message] : failures) {
    const ProgramResult bad = run(text);
    EXPECT_EQ(bad.exitCode, 1U) << text;
    EXPECT_THAT(bad.output, HasSubstr(message)) << text;
  }
  DeleteFile(script.c_str());
  DeleteFile(picture.c_str());
}

TEST_F(ControlTest, BothBuildsLiveSideBySideInOneProcess) {
  HostedControl other(window, {.build = Build::kOdbc, .bounds = {0, 300, 500, 600}});
  grid.Put("Rows", 7);
  EXPECT_EQ(other.Get("Rows"), 2);
  EXPECT_NE(GetWindowLongPtr(grid.Window(), GWLP_HINSTANCE),
            GetWindowLongPtr(other.Window(), GWLP_HINSTANCE));

  grid.Close();
  // A delay of zero lets COM unload the closed build's library now instead of later. The other
  // build must go on working, as the resize shows.
  CoFreeUnusedLibrariesEx(0, 0);
  EXPECT_TRUE(CanUnloadNow(Build::kDao));
  EXPECT_FALSE(CanUnloadNow(Build::kOdbc));
  other.Resize(300, 200);
  EXPECT_EQ(SizeOf(WindowRect(other.Window())), (SIZE{300, 200}));
}

TEST_F(ControlTest, TheContainerPassesKeysAndAnswersEvents) {
  grid.Put("Rows", 5);
  grid.Call("SetCurrentCell", 1, 1, false);
  grid.Focus();
  grid.TakeEvents();
  grid.On("SelChange", [](Event& event) { event.Set(0, event[0].Int() + 1); });
  PressKey(VK_DOWN);
  // The log holds the arguments as the grid sent them. The handler then turned row 2 into 3, which
  // is where the script finds the current cell.
  EXPECT_EQ(grid.TakeEvents("SelChange"), "SelChange(2, 1, 0)");
  EXPECT_EQ(grid.RunScript("Dim Result, column : Grid.GetCurrentCell Result, column"), 3);
}

TEST_F(ControlTest, ABadCallOnTheLibraryIsAnErrorThatAScriptCanCatch) {
  EXPECT_EQ(ErrorOf([&] { grid.Call("NoSuchMember"); }), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ErrorOf([&] { grid.Call("GetCellText", 1); }), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(ErrorOf([&] { grid.Put("Rows", "many"); }), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ErrorOf([&] { grid.Put("hWnd", 1); }), CTL_E_SETNOTSUPPORTED);
  // VBScript reports DISP_E_TYPEMISMATCH as its own error 13.
  EXPECT_EQ(grid.RunScript("On Error Resume Next\nGrid.Rows = \"many\"\nResult = Err.Number"), 13);
}

}  // namespace
}  // namespace qv
