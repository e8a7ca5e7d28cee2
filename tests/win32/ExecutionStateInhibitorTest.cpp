// The hold on sleep and shutdown on Windows, against a stand-in for the
// system: every call with its arguments, with and without a main window, on
// a Windows without shutdown block reasons, and what Windows refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "platform/windows/ExecutionStateInhibitor.h"

namespace tarvo::platform::win32 {
namespace {

// Holds the state the fake Win32 functions read, and records every call they receive as text, in
// order, to compare with a case's expected calls.
struct FakeSystem {
  HWND window = nullptr;
  EXECUTION_STATE previousState = ES_CONTINUOUS;  // 0: the call fails
  bool reasonAccepted = true;
  std::vector<std::string> calls;
};
// The fakes are plain WINAPI functions without a context argument, so they reach the fixture's
// FakeSystem through this pointer. It is set only between SetUp and TearDown.
FakeSystem* g_fake = nullptr;

// This handle is never dereferenced; the fakes only compare a window against it to record "window"
// or "other".
const HWND kWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

// Formats in uppercase hex with a 0x prefix, so ES_CONTINUOUS | ES_SYSTEM_REQUIRED prints as the
// 0x80000001 in kAwake.
std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

// Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII reasons and property
// names here; a null pointer gives an empty string.
std::string Narrow(LPCWSTR text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text);
  return out;
}

EXECUTION_STATE WINAPI FakeSetThreadExecutionState(EXECUTION_STATE flags) {
  g_fake->calls.push_back("SetThreadExecutionState " + Hex(flags));
  return g_fake->previousState;
}
BOOL WINAPI FakeShutdownBlockReasonCreate(HWND window, LPCWSTR reason) {
  g_fake->calls.push_back(std::string("ShutdownBlockReasonCreate ") +
                          (window == kWindow ? "window" : "other") + " " + Narrow(reason));
  return g_fake->reasonAccepted;
}
BOOL WINAPI FakeShutdownBlockReasonDestroy(HWND window) {
  g_fake->calls.push_back(std::string("ShutdownBlockReasonDestroy ") +
                          (window == kWindow ? "window" : "other"));
  return TRUE;
}
BOOL WINAPI FakeSetPropW(HWND, LPCWSTR name, HANDLE) {
  g_fake->calls.push_back("SetPropW " + Narrow(name));
  return TRUE;
}
HANDLE WINAPI FakeRemovePropW(HWND, LPCWSTR name) {
  g_fake->calls.push_back("RemovePropW " + Narrow(name));
  return nullptr;
}
// Always reports access denied, which is why every refusal in the table logs error 5.
DWORD WINAPI FakeGetLastError() {
  return ERROR_ACCESS_DENIED;
}
// A null window, as in the command-line case, leaves only the two SetThreadExecutionState calls in
// the record.
HWND FakeThreadMainWindow() {
  return g_fake->window;
}

// The entries follow ExecutionStateApi's member order. kOldApi leaves both ShutdownBlockReason
// entries null, and the table expects the same calls from it as from having no window.
const ExecutionStateApi kApi = {FakeSetThreadExecutionState,
                                FakeShutdownBlockReasonCreate,
                                FakeShutdownBlockReasonDestroy,
                                FakeSetPropW,
                                FakeRemovePropW,
                                FakeGetLastError,
                                FakeThreadMainWindow};
// Windows before Vista.
const ExecutionStateApi kOldApi = {
    FakeSetThreadExecutionState, nullptr, nullptr, FakeSetPropW, FakeRemovePropW, FakeGetLastError,
    FakeThreadMainWindow};

const char* const kAwake =
    "SetThreadExecutionState 0x80000001";  // ES_CONTINUOUS | ES_SYSTEM_REQUIRED
const char* const kAsBefore = "SetThreadExecutionState 0x80000000";  // ES_CONTINUOUS
const char* const kReason = "ShutdownBlockReasonCreate window Writing firmware.";
const char* const kMark = "SetPropW Tarvo.ShutdownBlocked";

struct Case {
  const char* name;
  const ExecutionStateApi* api;
  HWND window;
  EXECUTION_STATE previousState;
  bool reasonAccepted;
  bool taken;
  std::vector<std::string> calls;
  std::vector<std::string> log;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// TheWindowProgram shows the order: stay awake, give the reason, mark the window, then undo all of
// it in reverse. A refused reason still counts as taken, but the mark is skipped and the refusal
// is logged. With previousState 0 the first call fails, Take returns false, and nothing is
// restored.
const Case kCases[] = {
    {"TheWindowProgram",
     &kApi,
     kWindow,
     ES_CONTINUOUS,
     true,
     true,
     {kAwake, kReason, kMark, "RemovePropW Tarvo.ShutdownBlocked",
      "ShutdownBlockReasonDestroy window", kAsBefore},
     {}},
    {"NoWindowTheCommandLine", &kApi, nullptr, ES_CONTINUOUS, true, true, {kAwake, kAsBefore}, {}},
    {"WindowsBeforeVista", &kOldApi, kWindow, ES_CONTINUOUS, true, true, {kAwake, kAsBefore}, {}},
    {"TheReasonRefused",
     &kApi,
     kWindow,
     ES_CONTINUOUS,
     false,
     true,
     {kAwake, kReason, kAsBefore},
     {"shutdown is not held off while firmware is written: Windows refused (error 5)"}},
    {"StayingAwakeRefused",
     &kApi,
     nullptr,
     0,
     true,
     false,
     {kAwake},
     {"sleep is not held off while firmware is written: Windows refused (error 5)"}},
};

// Members are built in declaration order, so context_ exists before inForce_ takes it.
class ExecutionStateInhibitorTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { g_fake = &fake_; }
  void TearDown() override { g_fake = nullptr; }
  FakeSystem fake_;
  Context context_;
  ScopedContext inForce_{context_};
  RecordingSystemLog log_;
};

// The call list is compared once at the end, so any system call made by the second Take or the
// third Release would show up as an extra entry.
TEST_P(ExecutionStateInhibitorTest, TakesAndReleases) {
  const Case& c = GetParam();
  fake_.window = c.window;
  fake_.previousState = c.previousState;
  fake_.reasonAccepted = c.reasonAccepted;
  ExecutionStateInhibitor inhibitor(*c.api);
  EXPECT_EQ(inhibitor.Take("Writing firmware."), c.taken);
  // A nested hold changes nothing; only the last release gives it back.
  EXPECT_EQ(inhibitor.Take("again"), c.taken);
  inhibitor.Release();
  inhibitor.Release();
  inhibitor.Release();  // one too many: nothing
  EXPECT_EQ(fake_.calls, c.calls);
  std::vector<std::string> log;
  for (const auto& l : log_.Lines()) log.push_back(l.text);
  EXPECT_EQ(log, c.log);
}

// Each case's name becomes its test name, so the names must stay letters, digits and underscores,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(Hold, ExecutionStateInhibitorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::platform::win32
