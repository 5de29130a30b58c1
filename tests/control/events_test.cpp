/*
 * Checks which events the control fires, with which arguments, and what it does with the answers.
 * The EventsTest cases drive a hosted grid as a container would, often changing the sheets from
 * inside a handler to see that the interrupted operation still acts on the right sheet. The
 * HooksTest cases call a separately created control directly, and a sink connected to it compares
 * each event's argument types with the type library before it records the event. In both, an event
 * is described with the values that the control passed, and answers written by a handler show only
 * in the control's later behaviour.
 */
#include "control/editable_control.h"
#include "control/ole_control.h"
#include "framework/com/bstr.h"
#include "framework/com/com_error.h"
#include "framework/text.h"
#include "grid/cell_object.h"
#include "model/cell_data_map.h"
#include "model/grid_messages.h"

namespace qv {
namespace {

using EventsTest = EditableControlTest;

TEST_F(EventsTest, TheHostSuppliesTextOnlyWhenItAsksToAndDoesNotHandBack) {
  bool handBack = false;
  grid.On("OnGetCellText", [&](Event& event) {
    // Argument 3 is the text and argument 4 a flag that arrives as True. While the flag stays True
    // the host's text is used; setting it to False makes the control use its own stored text, even
    // though argument 3 was changed too.
    event.Set(3, "from host");
    if (handBack) event.Set(4, false);
  });
  EXPECT_EQ(Text(1, 2), "r1c2");
  grid.Put("WantOnGetCellText", true);
  EXPECT_EQ(Text(1, 2), "from host");
  // Text was read twice by now but one event is listed, so the read made before the property was
  // set fired nothing.
  EXPECT_EQ(grid.TakeEvents(), R"(OnGetCellText(1, 2, 0, "r1c2", True))");
  handBack = true;
  EXPECT_EQ(Text(1, 2), "r1c2");
}

TEST_F(EventsTest, TextIsStoredOnlyWhenTheHostHandsItBack) {
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Call("ActivateSheet", 0);
  grid.Put("WantOnSetCellText", true);
  // Written to sheet 1 while sheet 0 is shown, so the event must carry the sheet that the call
  // named. With no handler the flag stays True, which means that the host keeps the text, and the
  // cell remains empty.
  grid.Call("SetCellText", 1, 1, 1, "idle");
  EXPECT_EQ(grid.TakeEvents("OnSetCellText"), R"(OnSetCellText(1, 1, 1, "idle", True))");
  EXPECT_EQ(Text(1, 1, 1), "");

  grid.On("OnSetCellText", [](Event& event) { event.Set(4, false); });
  grid.Call("SetCellText", 1, 1, 1, "kept");
  EXPECT_EQ(Text(1, 1, 1), "kept");
}

// Each sheet's first column, rows 1 and 2.
std::string FirstCells(HostedControl& grid) {
  // A cell's text is followed by a comma and a sheet by a bar, so "typed,r2c1,|,,|" is one sheet
  // with two texts and a second with two empty cells. The sheets are read by index, without
  // changing which one is shown.
  std::string cells;
  for (int sheet = 0; sheet < grid.Get("NumSheets").Int(); ++sheet) {
    for (const int row : {1, 2}) cells += grid.Call("GetCellText", row, 1, sheet).Text() + ",";
    cells += "|";
  }
  return cells;
}

TEST_F(EventsTest, AHandedBackTextGoesToTheCellThatTheEventNamedOrNowhere) {
  const struct {
    const char* change;
    std::function<void(HostedControl&)> make;
    const char* cells;
  } changes[] = {
      {"switch", [](HostedControl& g) { g.Call("ActivateSheet", 1); }, "typed,r2c1,|,,|"},
      {"insert row", [](HostedControl& g) { g.Call("Sheet", 0).Call("InsertRow", 1, 1, -1); },
       ",typed,|,,|"},
      {"delete row", [](HostedControl& g) { g.Call("Sheet", 0).Call("DeleteRow", 1, 1); },
       "r2c1,r3c1,|,,|"},
      {"remove sheet", [](HostedControl& g) { g.Call("RemoveSheet", 0); }, ",,|"},
  };
  const std::pair<const char*, std::function<void(HostedControl&)>> ways[] = {
      {"SetCellText", [](HostedControl& g) { g.Call("SetCellText", 1, 1, 0, "typed"); }},
      {"typing",
       [](HostedControl& g) {
         // The return character ends the edit, which is what makes the control store the typed
         // text and fire the event.
         Click(g.Window(), At(1, 1));
         TypeText("typed\r");
         PumpMessages();
       }},
  };
  for (const Build build : kBothBuilds) {
    for (const auto& [way, store] : ways) {
      for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << NameOf(build) << ", " << way << ", " << change.change);
        grid.Open({.build = build});
        MakeEditable(grid);
        grid.Call("SetCellText", 1, 1, 0, "");
        grid.Call("InsertNewSheet", 1, "Second");
        // Inserting a sheet also shows it, so the first one has to be made current again before
        // the typing case clicks into it.
        grid.Call("ActivateSheet", 0);
        grid.Put("WantOnSetCellText", true);
        int fired = 0;
        grid.On("OnSetCellText", [&](Event& event) {
          // Hands the text back each time, but changes the sheets only in the first event. The
          // count checked below shows that the control does not ask a second time after the
          // change.
          event.Set(4, false);
          if (++fired == 1) change.make(grid);
        });
        store(grid);
        // The handler refers to variables of this pass, so it is removed before they go out of
        // scope.
        grid.On("OnSetCellText", nullptr);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(FirstCells(grid), change.cells);
        grid.Close();
      }
    }
  }
}

