// What a container gets when it draws the control itself, and what its property browser shows.
#include <gmock/gmock.h>

#include "framework/text.h"
#include "support/container.h"
#include "support/printer.h"

namespace qv {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class ContainerDrawingTest : public ControlTest {
 protected:
  void Draw(HDC dc, const RECT& bounds) {
    EXPECT_EQ(OleDraw(grid.Object(), DVASPECT_CONTENT, dc, &bounds), S_OK);
  }
  // The control's own size, 20 and 10 from the corner.
  Picture Drawn(const std::function<void(HDC, const RECT&)>& draw) {
    // The canvas leaves 20 pixels at the sides and 10 above and below, so drawing that ignores the
    // origin or spills over its bounds changes the picture.
    return Picture::Drawn({540, 320}, [&](HDC dc) { draw(dc, RectAt({20, 10}, {500, 300})); });
  }
  void PlayPicture(HDC dc, const RECT& bounds) {
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM medium{};
    ASSERT_EQ(grid.Query<IDataObject>()->GetData(&format, &medium), S_OK);
    // A metafile picture has no fixed size: the viewport set here stretches it to the bounds when
    // it is played.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
    SetViewportExtEx(dc, Width(bounds), Height(bounds), nullptr);
    PlayMetaFile(dc, static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict))->hMF);
    GlobalUnlock(medium.hMetaFilePict);
    // Frees the metafile together with the global memory that describes it, so the lock has to be
    // released first.
    ReleaseStgMedium(&medium);
  }
  void RecordAndPlay(HDC dc, const RECT& bounds) {
    const HDC recorder = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    Draw(recorder, bounds);
    const HENHMETAFILE recording = CloseEnhMetaFile(recorder);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(recording, sizeof header, &header);
    const RECTL& used = header.rclBounds;
    // No frame was given when recording began, so it follows what was drawn. Playing into those
    // same bounds keeps the size and place nearly as they were, whereas the caller's bounds would
    // stretch the drawing.
    const RECT target{used.left, used.top, used.right, used.bottom};
    PlayEnhMetaFile(dc, recording, &target);
    DeleteEnhMetaFile(recording);
  }
  // A saved control whose cell (1, 1) is red, in a sheet far longer than a page.
  SavedState Marked() {
    const Value sheet = grid.Call("Sheet", 0);
    sheet.Put("FontName", "Arial");
    // With so many rows, a rendering that walked the whole sheet would not finish in reasonable
    // time.
    sheet.Put("NumRows", 2'000'000'000);
    sheet.Call("Cell", 1, 1).Put("BackColor", static_cast<int>(kRed));
    sheet.Call("Cell", 2, 1).Put("Text", "near");
    // Row 40 lies below the first page, so this text tells whether printing went on too far.
    sheet.Call("Cell", 40, 1).Put("Text", "far");
    return grid.Save();
  }
};

