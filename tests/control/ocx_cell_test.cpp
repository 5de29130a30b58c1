#include "cells/ocx_cell.h"

#include "cells/control_stream.h"
#include "control/module.h"
#include "editable_control.h"
#include "framework/com/com_error.h"
#include "framework/com/com_server.h"
#include "framework/ole/ole_control.h"
#include "framework/ole/property_exchange.h"
#include "framework/text.h"
#include "support/archive_bytes.h"
#include "support/typed_cell_test.h"

namespace qv {
namespace {

constexpr char kNotepadName[] = "{5D0C7A10-93B1-4E55-8A21-6F0E4C2B7701}";
constexpr char kTallyName[] = "{5D0C7A10-93B1-4E55-8A21-6F0E4C2B7702}";
constexpr COLORREF kTallyColor = RGB(0, 200, 100);

// The grid's own description of its events, which include the stock ones.
ComPtr<ITypeInfo> GridClassInfo() {
  ComPtr<ITypeLib> library;
  ComPtr<ITypeInfo> coclass;
  ThrowIfFailed(
      LoadTypeLibEx(Widen(LibraryPath(Build::kDao)).c_str(), REGKIND_NONE, library.Put()));
  ThrowIfFailed(library->GetTypeInfoOfGuid(ControlClassId(Build::kDao), coclass.Put()));
  return coclass;
}

// A control that counts its clicks and saves the count. It has no text.
class Tally : public OleControl {
 public:
  Tally() : OleControl({.eventsIid = EventsId()}) { ++alive; }
  ~Tally() override { --alive; }

  BoundMembers Members() override {
    static const DispatchTable<Tally> kMembers{ReadOnly("Clicks", &Tally::Clicks)};
    return kMembers.For(*this);
  }
  int Clicks() const { return clicks_; }

  static inline int alive = 0;

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IProvideClassInfo ? &classInfo_ : OleControl::FindInterface(iid);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) {
      ++clicks_;
      SetModified();
      SetFocus(Hwnd());
    }
    return OleControl::WindowProc(message, wParam, lParam);
  }
  void OnDraw(HDC dc, const RECT& bounds) override { FillSolid(dc, bounds, kTallyColor); }
  void DoPropExchange(PropertyExchange& exchange) override { exchange.Long("Clicks", clicks_); }

 private:
  struct ClassInfo final : ComPart<IProvideClassInfo> {
    using ComPart::ComPart;
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override {
      *info = GridClassInfo().Detach();
      return S_OK;
    }
  };

  static IID EventsId() {
    IID id = ControlClassId(Build::kDao);
    id.Data1 = static_cast<DWORD>(TypeId::kEventInterface);
    return id;
  }

  ClassInfo classInfo_{*AsUnknown()};
  int clicks_ = 0;
};

// The same with a text, to which typing appends.
class Notepad final : public Tally {
 public:
  BoundMembers Members() override {
    static const DispatchTable<Notepad> kMembers{
        ReadOnly("Clicks", &Tally::Clicks),
        Property(
            "Text", [](Notepad& pad) { return pad.text_; },
            [](Notepad& pad, const std::string& text) { pad.text_ = text; })};
    return kMembers.For(*this);
  }

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CHAR) text_ += static_cast<char>(wParam);
    return Tally::WindowProc(message, wParam, lParam);
  }

  std::string text_;
};

// Makes the class creatable in this process while it lives.
template <class Control>
class Creatable : Immovable {
 public:
  explicit Creatable(const char* name) {
    static const ComClass kClass[] = {
        {.id = ClassIdFromName(name), .create = CreateObject<Control>, .typeName = name}};
    ComPtr<IUnknown> factory;
    ThrowIfFailed(GetClassObject(kClass, kClass[0].id, IID_IUnknown, factory.PutVoid()));
    ThrowIfFailed(CoRegisterClassObject(kClass[0].id, factory.Get(), CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie_));
  }
  ~Creatable() { CoRevokeClassObject(cookie_); }

 private:
  DWORD cookie_ = 0;
};

struct TestControls {
  Creatable<Notepad> notepad{kNotepadName};
  Creatable<Tally> tally{kTallyName};
};

