// The property page, with a stand-in for the designer program.
#include <gmock/gmock.h>

#include "framework/com/com_error.h"
#include "framework/ole/task_memory.h"
#include "resources/resource.h"
#include "support/container.h"
#include "support/temp_folder.h"

#include <prsht.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Drives the page that hands a grid's model to a separate designer program, and checks when the
// result reaches the controls and what becomes of the temporary file. The fixture sets up its own
// install and temporary folders and puts a different text in each of two controls in design mode.
// ApplyAfter then plays the frame, Design presses the page's button, and Texts shows whose model
// arrived. The ini entry, the TMP variable and the current directory outlive a test, so whatever a
// test changes there has to be put back.
CLSID PageOf(const HostedControl& control) {
  CAUUID pages{};
  ThrowIfFailed(control.Query<ISpecifyPropertyPages>()->GetPages(&pages));
  const TaskMemory<GUID> owned(pages.pElems);
  EXPECT_EQ(pages.cElems, 1U);
  return pages.cElems > 0 ? pages.pElems[0] : CLSID_NULL;
}

// Both the designer and the temporary folder have blanks in their paths.
class PropertyPageTest : public testing::Test {
 protected:
  PropertyPageTest() {
    CreateDirectory(installed.c_str(), nullptr);
    CopyFile(BuiltFile("stand_in_designer.exe").c_str(), designer.c_str(), FALSE);
    SetInstallDirectory(installed.c_str());
    CreateDirectory(temporary.c_str(), nullptr);
    // Asked before TMP changes, because GetTempPath looks at TMP first and the destructor needs
    // the former folder.
    GetTempPath(MAX_PATH, usualTemporary.data());
    SetEnvironmentVariable("TMP", temporary.c_str());
    first.Call("SetCellText", 1, 1, 0, "first");
    second.Call("SetCellText", 1, 1, 0, "second");
  }
  // RemoveDirectory fails on a folder that still holds a file. The designer therefore goes before
  // its folder, and the last call doubles as the check that the runs' files are gone.
  ~PropertyPageTest() override {
    SetInstallDirectory(nullptr);
    DeleteFile(designer.c_str());
    RemoveDirectory(installed.c_str());
    SetEnvironmentVariable("TMP", usualTemporary.data());
    EXPECT_TRUE(RemoveDirectory(temporary.c_str())) << "A temporary file was left behind.";
  }

  // A null value deletes the entry, which the destructor and the test without an entry rely on.
  static void SetInstallDirectory(const char* value) {
    WritePrivateProfileString("General Info", "InstallDirectory", value, "Quorvex3.ini");
  }
  // Wine's frame shows a page but never applies it, so this does what a frame does on OK.
  HRESULT ApplyAfter(const std::function<void()>& work, bool dirty = true) {
    ComPtr<IPropertyPage> page;
    ThrowIfFailed(CoCreateInstance(PageOf(first), nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                   page.PutVoid()));
    // The object without a model stands between the two controls, so the page has to get past it
    // to reach the second one.
    IUnknown* objects[] = {first.Object(), withoutModel.Object(), second.Object()};
    const RECT area{500, 0, 800, 200};
    ThrowIfFailed(page->SetObjects(3, objects));
    ThrowIfFailed(page->Activate(window.Hwnd(), &area, TRUE));
    // The dialog is created by Activate, so it can be looked up only now, and work needs it to
    // press the button.
    pageWindow = FindWindowEx(window.Hwnd(), nullptr, WC_DIALOG, nullptr);
    work();
    EXPECT_EQ(page->IsPageDirty(), dirty ? S_OK : S_FALSE);
    const HRESULT result = page->Apply();
    // The page must be clean after a failed Apply too, as with the damaged result below.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    page->Deactivate();
    return result;
  }
  void Design(const char* find, const char* replace) const {
    // A started process inherits the environment by default, so both words are set before the
    // button starts the designer.
    SetEnvironmentVariable("DESIGNER_FIND", find);
    SetEnvironmentVariable("DESIGNER_REPLACE", replace);
    PressButton(pageWindow, IDC_DESIGNER);
  }
  std::string Texts() const {
    return first.Call("GetCellText", 1, 1, 0).Text() + " " +
           second.Call("GetCellText", 1, 1, 0).Text();
  }