TEST_F(ContainerDrawingTest, EveryRenderingShowsTheGridWithOrWithoutAWindowInEitherMode) {
  const SavedState state = Marked();
  grid.Open({.state = state});
  PumpMessages();
  // The control's own window sets the standard: each later rendering must put the red cell in this
  // place, moved by the margin of Drawn.
  const RECT cell = Offset(Picture::OfWindow(grid.Window()).BoundsOf(kRed), 20, 10);
  // If no red were found, the comparisons below could agree on an empty rectangle.
  ASSERT_GT(Width(cell), 20);

  for (const bool userMode : {true, false}) {
    for (const bool activate : {true, false}) {
      const std::string name = Printf("drawn-user%d-window%d", userMode, activate);
      SCOPED_TRACE(name);
      grid.Open({.userMode = userMode, .activate = activate, .state = state});
      const Picture plain = Drawn([&](HDC dc, const RECT& bounds) { Draw(dc, bounds); });
      plain.Save(name);
      EXPECT_EQ(plain.BoundsOf(kRed), cell);
      EXPECT_EQ(Drawn([&](HDC dc, const RECT& bounds) { PlayPicture(dc, bounds); }), plain);
      // The bounds are taken by value because DPtoLP rewrites them. One pixel becomes ten logical
      // units and y points up, so the corner at 20, 10 turns into 200, -100. The control has to
      // convert them back to draw the same picture.
      EXPECT_EQ(Drawn([&](HDC dc, RECT bounds) {
                  SetMapMode(dc, MM_ANISOTROPIC);
                  SetWindowExtEx(dc, 10, -10, nullptr);
                  DPtoLP(dc, reinterpret_cast<POINT*>(&bounds), 2);
                  Draw(dc, bounds);
                }),
                plain);
      const Picture played = Drawn([&](HDC dc, const RECT& bounds) { RecordAndPlay(dc, bounds); });
      // Playing a recording rescales it, and rounding moves edges by a pixel or so, hence a count
      // with some slack instead of equal pictures.
      EXPECT_NEAR(played.Count(kRed), plain.Count(kRed), 150);
    }
  }
}

TEST_F(ContainerDrawingTest, APrinterGetsTheFirstPageAtItsOwnResolution) {
  const TestPrinter printer;
  const SavedState state = Marked();
  for (const bool activate : {true, false}) {
    grid.Open({.activate = activate, .state = state});
    const int onScreen = Drawn([&](HDC dc, const RECT& bounds) { Draw(dc, bounds); }).Count(kRed);
    const OwnedDc dc = TestPrinter::OpenDc();
    const DOCINFO document{sizeof document, "Form", nullptr, nullptr, 0};
    StartDoc(dc.Get(), &document);
    StartPage(dc.Get());
    // 1500 by 900, which is three times the control's size on the screen in both directions.
    Draw(dc.Get(), {300, 300, 1800, 1200});
    EndPage(dc.Get());
    EndDoc(dc.Get());

    const auto pages = TestPrinter::TakePages("form");
    ASSERT_EQ(pages.size(), 1U);
    // Only the text of row 2 is there, so the output stopped after one page despite the length of
    // the sheet.
    EXPECT_EQ(pages[0].text, "near");
    // A quarter of the area, give or take a quarter of that: 1600 red pixels on the screen allow
    // 300 to 500 here.
    EXPECT_NEAR(pages[0].Count(kRed), onScreen / 4.0, onScreen / 16.0);
  }
}

class PropertyBrowserTest : public ControlTest {
 protected:
  DISPID IdOf(const std::string& name) {
    // GetIDsOfNames takes a pointer to writable text, so the name needs a copy that lives through
    // the call.
    std::wstring wide = Widen(name);
    LPOLESTR names = wide.data();
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(grid.Object()->GetIDsOfNames(IID_NULL, &names, 1, 0, &id), S_OK) << name;
    return id;
  }
  std::string Shown(const std::string& name) {
    Variant text;
    if (grid.Query<IPerPropertyBrowsing>()->GetDisplayString(IdOf(name), &text.bstrVal) != S_OK) {
      return "(the browser's)";
    }
    // The type is set only once the call has succeeded. From then on the variant owns the string
    // and frees it; after a failure it stays empty.
    text.vt = VT_BSTR;
    return text.ToString();
  }
  std::vector<std::pair<std::string, DWORD>> Offered(const std::string& name) {
    CALPOLESTR strings{};
    CADWORD cookies{};
    // The result is not checked: if the call fails, both lists keep their zero counts and nothing
    // is offered.
    grid.Query<IPerPropertyBrowsing>()->GetPredefinedStrings(IdOf(name), &strings, &cookies);
    std::vector<std::pair<std::string, DWORD>> entries;
    for (ULONG i = 0; i < strings.cElems; ++i) {
      entries.emplace_back(Narrow(strings.pElems[i]), cookies.pElems[i]);
      // The control allocates each string and both arrays, and the caller has to free them all.
      CoTaskMemFree(strings.pElems[i]);
    }
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    return entries;
  }
  // Empty when the control has none.
  Value ValueOf(const std::string& name, DWORD cookie) {
    Variant value;
    grid.Query<IPerPropertyBrowsing>()->GetPredefinedValue(IdOf(name), cookie, value.Put());
    return Value(value);
  }
};