class OcxCellTest : public TypedCellTest, TestControls {
 protected:
  void StartWith(const char* className, const std::string& text) {
    Start<CQVOCXCell>(text);
    Set(kCell, kOCXClassName, className);
  }
  // Being given its size has made the control dirty.
  void ForgetChanges() {
    const auto control = ComPtr<IDispatch>::Adopt(Cell(kCell)->GetControlDispatch());
    ThrowIfFailed(
        Query<IPersistStreamInit>(control.Get())->Save(CQVStream::CreateStream().Get(), TRUE));
  }
  int Clicks() {
    const auto control = ComPtr<IDispatch>::Adopt(Cell(kCell)->GetControlDispatch());
    return DispatchClient(control.Get()).Get("Clicks").ToInt();
  }
  std::shared_ptr<ArchiveObject> State() { return grid.GetCellExtraData(kCell.row, kCell.column); }
  // Leaves the cell with the state of a control that has been clicked so often.
  std::shared_ptr<ArchiveObject> StateAfter(int clicks) {
    grid.SetCellExtraData(kCell.row, kCell.column, nullptr);
    PressKey(VK_F2);
    while (Clicks() < clicks) ClickAt(CenterOf(kCell));
    Cell(kCell)->EndEdit();
    return State();
  }
  Picture Printed() {
    return Picture::Drawn({400, 300}, [&](HDC dc) {
      Cell(kCell)->DrawContent({dc, Canvas::Kind::Printer}, Rect(), Rect());
    });
  }
};

TEST_F(OcxCellTest, OnlyAChangedTextIsStoredAndEveryEndButCancellingStoresIt) {
  Window other;
  other.CreateHwnd({.style = WS_CHILD | WS_VISIBLE, .parent = frame.Hwnd()});
  const struct {
    std::string typed;
    std::function<void()> end;
    std::string stored;
  } cases[] = {{"", [&] { grid.SetCurrentCell(1, 1); }, "1234.5"},
               {"1", [&] { grid.SetCurrentCell(1, 1); }, "1,234.501"},
               {"2", [&] { Cell(kCell)->EndEdit(); }, "1,234.502"},
               {"3", [&] { Cell(kCell)->CancelEdit(); }, "1234.5"},
               {"4", [&] { grid.OnVScroll(SB_LINEDOWN); }, "1,234.504"},
               {"5", [&] { SetFocus(other.Hwnd()); }, "1,234.505"}};
  Set(kCell, kFormat, "#,##0.00");
  for (const auto& [typed, end, stored] : cases) {
    StartWith(kNotepadName, "1234.5");
    PressKey(VK_F2);
    ForgetChanges();
    TypeText(typed);
    end();
    EXPECT_EQ(ChildCount(), 0) << typed;
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(State(), nullptr);
    EXPECT_EQ(Tally::alive, 0);
    EXPECT_FALSE(grid.IsEditMode());
  }
}

TEST_F(OcxCellTest, AControlWithoutATextKeepsItsStateAndTheCellsText) {
  StartWith(kTallyName, "kept");
  StateAfter(2);
  EXPECT_EQ(Stored(), "kept");
  PressKey(VK_F2);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(OcxCellTest, TheStateIsTheCellsThenTheRowsThenTheColumnsForTheSameClass) {
  StartWith(kTallyName, "");
  grid.SetCellExtraData(kWholeLine, kCell.column, StateAfter(1));
  grid.SetCellExtraData(kCell.row, kWholeLine, StateAfter(2));
  const auto own = StateAfter(3);
  const struct {
    const char* rowClass;
    const char* columnClass;
    std::shared_ptr<ArchiveObject> state;
    int clicks;
  } cases[] = {{kTallyName, kTallyName, own, 3},
               {kTallyName, kTallyName, nullptr, 2},
               {kNotepadName, kTallyName, nullptr, 1},
               {kNotepadName, kNotepadName, nullptr, 0}};
  for (const auto& [rowClass, columnClass, state, clicks] : cases) {
    grid.SetLineSetting(Axis::Row, kCell.row, kCell.row, kOCXClassName, rowClass);
    grid.SetLineSetting(Axis::Column, kCell.column, kCell.column, kOCXClassName, columnClass);
    grid.SetCellExtraData(kCell.row, kCell.column, state);
    PressKey(VK_F2);
    EXPECT_EQ(Clicks(), clicks);
    Cell(kCell)->CancelEdit();
  }
}

TEST_F(OcxCellTest, AStateThatTheControlCannotReadIsIgnored) {
  StartWith(kTallyName, "");
  const Bytes junk = test::HandBytes().U16({0}).I32({3}).Text("bad");
  grid.SetCellExtraData(kCell.row, kCell.column,
                        std::make_shared<CQVStream>(test::Loaded<CQVStream>(junk)));
  PressKey(VK_F2);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Tally::alive, 1);
}

TEST_F(OcxCellTest, AnAlwaysShownControlPrintsItselfAndWithoutOneTheTextIsPrinted) {
  Set(kCell, kEditEvent, EditEvent::Always);
  StartWith("No.Such.Control", "text");
  Repaint();
  EXPECT_GT(Printed().Count(RGB(0, 0, 0)), 0);
  Set(kCell, kOCXClassName, kTallyName);
  Repaint();
  EXPECT_EQ(GetFocus(), grid.Hwnd());
  EXPECT_EQ(Printed().BoundsOf(kTallyColor), Rect());

  grid.SetCurrentCell(1, 1);
  Repaint();
  ClickAt(CenterOf(kCell));
  EXPECT_EQ(grid.CurrentCell(), kCell);
}