  // Members are built in this order: the paths need root, designer needs installed, and the
  // controls need window.
  test::TempFolder root;
  const std::string installed = root.Path("Program Files\\");
  const std::string designer = installed + "QVVARNEX.EXE";
  const std::string temporary = root.Path("temporary files");
  std::array<char, MAX_PATH> usualTemporary{};
  TestFrame window;
  HostedControl first{window, {.userMode = false}};
  HostedControl second{window, {.userMode = false, .bounds = {0, 300, 500, 600}}};
  Value withoutModel = CreateObjectOf(Build::kDao, "OCXVALIDSTRINGS");
  HWND pageWindow = nullptr;
  MessageBoxLog messages;
};

TEST_F(PropertyPageTest, ItOpensInTheSystemsFrameWhereCancelDiscardsARun) {
  const DialogDriver driver([&](HWND frame) {
    pageWindow = GetWindow(PropSheet_GetCurrentPageHwnd(frame), GW_CHILD);
    PumpMessages();
    Picture::OfWindow(frame).Save("property_page");
    Design("second", "edited");
    // Removal fails while the run's file is in the folder. The destructor later shows that Cancel
    // deleted it.
    EXPECT_FALSE(RemoveDirectory(temporary.c_str())) << "No file is waiting.";
    PressButton(frame, IDCANCEL);
  });
  IUnknown* objects[] = {first.Object(), second.Object()};
  CLSID page = PageOf(first);
  EXPECT_EQ(
      OleCreatePropertyFrame(window.Hwnd(), 0, 0, L"Grid", 2, objects, 1, &page, 0, 0, nullptr),
      S_OK);
  EXPECT_EQ(driver.DialogsSeen(), 1);
  EXPECT_EQ(Texts(), "first second");
}

TEST_F(PropertyPageTest, EverySelectedControlGetsTheLastOnesModelAsAllRunsLeftIt) {
  const HRESULT applied = ApplyAfter([&] {
    // Only the last control holds "second", so a match shows whose model went out. The next run
    // finds "Second" only if it starts from the first run's result.
    Design("second", "Second");
    Design("Second", "edited");
    EXPECT_EQ(Texts(), "first second");
  });
  EXPECT_EQ(applied, S_OK);
  EXPECT_EQ(Texts(), "edited edited");
  EXPECT_THAT(messages.Take(), IsEmpty());
}

TEST_F(PropertyPageTest, NoControlChangesWithoutARunOrByADamagedResult) {
  EXPECT_EQ(ApplyAfter([] {}, false), S_OK);
  // The other replacements have six letters like "second"; "x" is five shorter, and the result no
  // longer loads.
  EXPECT_TRUE(FAILED(ApplyAfter([&] { Design("second", "x"); })));
  EXPECT_EQ(Texts(), "first second");
  EXPECT_EQ(messages.Take().size(), 1U);
}

TEST_F(PropertyPageTest, WithoutTheEntryOnlyTheLibrarysFolderIsSearched) {
  SetInstallDirectory(nullptr);
  std::array<char, MAX_PATH> current{};
  GetCurrentDirectory(MAX_PATH, current.data());
  // A designer now lies in the current directory, where it must not be found.
  SetCurrentDirectory(installed.c_str());
  ApplyAfter([&] { Design("second", "edited"); }, false);
  // Windows does not remove a folder that is a process's current directory, so this comes before
  // the destructor.
  SetCurrentDirectory(current.data());
  EXPECT_EQ(Texts(), "first second");
  EXPECT_THAT(messages.Take(), ElementsAre(HasSubstr(BuiltFile("QVVARNEX.EXE"))));
}

TEST(PropertyPageClassTest, EachBuildRegistersItsOwnPage) {
  const TestFrame window;
  for (const Build build : kBothBuilds) {
    // The control is a temporary and is gone after this statement, so it cannot hold the library
    // at the unload check.
    const CLSID id = PageOf(HostedControl(window, {.build = build}));
    CLSID named{};
    CLSIDFromProgID(Widen(ToUpper(NameOf(build)) + "." + NameOf(build) + "PropPage.1").c_str(),
                    &named);
    EXPECT_EQ(named, id);
    ComPtr<IPropertyPage> page;
    ThrowIfFailed(
        CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page.PutVoid()));
    PROPPAGEINFO info{};
    ThrowIfFailed(page->GetPageInfo(&info));
    const TaskMemory<wchar_t> title(info.pszTitle);
    EXPECT_STREQ(title.Get(), L"General");
    EXPECT_GT(info.size.cx, 250);
    // The page is an object of the library too, and has to be released before the library can
    // report that it may unload.
    page.Reset();
    EXPECT_TRUE(CanUnloadNow(build));
  }
}

}  // namespace
}  // namespace qv
