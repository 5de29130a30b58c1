/*
 * Hosts the grid control in a test container and drives it through the OLE interfaces that a real
 * host uses: activating, hiding, closing, resetting, resizing, saving and drawing. The tests start
 * from the fixture's open grid, which already holds text such as r2c3, and call Open again where
 * they need a control with default values. Results are read back as properties, recorded events or
 * pictures of the window. Events and paints can depend on queued messages, so several tests pump
 * messages before they look.
 */
#include <ocidl.h>

#include "control/editable_control.h"
#include "framework/com/com_object.h"
#include "framework/global_memory.h"
#include "framework/ole/himetric.h"

namespace qv {
namespace {

using LifecycleTest = EditableControlTest;

constexpr COLORREF kHeaderColor = RGB(192, 192, 192);
constexpr int kHorizontalBarId = 28052;
constexpr int kVerticalBarId = 28053;

// The picture spans origin plus size, so a drawing at an offset fits and the caller crops the
// margin away. A size of 500 by 300 at (10, 20) needs a picture of 510 by 320.
Picture DrawnByContainer(const HostedControl& control, SIZE size, POINT origin = {}) {
  return Picture::Drawn({origin.x + size.cx, origin.y + size.cy}, [&](HDC dc) {
    const RECT bounds = RectAt(origin, size);
    EXPECT_EQ(OleDraw(control.Object(), DVASPECT_CONTENT, dc, &bounds), S_OK);
  });
}

TEST_F(LifecycleTest, ANewControlHasTwoRowsAndColumnsWithHeadersAndNoTabs) {
  grid.Open();
  PumpMessages();
  EXPECT_EQ(grid.Get("Rows"), 2);
  EXPECT_EQ(grid.Get("Columns"), 2);
  EXPECT_EQ(grid.Get("NumSheets"), 1);
  EXPECT_EQ(grid.Get("ShowTabs"), false);
  EXPECT_EQ(grid.Get("ScrollBars"), 3);
  EXPECT_EQ(grid.Get("DefaultCellType"), "CQVGridCellObject");
  EXPECT_EQ(Current(), "-1,-1");

  const Picture picture = Picture::OfWindow(grid.Window());
  picture.Save("new_control");
  EXPECT_EQ(picture.At(At(0, 1)), kHeaderColor);
  EXPECT_EQ(picture.At(At(1, 0)), kHeaderColor);
  EXPECT_EQ(picture.At(At(1, 1)), RGB(255, 255, 255));
}

TEST_F(LifecycleTest, HidingKeepsWhatIsShownAndClosingKeepsTheData) {
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Site().DoVerb(OLEIVERB_HIDE);
  EXPECT_EQ(grid.Window(), nullptr);
  grid.Site().Activate();
  // An index of -1 changes nothing and returns the current sheet, here the inserted one, which
  // became current before the window was hidden.
  EXPECT_EQ(grid.Call("ActivateSheet", -1), 1);

  // The handle is kept from before Close so that the end of this very window can be checked.
  HWND first = grid.Window();
  EXPECT_EQ(grid.Site().Control()->Close(OLECLOSE_NOSAVE), S_OK);
  EXPECT_FALSE(IsWindow(first));
  grid.Site().Activate();
  EXPECT_EQ(grid.Get("Rows"), 40);
  EXPECT_EQ(Text(2, 3), "r2c3");
  Click(grid.Window(), At(2, 3));
  EXPECT_EQ(Current(), "2,3");
}

TEST_F(LifecycleTest, AResetStartsAnEmptyModelInTheSameWindow) {
  grid.Call("InsertNewSheet", 1, "Second");
  // InitNew runs on a control that is already active and filled. The second sheet and the cell
  // texts must go, and the write afterwards proves that the new model accepts data.
  grid.Site().InitNew();
  PumpMessages();
  EXPECT_EQ(grid.Get("NumSheets"), 1);
  EXPECT_EQ(Text(1, 1), "");
  grid.Call("SetCellText", 1, 1, 0, "again");
  EXPECT_EQ(Text(1, 1), "again");
}

TEST_F(LifecycleTest, DesignModeHasNoScrollBarsAndFiresOnlyScrollEvents) {
  const auto shown = [&](int id) {
    // GetDlgItem gives null for a bar that does not exist and IsWindowVisible is then false, so a
    // missing bar and a hidden one both count as not shown.
    return IsWindowVisible(GetDlgItem(grid.Window(), id)) != FALSE;
  };
  grid.Put("ShowTabs", true);
  grid.SetUserMode(false);
  PumpMessages();
  Picture::OfWindow(grid.Window()).Save("design_mode");
  EXPECT_FALSE(shown(kVerticalBarId) || shown(kHorizontalBarId));

  // Without this switch the missing event for SetCellText would prove nothing.
  grid.Put("WantOnSetCellText", true);
  grid.Call("SetCellText", 1, 1, 0, "lost");
  Click(grid.Window(), At(2, 0));
  PressKey(VK_DOWN);
  // The message is sent directly because the bar is hidden. The position goes from 1 to 2, which
  // is the value in the event.
  SendMessage(grid.Window(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(grid.TakeEvents(), "OnVScroll(2)");
  EXPECT_EQ(Text(1, 1), "r1c1");

  grid.SetUserMode(true);
  EXPECT_TRUE(shown(kVerticalBarId) && shown(kHorizontalBarId));
}

TEST_F(LifecycleTest, FrozenEventsAreNotFired) {
  const auto control = grid.Query<IOleControl>();
  control->FreezeEvents(TRUE);
  // Freezing counts its calls: two TRUE and one FALSE leave one freeze in force, so the next
  // selection change is silent. That change is dropped, not queued, since the last check finds
  // just the one for row 2.
  control->FreezeEvents(TRUE);
  control->FreezeEvents(FALSE);
  grid.Call("SetCurrentCell", 1, 1, false);
  EXPECT_EQ(grid.TakeEvents(), "");
  control->FreezeEvents(FALSE);
  grid.Call("SetCurrentCell", 2, 1, false);
  EXPECT_EQ(grid.TakeEvents("SelChange"), "SelChange(2, 1, 0)");
}

TEST_F(LifecycleTest, TheFrameComesOutOfTheControlsSize) {
  // The frame is the sum of both sides. Appearance 1 with a border takes 3 pixels a side, so the
  // bar ends at 500 - 6 = 494 in client coordinates while the window stays 500 wide.
  const struct {
    int appearance, border, frame;
  } cases[] = {{1, 0, 4}, {1, 1, 6}, {0, 1, 2}, {0, 0, 0}};
  for (const auto& [appearance, border, frame] : cases) {
    grid.Put("Appearance", appearance);
    grid.Put("BorderStyle", border);
    EXPECT_EQ(SizeOf(WindowRect(grid.Window())), (SIZE{500, 300}));
    const RECT bar = WindowRect(GetDlgItem(grid.Window(), kVerticalBarId));
    EXPECT_EQ(MapRect(bar, nullptr, grid.Window()).right, 500 - frame);
  }
  EXPECT_EQ(ErrorOf([&] { grid.Put("BorderStyle", 2); }), CTL_E_INVALIDPROPERTYVALUE);
}

TEST_F(LifecycleTest, AHostThatSizesTheWindowItselfSizesTheControl) {
  // The window is moved behind the site's back. The control has to notice and update both its
  // extent, which is in HIMETRIC, and the bounds that the site keeps.
  PlaceWindow(grid.Window(), {0, 0, 320, 200});
  SIZE extent{};
  grid.Site().Control()->GetExtent(DVASPECT_CONTENT, &extent);
  EXPECT_EQ(HimetricToPixels(extent), (SIZE{320, 200}));
  EXPECT_EQ(grid.Site().Bounds(), (RECT{0, 0, 320, 200}));
}

TEST_F(LifecycleTest, StockPropertiesComeBackFromEveryMedium) {
  for (const Medium medium : kAllMedia) {
    grid.Open();
    grid.Put("BackColor", 0x8000000FUL);
    grid.Put("Text", "caption");
    grid.Put("Appearance", 1);
    grid.Put("Enabled", false);
    grid.Put("ShowTabs", true);
    grid.Get("Font").Put("Name", "Liberation Mono");
    grid.Get("Font").Put("Italic", true);
    grid.Reload(medium);
    // The high bit marks an OLE system colour, which must come back as it was put and not turned
    // into an RGB value.
    EXPECT_EQ(grid.Get("BackColor"), 0x8000000FUL);
    EXPECT_EQ(grid.Get("Text"), "caption");
    EXPECT_EQ(grid.Get("Appearance"), 1);
    EXPECT_FALSE(IsWindowEnabled(grid.Window()));
    EXPECT_EQ(grid.Get("ShowTabs"), true);
    EXPECT_EQ(grid.Get("Font").Get("Name"), "Liberation Mono");
    EXPECT_EQ(grid.Get("Font").Get("Italic"), true);
    // Loading sets many properties but must not leave the control marked as changed.
    EXPECT_EQ(grid.Query<IPersistStreamInit>()->IsDirty(), S_FALSE);
  }
}

class Binding final : public ComObject<IPropertyNotifySink> {
 public:
  HRESULT STDMETHODCALLTYPE OnChanged(DISPID property) override {
    changed.push_back(property);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID property) override {
    // By the contract of IPropertyNotifySink, S_FALSE refuses the change before it is made. Only
    // the text is refused here.
    return property == DISPID_TEXT ? S_FALSE : S_OK;
  }

  std::vector<DISPID> changed;
};

TEST_F(LifecycleTest, ABindingHearsOfChangesAndCanForbidThem) {
  const auto binding = MakeCom<Binding>();
  const Connection connection(*grid.Object(), IID_IPropertyNotifySink, *binding->AsUnknown());
  grid.Put("ForeColor", 255);
  // The change is made on the font object, not on the control, yet it must be reported as a change
  // of the control's Font. The refused Text put leaves no entry in the list.
  const Value font = grid.Get("Font");
  font.Put("Italic", true);
  EXPECT_EQ(ErrorOf([&] { grid.Put("Text", "refused"); }), CTL_E_SETNOTPERMITTED);
  EXPECT_EQ(grid.Get("Text"), "");
  EXPECT_EQ(binding->changed, (std::vector<DISPID>{DISPID_FORECOLOR, DISPID_FONT}));
}

TEST_F(LifecycleTest, TheContainersDrawingShowsCellsWhereTheScrollBarsAre) {
  GoTo(2, 2);
  const Picture onScreen = Picture::OfWindow(grid.Window());
  const Picture drawn = DrawnByContainer(grid, {500, 300}, {10, 20}).Crop({10, 20, 510, 320});
  drawn.Save("drawn_by_container");
  const RECT cells{0, 0, 470, 270};
  EXPECT_EQ(drawn.Crop(cells), onScreen.Crop(cells));
  // On screen x = 495 lies on the vertical scroll bar, but the container's drawing must show a
  // white cell there.
  EXPECT_EQ(drawn.At({495, kRowHeight + 5}), RGB(255, 255, 255));
  PumpMessages();
  // Drawing for the container must not disturb what the window itself shows.
  EXPECT_EQ(Picture::OfWindow(grid.Window()), onScreen);
}

TEST_F(LifecycleTest, AControlWithoutAWindowDrawsItselfAndItsMetafile) {
  grid.Open({.userMode = false, .activate = false});
  SIZE extent = PixelsToHimetric({500, 300});
  grid.Site().Control()->SetExtent(DVASPECT_CONTENT, &extent);
  const Picture drawn = DrawnByContainer(grid, {500, 300});
  EXPECT_EQ(drawn.At(At(0, 1)), kHeaderColor);
  EXPECT_EQ(grid.Get("NumSheets"), 1);

  FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  STGMEDIUM medium{};
  ASSERT_EQ(grid.Query<IDataObject>()->GetData(&format, &medium), S_OK);
  const Picture played = Picture::Drawn({500, 300}, [&](HDC dc) {
    const SavedDc saved(dc);
    // The structure is copied out of the locked memory, but its metafile handle still belongs to
    // the medium. ReleaseStgMedium therefore has to come after the playing.
    const METAFILEPICT picture = *LockedMemory(medium.hMetaFilePict).As<METAFILEPICT>();
    EXPECT_EQ(HimetricToPixels({picture.xExt, picture.yExt}), (SIZE{500, 300}));
    PlayMetaFile(dc, picture.hMF);
  });
  ReleaseStgMedium(&medium);
  EXPECT_EQ(played, drawn);
}

TEST_F(LifecycleTest, TheAboutBoxNamesTheControlAndItsVersion) {
  std::string name;
  // The driver is set up before the call because AboutBox does not return until its dialog is
  // closed, which the press of OK brings about.
  const DialogDriver driver([&](HWND dialog) {
    name = WindowText(GetWindow(dialog, GW_CHILD));
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Picture::OfWindow(dialog).Save("about_box");
    PressButton(dialog, IDOK);
  });
  grid.Call("AboutBox");
  EXPECT_EQ(name, "QuorvexDao Control, version 3.7");
}

}  // namespace
}  // namespace qv
