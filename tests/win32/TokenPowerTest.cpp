// The restart request on Windows, through OSInfo, against a stand-in for the
// system: every call with its arguments, for a user with and without the
// shutdown privilege, on both Windows families. Nothing here can restart the
// machine: the real functions are not linked into this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/System.h"
#include "platform/windows/TokenPower.h"
#include "system/OSInfo.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo::platform::win32 {
namespace {

// Holds the scripted answers and the log of calls. Each fake adds one line to calls. The three
// flags decide whether the token opens, what GetLastError reports after the adjustment, and
// whether the restart is accepted.
struct FakeSystem {
  bool tokenOpens = true;
  DWORD errorAfterAdjust = ERROR_SUCCESS;
  bool exitAccepted = true;
  std::vector<std::string> calls;
};
// The fakes are plain functions in a table, so they reach the current test's FakeSystem only
// through this pointer. Each test sets it before the first call and resets it to null at its end.
FakeSystem* g_fake = nullptr;

// These are two distinct non-null handles that Handle() can name, so an expected log line shows
// which handle each call was given.
const HANDLE kProcess = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
const HANDLE kToken = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x7C));
constexpr DWORD kShutdownLuid = 19;

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

// Any other handle is logged as "other" and a null one as "null", so a wrong handle shows up in
// the failed comparison.
std::string Handle(HANDLE h) {
  if (h == kProcess) return "process";
  if (h == kToken) return "token";
  return h ? "other" : "null";
}

HANDLE WINAPI FakeGetCurrentProcess() {
  return kProcess;
}

BOOL WINAPI FakeOpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
  g_fake->calls.push_back("OpenProcessToken " + Handle(process) + " " + Hex(access));
  if (!g_fake->tokenOpens) return FALSE;
  *token = kToken;
  return TRUE;
}

// This always reports kShutdownLuid, which is why kAdjust expects "luid 19".
BOOL WINAPI FakeLookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
  g_fake->calls.push_back(std::string("LookupPrivilegeValueA ") + (system ? system : "local") +
                          " " + name);
  luid->LowPart = kShutdownLuid;
  luid->HighPart = 0;
  return TRUE;
}

// This logs every argument the code under test passes. kAdjust expects one privilege, no
// disable-all, and neither a previous-state buffer nor a return length.
BOOL WINAPI FakeAdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState,
                                      DWORD bufferLength, PTOKEN_PRIVILEGES previous,
                                      PDWORD returnLength) {
  std::string call = "AdjustTokenPrivileges " + Handle(token) + " disableAll " +
                     std::to_string(disableAll) + " count " +
                     std::to_string(newState->PrivilegeCount);
  for (DWORD i = 0; i < newState->PrivilegeCount; ++i)
    call += " luid " + std::to_string(newState->Privileges[i].Luid.LowPart) + " attributes " +
            Hex(newState->Privileges[i].Attributes);
  call += " previous " + std::to_string(bufferLength) + (previous ? " buffer" : " none") +
          (returnLength ? " length" : " none");
  g_fake->calls.push_back(call);
  return TRUE;  // even when the privilege is not granted
}

// This is the only way the code learns that the privilege was not held, because the adjustment
// itself returns success. ERROR_NOT_ALL_ASSIGNED here makes RebootSystem give false before
// ExitWindowsEx is called.
DWORD WINAPI FakeGetLastError() {
  g_fake->calls.push_back("GetLastError");
  return g_fake->errorAfterAdjust;
}

BOOL WINAPI FakeExitWindowsEx(UINT flags, DWORD reason) {
  g_fake->calls.push_back("ExitWindowsEx " + Hex(flags) + " " + Hex(reason));
  return g_fake->exitAccepted ? TRUE : FALSE;
}

BOOL WINAPI FakeCloseHandle(HANDLE h) {
  g_fake->calls.push_back("CloseHandle " + Handle(h));
  return TRUE;
}

// This hands the fakes to TokenPower in place of the system functions, in the order ShutdownApi
// declares them.
const ShutdownApi kFakeApi = {
    FakeGetCurrentProcess,     FakeOpenProcessToken, FakeLookupPrivilegeValueA,
    FakeAdjustTokenPrivileges, FakeGetLastError,     FakeExitWindowsEx,
    FakeCloseHandle,
};

const char* const kOpen = "OpenProcessToken process 0x28";
const char* const kLookup = "LookupPrivilegeValueA local SeShutdownPrivilege";
const char* const kAdjust =
    "AdjustTokenPrivileges token disableAll 0 count 1 luid 19 attributes 0x2 previous 0 none none";