TEST(ControlStreamTest, KeepsItsBytesAndTrustsNeitherLengthNorVersion) {
  const Bytes record = test::HandBytes().U16({0}).I32({3}).Text("abc");
  EXPECT_EQ(test::Saved(CQVStream(*test::Loaded<CQVStream>(record).GetStream())), record);
  EXPECT_THROW(test::Loaded<CQVStream>(test::HandBytes().U16({0}).I32({-1}).Text("abc")),
               ArchiveException);
  const Bytes empty = test::HandBytes().U16({0}).I32({0});
  EXPECT_EQ(test::Saved(test::Loaded<CQVStream>(test::HandBytes().U16({1}))), empty);
}

class HostedOcxCellTest : public EditableControlTest, TestControls {
 protected:
  void Open(const std::string& className) {
    grid.Call("Sheet", 0).Call("Cell", 2, 2).Put("OCXClassName", className);
    PumpMessages();
    grid.TakeEvents();
    Click(grid.Window(), At(2, 2));
  }
  Value Embedded() { return grid.Call("GetCellDispatch", 2, 2); }
};

TEST_F(HostedOcxCellTest, TheHostGetsTheControlAndItsEvents) {
  grid.On("OnCellActivate", [&](Event& event) {
    EXPECT_EQ(event[3].Object(), Embedded().Object());
    EXPECT_EQ(event[3].Get("Text"), "");
  });
  grid.On("OnCellDeactivate", [&](Event&) { EXPECT_EQ(Text(2, 2), "r2c2a"); });
  Open(kNotepadName);
  EXPECT_EQ(grid.TakeEventNames("OnCellCreateHwnd OnCellActivate"), "OnCellActivate");
  grid.On("OnCellActivate", nullptr);

  Click(grid.Window(), At(2, 2));
  TypeText("a");
  EXPECT_EQ(grid.TakeEventNames(),
            "OCXCellMouseMove OCXCellMouseDown OCXCellMouseUp OCXCellClick "
            "OCXCellKeyDown OCXCellKeyPress OCXCellKeyUp");
  grid.Call("SetCurrentCell", 1, 1, false);
  EXPECT_EQ(grid.TakeEventNames("OnCellDeactivate OnCellDestroyHwnd"), "OnCellDeactivate");
  EXPECT_EQ(Embedded().Object(), nullptr);
  EXPECT_EQ(grid.Call("GetCellDispatch", 9999, 2).Object(), nullptr);
}

TEST_F(HostedOcxCellTest, TheOtherBuildKeepsItsCellsThroughSavingAndLoading) {
  ControlClassId(Build::kOdbc);
  Open("QUORVEXODBC.QuorvexOdbcCtrl.1");
  Embedded().Put("Rows", 7);
  Embedded().Call("SetCellText", 1, 1, 0, "inner");
  Click(grid.Window(), At(1, 1));
  grid.Reload();
  grid.Focus();
  PumpMessages();
  Click(grid.Window(), At(2, 2));
  EXPECT_EQ(Embedded().Call("GetCellText", 1, 1, 0), "inner");
  grid.Close();
  EXPECT_TRUE(CanUnloadNow(Build::kOdbc));
}

TEST_F(HostedOcxCellTest, AnUnknownClassLeavesAWorkingGrid) {
  Open("No.Such.Control");
  EXPECT_EQ(Embedded().Object(), nullptr);
  PressKey(VK_DOWN);
  EXPECT_EQ(Current(), "3,2");
  EXPECT_EQ(Text(2, 2), "r2c2");
}

TEST_F(HostedOcxCellTest, AHandlerMayCloseTheGridInsideAnyEventOfTheCell) {
  for (const char* event : {"OnCellActivate", "OCXCellMouseDown", "OnCellDeactivate"}) {
    grid.Open();
    MakeEditable(grid);
    const HWND form = window.Hwnd();
    grid.On(event, [&](Event&) { grid.Close(); });
    grid.Call("Sheet", 0).Call("Cell", 2, 2).Put("OCXClassName", kNotepadName);
    for (const POINT point : {At(2, 2), At(2, 2), At(1, 1)}) Click(form, point);
    grid.On(event, nullptr);
    EXPECT_EQ(Tally::alive, 0) << event;
    EXPECT_TRUE(CanUnloadNow(Build::kDao)) << event;
  }
}

}  // namespace
}  // namespace qv