TEST_F(PropertyBrowserTest, AChosenEntryIsWhatThePropertyThenShows) {
  grid.Open({.userMode = false});
  const struct {
    const char* property;
    const char* first;
    const char* last;
    DWORD firstCookie, count;
    VARTYPE type;
  } cases[] = {
      {"SelectionMode", "1 - Single", "3 - Extended", 1, 3, VT_I4},
      {"ScrollBars", "0 - None", "3 - Both", 0, 4, VT_I4},
      {"DisableNoScroll", "0 - None", "3 - Both", 0, 4, VT_I4},
      {"RowColUnits", "0 - Pixels", "1 - Chars", 0, 2, VT_I2},
      {"DefaultCellID", "CQVGridCellObject", "CQVOCXCell", 0, 20, VT_I4},
      {"Appearance", "Flat", "3-D", 0, 2, VT_I4},
      {"BorderStyle", "0 - None", "1 - Fixed Single", 0, 2, VT_I4},
  };
  for (const auto& [property, first, last, firstCookie, count, type] : cases) {
    SCOPED_TRACE(property);
    const auto entries = Offered(property);
    ASSERT_EQ(entries.size(), count);
    EXPECT_EQ(entries.front(), (std::pair<std::string, DWORD>{first, firstCookie}));
    EXPECT_EQ(entries.back().first, last);
    // Each entry goes the whole way round: its cookie gives a value, the value is put into the
    // property, and the property must then show the text of that entry.
    for (const auto& [text, cookie] : entries) {
      EXPECT_EQ(ValueOf(property, cookie).Type(), type);
      grid.Put(property, ValueOf(property, cookie));
      EXPECT_EQ(Shown(property), text);
    }
    // For a first cookie of 0 this wraps to the largest DWORD, which must be turned down just like
    // the one past the end. SelectionMode starts at 1, so there 0 and 4 are tried.
    EXPECT_EQ(ValueOf(property, firstCookie - 1).Type(), VT_EMPTY);
    EXPECT_EQ(ValueOf(property, firstCookie + count).Type(), VT_EMPTY);
  }
}

TEST_F(PropertyBrowserTest, SheetsAndTheFontGoByName) {
  grid.Call("Sheet", 0).Put("SheetName", "First");
  grid.Call("InsertNewSheet", 1, "Second");
  grid.Call("Sheet", 1).Put("FontName", "Courier New");
  // Cookies count the sheets from 0 and the entry for a new one takes the next number, so with two
  // sheets 3 is the first cookie without a value.
  EXPECT_THAT(Offered("CurrentSheet"),
              testing::ElementsAre(testing::Pair("First", 0), testing::Pair("Second", 1),
                                   testing::Pair("New...", 2)));
  EXPECT_EQ(Shown("CurrentSheet"), "Second");
  EXPECT_EQ(ValueOf("CurrentSheet", 0), "First");
  EXPECT_EQ(ValueOf("CurrentSheet", 2), "New...");
  EXPECT_EQ(ValueOf("CurrentSheet", 3).Type(), VT_EMPTY);
  EXPECT_EQ(Shown("Font"), "Courier New");
  // An empty text from the control is not the same as leaving the text to the browser, as Rows
  // does below.
  EXPECT_EQ(Shown("GridSettings"), "");
  EXPECT_EQ(Shown("Rows"), "(the browser's)");
  EXPECT_TRUE(Offered("Font").empty());
}

}  // namespace
}  // namespace qv