// One scenario: the platform id to report, the three answers for FakeSystem, the result
// RebootSystem must give, and the exact calls in order.
struct RestartCase {
  const char* name;
  std::uint32_t platform;
  bool tokenOpens;
  DWORD errorAfterAdjust;
  bool exitAccepted;
  bool result;
  std::vector<std::string> calls;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class TokenPowerTest : public ::testing::TestWithParam<RestartCase> {
 protected:
  void SetUp() override { g_fake = &fake_; }
  // This undoes the global state the test body set: the context's power backend, the platform
  // override (-1 means none) and g_fake. The next case then starts without them.
  void TearDown() override {
    platform::CurrentContext().SetPowerBackend(nullptr);
    test::SetPlatformIdOverride(-1);
    g_fake = nullptr;
  }
  FakeSystem fake_;
};

TEST_P(TokenPowerTest, RebootSystem) {
  const RestartCase& c = GetParam();
  fake_.tokenOpens = c.tokenOpens;
  fake_.errorAfterAdjust = c.errorAfterAdjust;
  fake_.exitAccepted = c.exitAccepted;
  TokenPower power(kFakeApi);
  platform::CurrentContext().SetPowerBackend(&power);
  // With kPlatformWin32Windows the token steps are skipped entirely, so OlderFamilyHasNoPrivileges
  // expects only the ExitWindowsEx line.
  test::SetPlatformIdOverride(c.platform);
  OSInfo info;
  EXPECT_EQ(info.RebootSystem(), c.result);
  EXPECT_EQ(fake_.calls, c.calls);
}

// Whenever the token was opened, it is closed after the privilege check and before ExitWindowsEx.
// If opening fails (TokenRefused), nothing follows kOpen. A refused restart logs the same calls as
// a granted one but gives false.
INSTANTIATE_TEST_SUITE_P(
    Restart, TokenPowerTest,
    ::testing::Values(
        RestartCase{"PrivilegeGranted",
                    kPlatformWin32NT,
                    true,
                    ERROR_SUCCESS,
                    true,
                    true,
                    {kOpen, kLookup, kAdjust, "GetLastError", "CloseHandle token",
                     "ExitWindowsEx 0x6 0x0"}},
        RestartCase{"PrivilegeNotHeld",
                    kPlatformWin32NT,
                    true,
                    ERROR_NOT_ALL_ASSIGNED,
                    true,
                    false,
                    {kOpen, kLookup, kAdjust, "GetLastError", "CloseHandle token"}},
        RestartCase{"TokenRefused", kPlatformWin32NT, false, ERROR_SUCCESS, true, false, {kOpen}},
        RestartCase{"RestartRefused",
                    kPlatformWin32NT,
                    true,
                    ERROR_SUCCESS,
                    false,
                    false,
                    {kOpen, kLookup, kAdjust, "GetLastError", "CloseHandle token",
                     "ExitWindowsEx 0x6 0x0"}},
        RestartCase{"OlderFamilyHasNoPrivileges",
                    kPlatformWin32Windows,
                    true,
                    ERROR_SUCCESS,
                    true,
                    true,
                    {"ExitWindowsEx 0x6 0x0"}}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// Restart(EWX_SHUTDOWN), which is 0x1, reaches ExitWindowsEx as 0x5. Bit 0x4 is added to whatever
// is asked for, just as the reboot's 0x2 arrives as 0x6.
TEST(TokenPower, OtherFlagsAreAlwaysForced) {
  FakeSystem fake;
  g_fake = &fake;
  TokenPower power(kFakeApi);
  platform::CurrentContext().SetPowerBackend(&power);
  OSInfo info;
  EXPECT_TRUE(info.Restart(EWX_SHUTDOWN));
  EXPECT_EQ(fake.calls.back(), "ExitWindowsEx 0x5 0x0");
  platform::CurrentContext().SetPowerBackend(nullptr);
  g_fake = nullptr;
}

// A second OpenProcessToken first closes the token from the first call. Destroying TokenPower
// closes the one still open, so the log alternates between open and close.
TEST(TokenPower, ATokenLeftOpenIsClosed) {
  FakeSystem fake;
  g_fake = &fake;
  {
    TokenPower power(kFakeApi);
    EXPECT_TRUE(power.OpenProcessToken());
    EXPECT_TRUE(power.OpenProcessToken());
  }
  std::vector<std::string> expected = {kOpen, "CloseHandle token", kOpen, "CloseHandle token"};
  EXPECT_EQ(fake.calls, expected);
  g_fake = nullptr;
}

// Without an open token, EnableShutdownPrivilege returns ERROR_INVALID_HANDLE at once and makes no
// system call.
TEST(TokenPower, NoTokenNoAdjustment) {
  FakeSystem fake;
  g_fake = &fake;
  TokenPower power(kFakeApi);
  EXPECT_EQ(power.EnableShutdownPrivilege(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(fake.calls.empty());
  g_fake = nullptr;
}

}  // namespace
}  // namespace tarvo::platform::win32