// Each sheet by name, row count and the first column's rows 1 to 3. Shows each sheet in turn.
std::string Sheets(HostedControl& grid) {
  std::string sheets;
  for (int sheet = 0; sheet < grid.Get("NumSheets").Int(); ++sheet) {
    // Rows and CurrentSheet describe the shown sheet, so each sheet has to be activated to be
    // read. The last sheet is left showing.
    grid.Call("ActivateSheet", sheet);
    sheets += grid.Get("CurrentSheet").Text() + ":" + std::to_string(grid.Get("Rows").Int());
    for (const int row : {1, 2, 3}) sheets += "," + grid.Call("GetCellText", row, 1, sheet).Text();
    sheets += " ";
  }
  return sheets;
}

TEST_F(EventsTest, AChangeGoesOnOnlyOnTheSheetItWasAskedForWhateverItsEventsHandlerDoes) {
  const auto removeFirst = [](HostedControl& g) { g.Call("RemoveSheet", 0); };
  const auto insertFirst = [](HostedControl& g) { g.Call("InsertNewSheet", 0, "New"); };
  // Looks the sheet up when the change is made, so the object stands for Sheet1 before the handler
  // shifts the indexes.
  const auto first = [](HostedControl& g) { return g.Call("Sheet", 0); };
  const struct {
    const char* event;
    std::function<void(HostedControl&)> handler;
    std::function<void(HostedControl&)> change;
    const char* sheets;
  } cases[] = {
      {"OnDeleteRow", removeFirst, [](HostedControl& g) { g.Call("ClearSheet", 0, false, false); },
       "Second:5,s1,s2,s3 Third:40,,, "},
      {"OnDeleteRow", removeFirst, [&](HostedControl& g) { first(g).Call("DeleteRow", 1, 1); },
       "Second:5,s1,s2,s3 Third:40,,, "},
      {"OnDeleteColumn", removeFirst,
       [&](HostedControl& g) { first(g).Call("DeleteColumn", 1, 1); },
       "Second:5,s1,s2,s3 Third:40,,, "},
      {"OnInsertRow", insertFirst, [&](HostedControl& g) { first(g).Call("InsertRow", 1, 1, -1); },
       "New:40,,, Sheet1:41,,r1c1,r2c1 Second:5,s1,s2,s3 Third:40,,, "},
      {"OnDeleteRow", insertFirst, [&](HostedControl& g) { first(g).Call("DeleteRow", 1, 1); },
       "New:40,,, Sheet1:39,r2c1,r3c1, Second:5,s1,s2,s3 Third:40,,, "},
      {"OnChangeRowHeight", removeFirst,
       [&](HostedControl& g) { first(g).Call("SetRowHeight", 1, 50.0F, short{0}); },
       "Second:5,s1,s2,s3 Third:40,,, "},
      {"OnActivateSheet", removeFirst,
       [](HostedControl& g) {
         // Third is asked for by index 2, but has index 1 once the handler has removed Sheet1. It
         // must still be the sheet that ends up shown.
         g.Call("ActivateSheet", 2);
         EXPECT_EQ(g.Get("CurrentSheet").Text(), "Third");
       },
       "Second:5,s1,s2,s3 Third:40,,, "},
  };
  for (const Build build : kBothBuilds) {
    for (const auto& [event, handler, change, sheets] : cases) {
      SCOPED_TRACE(testing::Message() << NameOf(build) << ", " << event << ": " << sheets);
      grid.Open({.build = build});
      MakeEditable(grid);
      grid.Call("InsertNewSheet", 1, "Second");
      // Applies to Second, which the insertion has just made current. Its 5 rows tell it apart
      // from the sheets with 40.
      grid.Put("Rows", 5);
      for (const int row : {1, 2, 3}) {
        grid.Call("SetCellText", row, 1, 1, "s" + std::to_string(row));
      }
      grid.Call("InsertNewSheet", 2, "Third");
      grid.Put("Rows", 40);
      grid.Call("ActivateSheet", 0);
      int fired = 0;
      grid.On(event, [&, &handler = handler](Event& /*event*/) {
        // One change may fire its event more than once, and a handler that ran each time would
        // remove or insert further sheets.
        if (++fired == 1) handler(grid);
      });
      change(grid);
      grid.On(event, nullptr);
      EXPECT_GE(fired, 1);
      if (std::string_view(event) == "OnChangeRowHeight") {
        // The row heights of the sheet that took the index are untouched.
        EXPECT_NE(grid.Call("Sheet", 0).Call("GetRowHeight", 1, short{0}).Int(), 50);
      }
      EXPECT_EQ(Sheets(grid), sheets);
      grid.Close();
    }
  }
}

