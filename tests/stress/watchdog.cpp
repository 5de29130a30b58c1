/*
 * Ends the process with an account when it crashes, aborts, stands still or uses too much memory.
 * The test reports its steps, which go into one shared record under a lock, while a timer callback
 * on another thread compares the time of the last step with a limit. Each of these ways out leads
 * to one function that prints the seed, the last steps and the call stack. The record is global,
 * so one watchdog at a time can be in use, made on the thread that it watches.
 */
#include "stress/watchdog.h"

#include <psapi.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "framework/text.h"
#include "framework/ui/resources.h"
#include "support/command_line.h"

namespace qv {
namespace {

constexpr DWORD kLookEveryMs = 100;
constexpr ULONGLONG kHangMs = 20'000;
// Under heap checking a step takes many times as long without being stuck.
constexpr ULONGLONG kHeapCheckingSlowdown = 10;
constexpr SIZE_T kMostBytes = SIZE_T{1} << 30;
constexpr int kMostFrames = 40;

ULONGLONG HangMs() { return HeapChecking() ? kHangMs * kHeapCheckingSlowdown : kHangMs; }

// Fault handlers have no context argument.
struct Watched {
  HANDLE thread = nullptr;
  std::atomic<ULONGLONG> lastStep = 0;
  // Recursive because Look still holds it when GiveUp locks it again for the account.
  std::recursive_mutex mutex;
  unsigned seed = 0;
  std::deque<std::string> steps;
  const std::size_t stepsKept = NumberOption("steps", 25);
} watched;

std::string AccountOfRound() {
  const std::scoped_lock lock(watched.mutex);
  std::string text = Printf("Repeat with --seed=%u. The last steps:\n", watched.seed);
  for (const std::string& step : watched.steps) text += "  " + step + "\n";
  return text;
}

// "QuorvexDao.ocx+0x1a2b"
std::string PlaceOf(DWORD64 address) {
  HMODULE module = nullptr;
  GetModuleHandleEx(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(address), &module);
  const std::string path = module ? ModulePath(module) : "";
  // Without a module the path is empty and npos + 1 wraps to 0, so the name is empty and the
  // offset counts from zero.
  return Printf("%s+0x%x", path.substr(path.rfind('\\') + 1).c_str(),
                static_cast<unsigned>(address - reinterpret_cast<DWORD64>(module)));
}

using Callers = std::array<DWORD64, kMostFrames>;

#if defined(_WIN64)
DWORD64 InstructionOf(const CONTEXT& context) { return context.Rip; }

// Allocates nothing: the thread may have been stopped while it holds the heap's lock.
Callers CallersOf(CONTEXT context) {
  Callers callers{};
  for (DWORD64& caller : callers) {
    caller = context.Rip;
    if (caller == 0) break;
    DWORD64 base = 0;
    if (RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(caller, &base, nullptr)) {
      void* data = nullptr;
      DWORD64 frame = 0;
      RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, caller, function, &context, &data, &frame, nullptr);
    } else if (&caller == callers.data()) {
      context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
      context.Rsp += sizeof(DWORD64);
    } else {
      break;
    }
  }
  return callers;
}
#else
DWORD64 InstructionOf(const CONTEXT& context) { return context.Eip; }

bool Readable(DWORD address, DWORD size) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
    return false;
  }
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_WRITECOPY;
  const auto end = reinterpret_cast<DWORD>(region.BaseAddress) + region.RegionSize;
  // A guard page is refused because touching it raises an exception, and the whole range has to
  // lie in this one region.
  return region.State == MEM_COMMIT && (region.Protect & kReadable) &&
         !(region.Protect & PAGE_GUARD) && address + size <= end;
}

// Allocates nothing, as above. 32-bit code has no unwinding tables, so this follows the chain of
// saved frame pointers for as long as it climbs readable memory. Optimised code keeps no frame
// pointer, so the callers of such a function may be missing or stray.
Callers CallersOf(CONTEXT context) {
  Callers callers{};
  DWORD frame = context.Ebp;
  callers[0] = context.Eip;
  for (std::size_t i = 1; i < callers.size(); ++i) {
    if (frame % sizeof(DWORD) != 0 || frame < context.Esp || !Readable(frame, 2 * sizeof(DWORD))) {
      break;
    }
    const auto* saved = reinterpret_cast<const DWORD*>(frame);
    callers[i] = saved[1];
    // saved[0] is the caller's frame and must lie higher, since the stack grows down; this also
    // keeps a damaged chain from going round in circles.
    if (callers[i] == 0 || saved[0] <= frame) break;
    frame = saved[0];
  }
  return callers;
}
#endif

