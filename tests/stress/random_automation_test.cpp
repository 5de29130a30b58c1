// A host that calls anything with anything, and a user who presses anything, also while the control
// is in the middle of an event.
#include <algorithm>
#include <climits>
#include <limits>
#include <map>

#include "framework/com/type_library.h"
#include "framework/text.h"
#include "stress/stress_test.h"
#include "support/type_info.h"

namespace qv {
namespace {

constexpr int kStepsInARound = 150;
constexpr int kMostStepsInHandlers = 3;  // For each step outside them.
constexpr std::size_t kObjectsKept = 16;
constexpr int kMostLines = 60;

// Listed twice, -1 comes up twice as often as each other number here, 2 times in 11.
constexpr int kHostileNumbers[] = {-1,      -1,      -2,          -100,        255,       32767,
                                   INT_MIN, INT_MAX, INT_MAX - 1, INT_MAX - 2, 2000000000};
// These two equal entries of the list above, and KeptSmall knows them by their value, so the
// numbers must change together.
constexpr int kSpanOfThousands = 255;
constexpr int kSpanOfMillions = 32767;
constexpr double kHostileReals[] = {0,
                                    -1,
                                    0.001,
                                    1e9,
                                    3e38,
                                    -3e38,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
constexpr const char* kTexts[] = {"",
                                  "",
                                  "1",
                                  "-1e308",
                                  "a",
                                  "Tea",
                                  ",",
                                  "\t",
                                  "\r\n",
                                  "a\tb\r\nc\td",
                                  "\"",
                                  "%s%n",
                                  "#,##0.00;",
                                  "(###) ?",
                                  "12/31/9999",
                                  "\\",
                                  "\xFF\x80 &&",
                                  "Goods",
                                  "Notes",
                                  "Arial",
                                  "CQVEditCell",
                                  "CQVOCXCell",
                                  "CQVComboBoxCell"};
constexpr UINT kKeys[] = {VK_LEFT,  VK_RIGHT, VK_UP,     VK_DOWN,   VK_HOME,   VK_END,
                          VK_PRIOR, VK_NEXT,  VK_RETURN, VK_ESCAPE, VK_TAB,    VK_DELETE,
                          VK_BACK,  VK_SPACE, VK_F2,     VK_F4,     VK_INSERT, 'A',
                          'C',      'V',      'X',       'Z',       '1',       '9'};
constexpr UINT kModifiers[] = {0, 0, 0, 0, kShift, kCtrl, kShift | kCtrl};

// Ends the menus and drags that wait for a person.
void CALLBACK StopWaiting(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
  // A menu or a drag runs its own message loop inside the step, and that loop dispatches the timer
  // that calls this. The button release is posted, so the loop finds it as it would a real one.
  EndMenu();
  if (HWND capture = GetCapture()) PostMessage(capture, WM_LBUTTONUP, 0, 0);
}

class RandomAutomationTest : public StressTest {
 protected:
  // The step loop ends early when a handler closes the control, and what follows runs either way:
  // objects that outlive their control are still called, and then everything must be let go so
  // that the library can unload.
  void Round(Dice& dice) {
    dice_ = &dice;
    const Build build = dice.Pick(kBothBuilds);
    Begin(build);
    for (int step = 0; step < kStepsInARound && grid.Object(); ++step) {
      // A fresh allowance for each step, since Handle uses it up and never refills it.
      stepsInHandlers_ = kMostStepsInHandlers;
      const UINT_PTR timer = SetTimer(nullptr, 0, 1000, &StopWaiting);
      Act();
      PumpMessages();
      KillTimer(nullptr, timer);
      grid.TakeEvents();
    }
    // With no allowance left, events fired by saving, loading and closing do nothing, so no
    // handler can release the control halfway.
    stepsInHandlers_ = 0;
    if (grid.Object()) {
      watchdog.Step("save and load");
      grid.Reload(dice.Pick(kAllMedia));
      Repaint();
    }
    watchdog.Step("close");
    grid.Close();
    // The pool is never empty, because Begin puts three objects in it and Keep only adds or
    // replaces.
    for (int step = 0; step < 10; ++step) CallAnyMember(dice.Pick(objects_));
    objects_.clear();
    sheet_ = Value();
    // The clipboard may still hold a data object from a copy, which would keep the library loaded.
    OleSetClipboard(nullptr);
    PumpMessages();
    EXPECT_TRUE(CanUnloadNow(build));
  }

 private:
  void Begin(Build build) {
    measuresEveryLine_ = false;
    OpenRichControl(build);
    // Files of an earlier round would make this one depend on more than its seed.
    for (const std::string& file : folder.Files()) DeleteFile(folder.Path(file).c_str());
    grid.Put("WantOnGetCellText", dice_->OneIn(3));
    grid.Put("WantOnSetCellText", dice_->OneIn(3));
    grid.Focus();
    sheet_ = grid.Call("Sheet", 1);
    objects_ = {CreateObjectOf(build, "OCXVALIDSTRINGS"),
                CreateObjectOf(build, "OCXDATABASEREQUEST"), sheet_};
    for (const Member& event : MembersOf(*DefaultEventInterface(*grid.Object()))) {
      grid.On(event.name, [this](Event& fired) { Handle(fired); });
    }
  }

  void Handle(const Event& event) {
    // Those that come for every cell painted would use up the steps before any other had its turn.
    const bool frequent = event.Name() == "OnGetCellText" || event.Name() == "OnGetCellBitmap";
    // Tested in this order, no number is drawn once the allowance is spent. One event in five
    // acts, or one in 300 of the frequent ones. The allowance goes down before Act, whose own
    // calls can fire further events, so nesting ends after three levels.
    if (stepsInHandlers_ == 0 || !grid.Object() || !dice_->OneIn(frequent ? 300 : 5)) return;
    --stepsInHandlers_;
    // The prefix shows the nesting in the account: a key pressed from OnGetCellText is noted as
    // "OnGetCellText: key 0x25 with 0".
    const std::string outer = std::exchange(within_, within_ + event.Name() + ": ");
    if (dice_->OneIn(100)) {
      Note("release the control");
      grid.Close();
    } else {
      Act();
    }
    within_ = outer;
  }

  void Note(const std::string& step) { watchdog.Step(within_ + step); }

  void Act() {
    // Out of 20, 4 go to the control, 4 to the active sheet, 3 to a new span, 2 to a kept object,
    // 3 to a key, 3 to the mouse and 1 to resizing or scrolling.
    const int choice = dice_->Below(20);
    if (choice < 4) {
      CallAnyMember(Value(grid.Object()));
    } else if (choice < 8) {
      CallAnyMember(grid.Call("ActiveSheet"));
    } else if (choice < 11) {
      CallAnyMember(AnySpan());
    } else if (choice < 13) {
      CallAnyMember(dice_->Pick(objects_));
    } else if (choice < 16) {
      PressAnyKey();
    } else if (choice < 19) {
      UseMouse();
    } else {
      MoveWindowOrView();
    }
    ShrinkVastSheets();
  }

  // Two billion lines are painted, but exporting or searching them is work that nobody waits for.
  void ShrinkVastSheets() {
    // Handlers stay idle while sheets are shrunk, or one could add lines again or close the
    // control between the count and the change. The step's allowance comes back at the end.
    const int allowed = std::exchange(stepsInHandlers_, 0);
    for (int index = 0; grid.Object() && index < grid.Get("NumSheets").Int(); ++index) {
      const Value sheet = grid.Call("Sheet", index);
      for (const char* count : {"NumRows", "NumColumns"}) {
        if (sheet.Get(count).Int() <= kMostLines) continue;
        // A control that takes its sheet's size measures every line of it first, which for two
        // billion lines is work that nobody waits for either.
        if (!measuresEveryLine_) {
          Note(Printf("paint, then shrink %s of sheet %d", count, index));
          // Paints at once what is still waiting, so that the vast sheet is drawn before it
          // shrinks.
          UpdateWindow(grid.Window());
        }
        Note(Printf("shrink %s of sheet %d", count, index));
        sheet.Put(count, 8);
      }
    }
    stepsInHandlers_ = allowed;
  }

  int AnyNumber() {
    // Four in five are small: 0 to 4 three times out of four, otherwise 0 to 19, so that many
    // calls hit lines that exist.
    if (dice_->OneIn(5)) return KeptSmall(dice_->Pick(kHostileNumbers));
    return dice_->Below(dice_->OneIn(4) ? 20 : 5);
  }

  // Spans that end at line 32767 format millions of cells, and saving those as text for a property
  // bag takes more than a gigabyte: work that a caller asks for. Under heap checking, where every
  // allocation walks the heap, even tens of thousands of cells take too long.
  static int KeptSmall(int number) {
    const bool tooMany =
        number == kSpanOfMillions || (HeapChecking() && number == kSpanOfThousands);
    // One above kMostLines, so a sheet that is given 61 lines is still vast enough for
    // ShrinkVastSheets to cut.
    return tooMany ? kMostLines + 1 : number;
  }

  Value AnySpan() {
    const Value sheet = grid.Call("ActiveSheet");
    // Braces fix the order of the four draws from left to right, which keeps a round the same for
    // its seed; arguments of a call have no fixed order.
    const int n[] = {AnyNumber(), AnyNumber(), AnyNumber(), AnyNumber()};
    constexpr const char* kKinds[] = {"Cell", "Rows", "Columns", "Range"};
    const std::string kind = dice_->Pick(kKinds);
    if (!sheet.Object()) return sheet;
    Note(Printf("take %s of %d, %d, %d, %d", kind.c_str(), n[0], n[1], n[2], n[3]));
    const Value span = kind == "Range" ? sheet.Call("Range", n[0], n[1], n[2], n[3])
                                       : sheet.Call(kind.c_str(), n[0], n[1]);
    Keep(span);
    return span;
  }

  // Those that are kept go stale as sheets and lines come and go.
  void Keep(const Value& object) {
    if (!object.Object()) return;
    if (objects_.size() < kObjectsKept) {
      objects_.push_back(object);
    } else {
      objects_[dice_->Below(kObjectsKept)] = object;
    }
  }

  IDispatch* AnyObjectFor(const Member& member) {
    IDispatch* object = dice_->Pick(objects_).Object();
    // A list or a request that the host has made to hold itself is never freed, as anywhere in COM.
    const bool isHeld = member.name == "DataLink" || member.name == "AdoRecordset";
    return isHeld ? sheet_.Object() : object;
  }

  Variant AnyArgument(const Member& member, const Parameter& parameter) {
    // Just two file names inside the temporary folder, so that a call can meet a file which an
    // earlier call wrote.
    if (parameter.name.ends_with("Path") || member.name == "PropertyFile") {
      return dice_->OneIn(8) ? "" : folder.Path(dice_->OneIn(2) ? "one" : "two");
    }
    // Whatever type the parameter has, one in sixty gets an empty or a null value.
    if (dice_->OneIn(60)) return dice_->OneIn(2) ? Variant() : Variant::Null();
    switch (parameter.type) {
      case VT_BOOL:
        return dice_->OneIn(2);
      case VT_I2:
        // Clamped first and checked after: 2000000000 becomes 32767 by clamping, and only then
        // does KeptSmall turn it into 61.
        return static_cast<short>(KeptSmall(std::clamp(AnyNumber(), SHRT_MIN, SHRT_MAX)));
      case VT_R4:
      case VT_R8:
        return dice_->OneIn(3) ? dice_->Pick(kHostileReals) : dice_->Below(100);
      case VT_BSTR:
      case VT_VARIANT:
        return dice_->OneIn(30) ? std::string(3000, 'w') : dice_->Pick(kTexts);
      case VT_DISPATCH:
      case VT_UNKNOWN:
        return dice_->OneIn(4) ? nullptr : AnyObjectFor(member);
      default:
        return AnyNumber();
    }
  }

  void CallAnyMember(const Value& object) {
    ComPtr<ITypeInfo> type;
    if (!object.Object() || FAILED(object.Object()->GetTypeInfo(0, 0, type.Put())) || !type) return;
    const std::string typeName = MemberNameOf(*type, MEMBERID_NIL);
    // Reading a type's members is done once per type name and kept over the rounds.
    if (!members_.contains(typeName)) members_[typeName] = MembersOf(*type);
    if (members_[typeName].empty()) return;
    const Member member = dice_->Pick(members_[typeName]);
    // The machine may have a real printer.
    if (member.name == "PrintReport") return;
    if (member.name.starts_with("SetAutoSizeControl")) measuresEveryLine_ = true;

    std::vector<Variant> values;
    std::string call = typeName + "." + member.name;
    for (const Parameter& parameter : member.parameters) {
      // Automation expects arguments last first, so each goes in front. For a property put this
      // leaves the new value at index 0, where the one named argument below belongs.
      values.insert(values.begin(), AnyArgument(member, parameter));
      call += " " + Value(values.front()).Describe().substr(0, 20);
    }
    // Noted before the call, so that a crash or a hang inside it shows which call it was.
    Note(call);
    DISPID put = DISPID_PROPERTYPUT;
    const bool isPut = (member.kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{values.data(), &put, static_cast<UINT>(values.size()), isPut ? 1U : 0U};
    Variant result;
    // The result code is ignored: refusing a call is a proper answer, and what counts is that the
    // process survives.
    object.Object()->Invoke(member.id, IID_NULL, 0, member.kind, &params, result.Put(), nullptr,
                            nullptr);
    // The settings come as a handle that stays the control's own.
    if (result.vt == VT_BLOB) result.Detach();
    if (result.vt == VT_DISPATCH) Keep(Value(result));
  }

  void PressAnyKey() {
    const UINT key = dice_->Pick(kKeys);
    const UINT modifiers = dice_->Pick(kModifiers);
    Note(Printf("key 0x%x with %u", key, modifiers));
    PressKey(key, modifiers);
  }

  void UseMouse() {
    const POINT from{dice_->Below(500), dice_->Below(dice_->OneIn(2) ? 120 : 300)};
    // From -50 on, so that a drag can end beyond the left or top edge.
    const POINT to{dice_->Below(600) - 50, dice_->Below(400) - 50};
    const UINT modifiers = dice_->Pick(kModifiers);
    const int gesture = dice_->Below(6);
    HWND hwnd = grid.Window();
    if (!hwnd) return;
    constexpr const char* kNames[] = {"drag", "double click", "right click", "click"};
    Note(Printf("%s at %ld, %ld (to %ld, %ld) with %u", kNames[std::min(gesture, 3)], from.x,
                from.y, to.x, to.y, modifiers));
    if (gesture == 0) Drag(hwnd, from, to, modifiers);
    if (gesture == 1) DoubleClick(hwnd, from, modifiers);
    if (gesture == 2) RightClick(hwnd, from, modifiers);
    if (gesture >= 3) Click(hwnd, from, modifiers);
  }

  void MoveWindowOrView() {
    if (dice_->OneIn(2)) {
      constexpr int kSizes[] = {0, 1, 20, 150, 300, 300, 500, 500, 780};
      const SIZE size{dice_->Pick(kSizes), dice_->Pick(kSizes)};
      Note(Printf("resize to %ld by %ld", size.cx, size.cy));
      // A handler may let go of the site.
      const ComPtr<ControlSite> site(&grid.Site());
      grid.Resize(size.cx, size.cy);
    } else {
      const UINT message = dice_->OneIn(2) ? WM_HSCROLL : WM_VSCROLL;
      // Covers the codes 0 to 8. The high word, which carries a thumb position, stays zero.
      const int code = dice_->Below(SB_ENDSCROLL + 1);
      Note(Printf("scroll message 0x%x, %d", message, code));
      SendMessage(grid.Window(), message, code, 0);
    }
  }

  // Presses Cancel in dialogs that come up, which would otherwise wait for a person.
  DialogDriver dialogs_{[](HWND dialog) { PressButton(dialog, IDCANCEL); }};
  Dice* dice_ = nullptr;
  std::map<std::string, std::vector<Member>> members_;
  std::vector<Value> objects_;
  Value sheet_;
  int stepsInHandlers_ = 0;
  bool measuresEveryLine_ = false;  // The control may be sized to its sheets.
  std::string within_;              // The events that are being handled.
};

TEST_F(RandomAutomationTest, NothingCrashesAndTheModelStillSavesAndLoads) {
  RunRounds([this](Dice& dice) { Round(dice); });
}

}  // namespace
}  // namespace qv