TEST_F(EventsTest, SourcesMessagesActOnTheSheetThatTheyName) {
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Call("ActivateSheet", 0);
  grid.Put("VScrollPos", 20);
  const auto send = [&](UINT id, WPARAM wParam, LPARAM lParam) {
    return SendMessage(grid.Window(), id, wParam, lParam);
  };
  // Sets sheet 1 to 61 rows while sheet 0 is shown. The column width of 30 that follows is also
  // meant for sheet 1, so the shown sheet must keep its 40 rows and its own width.
  send(Messages().cacheUpdate, 1, 61);
  send(Messages().setColWidth, 2, ColumnWidthRequest{30, 1}.Pack());
  EXPECT_EQ(grid.Get("Rows"), 40);
  EXPECT_EQ(send(Messages().getColWidth, 2, 1), 30);
  EXPECT_NE(send(Messages().getColWidth, 2, 0), 30);

  // Shrinks the shown sheet to 10 rows while it is scrolled to 20, a position that no longer
  // exists, so the scroll position returns to 1.
  send(Messages().cacheUpdate, 0, 10);
  EXPECT_EQ(grid.Get("VScrollPos"), 1);
  grid.Call("ActivateSheet", 1);
  EXPECT_EQ(grid.Get("Rows"), 61);

  // The answer in argument 2 becomes the result of the message: 25 in place of the 0 that the
  // event was fired with.
  grid.On("OnFillCache", [](Event& event) { event.Set(2, 25); });
  EXPECT_EQ(send(Messages().fillDataCache, 120, 1), 25);
  EXPECT_EQ(grid.TakeEvents("OnFillCache"), "OnFillCache(120, 60, 0, 1)");
}

TEST_F(EventsTest, AnUnboundSheetThatFillsNothingOnDemandStaysSoWhenShownAgain) {
  for (const Build build : kBothBuilds) {
    grid.Open({.build = build});
    grid.Call("InsertNewSheet", 1, "Second");
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Put("RowCacheIncrement", 0);
    grid.Call("ActivateSheet", 1);
    grid.Call("ActivateSheet", 0);
    // The host turned filling on demand off for this sheet.
    EXPECT_EQ(sheet.Get("RowCacheIncrement"), 0) << NameOf(build);
  }
}

// Passing TRUE hands the bitmap or icon over to the picture object, which destroys it on its last
// release. The caller must not delete the handle as well. The description is taken by value so
// that its size field can be filled in here.
ComPtr<IDispatch> PictureOf(PICTDESC description) {
  description.cbSizeofstruct = sizeof description;
  ComPtr<IDispatch> picture;
  ThrowIfFailed(OleCreatePictureIndirect(&description, IID_IDispatch, TRUE, picture.PutVoid()));
  return picture;
}