void GiveUp(const std::string& reason, const Callers& callers) {
  std::fprintf(stderr, "%s. %s", reason.c_str(), AccountOfRound().c_str());
  for (const DWORD64 caller : callers) {
    if (caller != 0) std::fprintf(stderr, "  at %s\n", PlaceOf(caller).c_str());
  }
  std::fflush(stderr);
  // Ends the process without running destructors or exit handlers, which could hang or fail again
  // in this state.
  TerminateProcess(GetCurrentProcess(), 1);
}

LONG CALLBACK OnCrash(EXCEPTION_POINTERS* fault) {
  GiveUp(Printf("Exception %lx", fault->ExceptionRecord->ExceptionCode),
         CallersOf(*fault->ContextRecord));
  return EXCEPTION_CONTINUE_SEARCH;
}

// The system swallows a fault inside a window procedure, so faults are looked at before it can.
LONG CALLBACK OnException(EXCEPTION_POINTERS* fault) {
  const DWORD code = fault->ExceptionRecord->ExceptionCode;
  // This sees faults before ordinary handlers do, also those that would be handled, so only codes
  // that mean a broken program count; C++ exceptions pass through.
  const bool fatal = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
                     code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW ||
                     code == EXCEPTION_STACK_OVERFLOW;
  // The kernel's libraries try out the pointers that they are given.
  if (!fatal || PlaceOf(InstructionOf(*fault->ContextRecord)).starts_with("kernel")) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  return OnCrash(fault);
}

void OnAbort(int /*signal*/) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  GiveUp("Aborted", CallersOf(context));
}

void CALLBACK Look(void* /*context*/, BOOLEAN /*fired*/) {
  PROCESS_MEMORY_COUNTERS memory{};
  K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  // The peak never falls, so a short surge between two looks counts as well.
  const bool swollen = memory.PeakWorkingSetSize > kMostBytes;
  if (!swollen && GetTickCount64() < watched.lastStep + HangMs()) return;

  static std::mutex onlyOnce;
  // Locked before the thread is stopped, so it cannot be stopped while holding the lock, and the
  // steps stay unchanged until they are printed. Further timer calls wait here instead of printing
  // a second account.
  const std::scoped_lock lock(onlyOnce, watched.mutex);
  CONTEXT context{};
  context.ContextFlags = CONTEXT_FULL;
  // Between stopping and resuming nothing may allocate or take a lock that the thread could hold;
  // places are named only afterwards, in GiveUp.
  SuspendThread(watched.thread);
  GetThreadContext(watched.thread, &context);
  const Callers callers = CallersOf(context);
  ResumeThread(watched.thread);
  GiveUp(swollen ? "Too much memory" : "No progress", callers);
}

}  // namespace

Watchdog::Watchdog() : faultHandler_(AddVectoredExceptionHandler(1, &OnException)) {
  // GetCurrentThread would give a pseudo handle, which on the timer's thread means that thread
  // itself.
  watched.thread = OpenThread(THREAD_ALL_ACCESS, FALSE, GetCurrentThreadId());
  watched.lastStep = GetTickCount64();
  SetUnhandledExceptionFilter(&OnCrash);
  std::signal(SIGABRT, &OnAbort);
  CreateTimerQueueTimer(&timer_, nullptr, &Look, nullptr, kLookEveryMs, kLookEveryMs, 0);
}

Watchdog::~Watchdog() {
  // Waits for a running Look to finish, so that none uses the thread's handle after it is closed.
  DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
  RemoveVectoredExceptionHandler(faultHandler_);
  CloseHandle(watched.thread);
}

void Watchdog::BeginRound(unsigned seed) {
  const std::scoped_lock lock(watched.mutex);
  watched.seed = seed;
  watched.steps.clear();
  watched.lastStep = GetTickCount64();
}

void Watchdog::Step(std::string description) {
  const std::scoped_lock lock(watched.mutex);
  watched.steps.push_back(std::move(description));
  if (watched.steps.size() > watched.stepsKept) watched.steps.pop_front();
  watched.lastStep = GetTickCount64();
}

bool HeapChecking() {
  static const bool checking = [] {
    const char* debug = std::getenv("WINEDEBUG");
    return debug && std::strstr(debug, "heap");
  }();
  return checking;
}

std::string Watchdog::Account() const { return AccountOfRound(); }

}  // namespace qv
