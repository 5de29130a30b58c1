// Whatever is done to a settings file or a saved control, it either loads, and then paints and
// saves, or fails and leaves the model as it was.
#include <climits>
#include <cstring>
#include <fstream>

#include "framework/archive/file.h"
#include "framework/text.h"
#include "stress/stress_test.h"

namespace qv {
namespace {

constexpr int kMutantsInARound = 20;

// Keeps dialogs from being created, which is far quicker than answering them, and counts them.
class DialogBlock : Immovable {
 public:
  DialogBlock() : hook_(SetWindowsHookEx(WH_CBT, &OnWindow, nullptr, GetCurrentThreadId())) {}
  ~DialogBlock() { UnhookWindowsHookEx(hook_); }

  // Counts since the previous call, because reading sets the count back to zero. A caller that
  // discards the result just before an action then reads what came up during that action alone.
  int TakeCount() { return std::exchange(count_, 0); }

 private:
  static LRESULT CALLBACK OnWindow(int code, WPARAM wParam, LPARAM lParam) {
    // The atom of the window's class tells a dialog from other windows. A nonzero answer from the
    // hook makes the creation fail, so no dialog is left waiting for an answer.
    if (code == HCBT_CREATEWND &&
        MAKEINTATOM(GetClassWord(reinterpret_cast<HWND>(wParam), GCW_ATOM)) == WC_DIALOG) {
      ++count_;
      return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // Static because the hook procedure gets no pointer to its object.
  static inline int count_ = 0;
  HHOOK hook_;
};

// Returns what it did.
std::string Mutate(std::string& bytes, Dice& dice) {
  constexpr int kNumbers[] = {0,      1,       -1,         -2,      2,           255,    0x7FFF,
                              0xFFFF, 0x10000, 0x10000000, INT_MAX, INT_MAX - 1, INT_MIN};
  // At least five bytes before the end, so that the four bytes of an int fit there below. The
  // input must be longer than an int, or there is no place to choose from.
  const int at = dice.Below(bytes.size() - sizeof(int));
  const int length = 1 + dice.Below(16);
  switch (dice.Below(8)) {
    case 0:
      bytes.erase(at, length);
      return Printf(" %d bytes cut at %d", length, at);
    case 1:
      // The source is copied out first, so overlapping does no harm. Near the end the text grows:
      // with 100 bytes, 16 put at 95 replace only 5 and leave 111.
      bytes.replace(at, length, bytes.substr(dice.Below(bytes.size() - length), length));
      return Printf(" %d bytes replaced at %d", length, at);
    case 2:
    case 3:
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << dice.Below(CHAR_BIT)));
      return Printf(" bit flipped at %d", at);
    default:
      const int number = dice.Pick(kNumbers);
      // A short write takes the low half of the number, so 0x10000 is then written as two zero
      // bytes.
      std::memcpy(&bytes[at], &number, dice.OneIn(3) ? sizeof(short) : sizeof(int));
      return Printf(" %d written at %d", number, at);
  }
}

enum class Input { kSettingsFile, kStream };

class DamagedInputTest : public StressTest, public testing::WithParamInterface<Input> {
 protected:
  void SetUp() override {
    OpenRichControl(Build::kDao);
    sound = Saved();
  }

  // The stream form serves for comparison under both parameters; only what is loaded differs.
  std::string Model() { return std::get<std::string>(grid.Save()); }

  std::string Saved() {
    if (GetParam() == Input::kStream) return Model();
    dialogs.TakeCount();
    grid.Call("SaveGridSettings", true, path);
    EXPECT_EQ(dialogs.TakeCount(), 0);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
  }

  bool Load(const std::string& bytes) {
    if (GetParam() == Input::kStream) return SUCCEEDED(ErrorOf([&] { grid.Load(bytes); }));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the control reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    dialogs.TakeCount();
    // A damaged file is told to the user and raised to the host.
    const HRESULT result = ErrorOf([&] { grid.Call("LoadGridSettings", path); });
    const int told = dialogs.TakeCount();
    EXPECT_EQ(told, FAILED(result) ? 1 : 0);
    return told == 0;
  }

  void PaintAndSave() {
    for (int sheet = grid.Get("NumSheets").Int(); sheet-- > 0;) {
      grid.Call("ActivateSheet", sheet);
      Repaint();
    }
    EXPECT_TRUE(Load(Saved())) << "what it saved does not load";
  }

  DialogBlock dialogs;
  const std::string path = folder.Path("grid.qvs");
  std::string sound;
};

TEST_P(DamagedInputTest, EveryTruncationFailsAndChangesNothing) {
  const std::string before = Model();
  for (std::size_t length = 0; length < sound.size(); ++length) {
    watchdog.Step(Printf("cut to %d bytes", static_cast<int>(length)));
    ASSERT_FALSE(Load(sound.substr(0, length))) << length << " of " << sound.size();
  }
  EXPECT_TRUE(Model() == before);
  EXPECT_TRUE(Load(sound));
}

TEST_P(DamagedInputTest, AMutantLoadsOrChangesNothing) {
  RunRounds([&](Dice& dice) {
    grid.Open();
    ASSERT_TRUE(Load(sound));
    std::string before = Model();
    // Stops at the first failure, so that the last step noted is the damage in question.
    for (int i = 0; i < kMutantsInARound && !HasFailure(); ++i) {
      std::string mutant = sound;
      std::string damage = "load with";
      for (int count = 1 + dice.Below(3); count > 0; --count) damage += Mutate(mutant, dice);
      watchdog.Step(damage);
      if (Load(mutant)) {
        PaintAndSave();
        // Taken after painting and saving, since that activates sheets and loads the model again.
        // The next mutant that fails is compared with this model, not with the undamaged one.
        before = Model();
      } else {
        EXPECT_TRUE(Model() == before) << "a failed load changed the model";
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(, DamagedInputTest, testing::Values(Input::kSettingsFile, Input::kStream),
                         [](const auto& info) {
                           return info.param == Input::kStream ? "Stream" : "SettingsFile";
                         });

}  // namespace
}  // namespace qv
