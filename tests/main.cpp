// The entry point of every test program: one OLE apartment, a time limit for each test, and no
// message box left waiting.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "framework/platform.h"
#include "support/command_line.h"
#include "support/ui.h"

namespace qv {
namespace {

constexpr DWORD kTimeLimitMs = 240'000;

void CALLBACK OnTimeLimit(void* /*context*/, BOOLEAN /*fired*/) {
  std::fputs("The test ran out of time.\n", stderr);
  TerminateProcess(GetCurrentProcess(), 1);
}

class TestGuard : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override {
    // A test that is asked to go on for a time has that time as well.
    const DWORD limit = kTimeLimitMs + 1000 * NumberOption("seconds", 0);
    CreateTimerQueueTimer(&timer_, nullptr, &OnTimeLimit, nullptr, limit, 0, 0);
    unexpected_.emplace();
  }

  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    for (const std::string& text : unexpected_->Take()) {
      ADD_FAILURE() << "Unexpected message box: " << text;
    }
    unexpected_.reset();
    DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
  }

  HANDLE timer_ = nullptr;
  std::optional<MessageBoxLog> unexpected_;
};

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new qv::TestGuard);
  OleInitialize(nullptr);
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