TEST_F(EventsTest, TheHostsPicturesAreDrawnAndStayItsOwn) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  const auto square = [](COLORREF color) {
    OffscreenDc canvas(ClientDc(nullptr).Get(), {12, 12});
    FillSolid(canvas.Get(), {0, 0, 12, 12}, color);
    return canvas.TakeBitmap();
  };
  PICTDESC bitmap{};
  bitmap.picType = PICTYPE_BITMAP;
  // Detached because the picture object made from it below becomes the owner; otherwise the handle
  // would be deleted twice.
  bitmap.bmp.hbitmap = square(kRed).Detach();
  const Bitmap colors = square(kBlue);
  // One WORD for each of the 12 mask rows, as CreateBitmap wants rows padded to 16 bits. Zero bits
  // in an icon's mask mark opaque pixels, so the whole blue square is drawn.
  const std::array<WORD, 12> opaque{};
  const Bitmap mask(CreateBitmap(12, 12, 1, 1, opaque.data()));
  ICONINFO iconInfo{TRUE, 0, 0, mask.Get(), colors.Get()};
  PICTDESC icon{};
  icon.picType = PICTYPE_ICON;
  // CreateIconIndirect copies both bitmaps, so mask and colors keep their own handles and release
  // them as usual.
  icon.icon.hicon = CreateIconIndirect(&iconInfo);
  const ComPtr<IDispatch> pictures[] = {PictureOf(bitmap), PictureOf(icon)};

  grid.On("OnGetCellBitmap", [&](Event& event) {
    const int column = event[1].Int();
    if (event[0] == 1 && (column == 1 || column == 2)) event.Set(2, pictures[column - 1]);
  });
  grid.Call("Refresh");
  const Picture shown = Picture::OfWindow(grid.Window());
  shown.Save("host_pictures");
  // Exactly 144 pixels of each colour means that the pictures are neither stretched nor clipped.
  EXPECT_EQ(shown.Count(kRed), 12 * 12);
  EXPECT_EQ(shown.Count(kBlue), 12 * 12);
  grid.Close();
  // The pictures array still holds its references here, so the bitmap has to exist. GetObjectType
  // would return 0 if closing the control had deleted it.
  EXPECT_EQ(GetObjectType(bitmap.bmp.hbitmap), OBJ_BITMAP);
}

// Hears the events of a control that is driven directly, and holds each against its declaration in
// the built type library.
class CheckingSink final : public ComObject<IDispatch> {
 public:
  explicit CheckingSink(ComPtr<ITypeInfo> events) : events_(std::move(events)) {}

  // An event source calls a sink by dispatch id, so only Invoke needs a body.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* /*count*/) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    Bstr name;
    events_->GetDocumentation(id, name.Put(), nullptr, nullptr, nullptr);
    const EventArguments arguments(*params);
    Event event(FromBstr(name.Get()), arguments);
    std::vector<VARTYPE> passed;
    for (int i = 0; i < arguments.Count(); ++i) passed.push_back(arguments[i].vt);
    EXPECT_EQ(passed, DeclaredTypes(id)) << event.Name();
    // Recorded before the answer runs, so the text shows the control's own values and not the
    // handler's changes.
    heard += event.Describe();
    if (answer) answer(event);
    return S_OK;
  }

  std::string heard;
  HostedControl::Handler answer;

 private:
  static VARTYPE TypeOf(const TYPEDESC& type) {
    // A pointer becomes a by-reference type, so a declared short* is expected as VT_BYREF | VT_I2.
    if (type.vt == VT_PTR) return VT_BYREF | TypeOf(*type.lptdesc);
    // Handles and enumerations.
    return type.vt == VT_USERDEFINED ? VARTYPE{VT_I4} : type.vt;
  }
  std::vector<VARTYPE> DeclaredTypes(DISPID id) const {
    std::vector<VARTYPE> types;
    FUNCDESC* function = nullptr;
    // Walks the functions until the index runs out, and releases each description whether or not
    // it matched. An id that is not declared gives an empty list, which fails the comparison for
    // any event with arguments.
    for (UINT index = 0; SUCCEEDED(events_->GetFuncDesc(index, &function)); ++index) {
      for (int i = 0; function->memid == id && i < function->cParams; ++i) {
        types.push_back(TypeOf(function->lprgelemdescParam[i].tdesc));
      }
      events_->ReleaseFuncDesc(function);
    }
    return types;
  }

  ComPtr<ITypeInfo> events_;
};

class HooksTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The declarations come from the hosted grid, while the events come from the separate control.
    // That control is created with IID_IDispatch as its event interface, so the plain IDispatch
    // sink can connect to it.
    sink = MakeCom<CheckingSink>(DefaultEventInterface(*grid.Object()));
    control->AttachDataSource(&source);
    connection = Connection(*control->AsUnknown(), IID_IDispatch, *sink->AsUnknown());
  }

  // Members are destroyed in reverse order: the connection ends first, and the source, which the
  // control was given by address, goes after the fixture's reference to the control.
  CCellDataMap source;
  ComPtr<CQVOleControl> control = MakeCom<CQVOleControl>(ControlClass{.eventsIid = IID_IDispatch});
  ComPtr<CheckingSink> sink;
  Connection connection;
};

TEST_F(HooksTest, EachHookFiresItsEventAsDeclared) {
  CQVOleControl& c = *control;
  CQVGridCellObject cell;
  HWND editor = static_cast<HWND>(LongToHandle(77));
  std::string text = "t";
  std::string value;
  float size = 2.5F;
  bool flag = false;
  int number = 4;
  // Automation passes arguments last first, so {9, 8, 4, 1} is button 1, shift 4, x 8 and y 9. The
  // control's event lists them in declared order and adds the embedded object at the end.
  const auto embedded = [&](DISPID id, std::vector<Variant> lastFirst) {
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    c.OnEmbeddedControlEvent(grid.Object(), id, EventArguments(params));
  };
  // An empty expectation means that no event may fire, as for a selection change without items or
  // an embedded event with the unknown id 42.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { c.OnSelChange(number, number); }, "SelChange(4, 4, 0)"},
      {[&] { c.AllowActivateSheet(3); }, "OnActivateSheet(3, False)"},
      {[&] { c.ValidateCell(1, 2, "t"); }, R"(OnValidateCell(1, 2, 0, "t", True))"},
      {[&] { c.OnCellSelChange(1, 2, cell, {}, flag); }, ""},
      {[&] {
         c.OnCellSelChange(1, 2, cell, {{"t", "v", 3}}, flag);
       },
       R"(OnCellSelChange(1, 2, 0, "t", "v", 3))"},
      {[&] { c.GetCellValidString(1, 2, text, value, 3); },
       R"(OnGetCellValidString(1, 2, 0, "t", Empty, 3, False, False))"},
      {[&] { c.OnChangeRowHeight(1, size, SizeUnits::Chars); }, "OnChangeRowHeight(1, 2.5, 1)"},
      {[&] { c.OnChangeColWidth(2, size, SizeUnits::Pixels); }, "OnChangeColWidth(2, 2.5, 0)"},
      {[&] { c.OnCellError(1, 2, &cell); }, "OnCellError(1, 2)"},
      {[&] { c.OnCellClick(2, 4, 5, 6, &cell); }, "OnCellClick(2, 4, 5, 6)"},
      {[&] { c.OnCellDblClick(1, 4, 5, 6, &cell); }, "OnCellDblClick(1, 4, 5, 6)"},
      {[&] { c.OnCellNotify(1, 2, &cell, 5); }, "OnCellNotify(1, 2, 5)"},
      {[&] { c.GetDefaultCellText(1, 2); }, R"(OnGetDefaultCellText(1, 2, ""))"},
      {[&] { c.ClearAllData(0); }, "OnClearAllData()"},
      {[&] { c.OnAddRow(3, 0); }, "OnAddRow(3)"},
      {[&] { c.OnAddColumn(3, 0); }, "OnAddColumn(3)"},
      {[&] { c.OnDeleteRow(1, 2, 0); }, "OnDeleteRow(1, 2)"},
      {[&] { c.OnDeleteColumn(1, 2, 0); }, "OnDeleteColumn(1, 2)"},
      {[&] { c.OnInsertRow(1, 2, 0); }, "OnInsertRow(1, 2)"},
      {[&] { c.OnInsertColumn(1, 2, 0); }, "OnInsertColumn(1, 2)"},
      {[&] { c.OnCopyRow(1, 2, 4, 0); }, "OnCopyRow(1, 2, 4)"},
      {[&] { c.OnCopyColumn(1, 2, 4, 0); }, "OnCopyColumn(1, 2, 4)"},
      {[&] { c.OnMoveRow(1, 2, 4, 0); }, "OnMoveRow(1, 2, 4)"},
      {[&] { c.OnMoveColumn(1, 2, 4, 0); }, "OnMoveColumn(1, 2, 4)"},
      {[&] { c.IsPageBreakRow(7); }, "IsPageBreakRow(7, False)"},
      {[&] { c.IsPageBreakColumn(7); }, "IsPageBreakColumn(7, False)"},
      {[&] { c.OnCellActivate(1, 2, &cell, editor, nullptr); },
       "OnCellActivate(1, 2, 77, Nothing)"},
      {[&] { c.OnCellDeactivate(1, 2, &cell, nullptr, grid.Object()); },
       "OnCellDeactivate(1, 2, 0, Object)"},
      {[&] { c.OnCellCreateHwnd(1, 2, &cell, editor, nullptr); },
       "OnCellCreateHwnd(1, 2, 77, Nothing)"},
      {[&] { c.OnCellDestroyHwnd(1, 2, &cell, editor, nullptr); },
       "OnCellDestroyHwnd(1, 2, 77, Nothing)"},
      {[&] { c.GetCellBitmap(1, 2, flag, number); }, "OnGetCellBitmap(1, 2, Nothing, False, 4)"},
      {[&] {
         embedded(DISPID_MOUSEDOWN, {9, 8, 4, 1});
       },
       "OCXCellMouseDown(1, 4, 8, 9, Object)"},
      {[&] {
         embedded(DISPID_MOUSEMOVE, {9, 8, 4, 1});
       },
       "OCXCellMouseMove(1, 4, 8, 9, Object)"},
      {[&] {
         embedded(DISPID_MOUSEUP, {9, 8, 4, 1});
       },
       "OCXCellMouseUp(1, 4, 8, 9, Object)"},
      {[&] { embedded(DISPID_CLICK, {}); }, "OCXCellClick(Object)"},
      {[&] { embedded(DISPID_DBLCLICK, {}); }, "OCXCellDblClick(Object)"},
      {[&] {
         embedded(DISPID_KEYUP, {2, 65});
       },
       "OCXCellKeyUp(65, 2, Object)"},
      {[&] {
         embedded(DISPID_KEYDOWN, {2, 65});
       },
       "OCXCellKeyDown(65, 2, Object)"},
      {[&] { embedded(DISPID_KEYPRESS, {97}); }, "OCXCellKeyPress(97, Object)"},
      {[&] { embedded(42, {}); }, ""},
  };
  for (const auto& [call, expected] : cases) {
    call();
    // Taking the text also clears it, so each case sees only its own events.
    EXPECT_EQ(std::exchange(sink->heard, {}), expected);
  }
}

TEST_F(HooksTest, AnAutoSizedControlFitsItsCellsAlongTheChosenAxis) {
  control->SetDefaultRowHeight(20, false, SizeUnits::Pixels, kCurrentSheet);
  control->SetNumRows(7, false, kCurrentSheet);
  EXPECT_FALSE(control->AutoSizeControl());
  control->SetAutoSizeControlHeight(true);
  // The result tells whether the size changed: false before the height option is on, true when the
  // height becomes 7 * 20 + 6 = 146, and false again once the control already fits.
  EXPECT_TRUE(control->AutoSizeControl());
  EXPECT_EQ(control->GetControlSize(), (SIZE{100, 7 * 20 + 6}));
  EXPECT_FALSE(control->AutoSizeControl());
}

TEST_F(HooksTest, AnswersByReferenceReachTheCaller) {
  bool cancelDefault = true;
  sink->answer = [&](Event& event) {
    event.Set(3, "shown");
    event.Set(4, 12);
    event.Set(6, true);
    // Argument 7 becomes the return value of GetCellValidString, while arguments 3 and 4 come back
    // in text and value, the number 12 as "12".
    event.Set(7, cancelDefault);
  };
  std::string text;
  std::string value;
  EXPECT_TRUE(control->GetCellValidString(1, 1, text, value, 0));
  EXPECT_EQ(text + "/" + value, "shown/12");
  cancelDefault = false;
  EXPECT_FALSE(control->GetCellValidString(1, 1, text, value, 0));

  sink->answer = [](Event& event) { event.Set(1, true); };
  EXPECT_TRUE(control->IsPageBreakRow(3));
  EXPECT_TRUE(control->IsPageBreakColumn(3));

  sink->answer = [](Event& event) { event.Set(0, short{'B'}); };
  short key = 'a';
  VARIANT argument{};
  // The argument points at the local key, as an embedded control would pass a key that may be
  // altered. The sink's answer must travel back through that pointer and turn 'a' into 'B'.
  argument.vt = VT_BYREF | VT_I2;
  argument.piVal = &key;
  DISPPARAMS params{&argument, nullptr, 1, 0};
  control->OnEmbeddedControlEvent(nullptr, DISPID_KEYPRESS, EventArguments(params));
  EXPECT_EQ(key, 'B');
}

}  // namespace
}  // namespace qv
