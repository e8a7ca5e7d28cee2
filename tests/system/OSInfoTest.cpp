/*
 * Tests how OSInfo picks the platform family from the platform id and how a restart goes through
 * the power backend. On the NT family it opens the process token, enables the shutdown privilege,
 * then exits. On older families it exits straight away with the force flag added. Each fixture
 * test runs in its own context, so the platform-id override and the recording backend go away with
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Context.h"
#include "platform/System.h"
#include "system/OSInfo.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo {
namespace {

// Records every step of a restart request; restarts nothing.
class RecordingPower final : public platform::PowerBackend {
 public:
  bool tokenOk = true;
  std::uint32_t privilegeError = 0;
  bool exitOk = true;
  int tokenCalls = 0;
  int privilegeCalls = 0;
  std::vector<std::uint32_t> exits;

  bool OpenProcessToken() override {
    ++tokenCalls;
    return tokenOk;
  }
  std::uint32_t EnableShutdownPrivilege() override {
    ++privilegeCalls;
    return privilegeError;
  }
  bool ExitSystem(std::uint32_t flags) override {
    exits.push_back(flags);
    return exitOk;
  }
};

// Each test in a context of its own: the power backend and the platform
// family it sets go with it.
class OSInfoTest : public ::testing::Test {
 protected:
  // The backend is installed after construction, into the context that inForce_ has already made
  // current.
  void SetUp() override { context_.SetPowerBackend(&power_); }
  RecordingPower power_;
  platform::Context context_;
  // Declared after context_, so it is built after it and destroyed before it.
  platform::ScopedContext inForce_{context_};
};

// -1 means the system's own id, which these tests expect to be the NT family.
TEST_F(OSInfoTest, FamilyFollowsPlatformId) {
  struct Case {
    std::int64_t id;
    int nt;
  } cases[] = {{-1, 1},
               {platform::kPlatformWin32NT, 1},
               {platform::kPlatformWin32Windows, 0},
               {platform::kPlatformWin32s, 0}};
  for (const Case& c : cases) {
    test::SetPlatformIdOverride(c.id);
    EXPECT_EQ(OSInfo().IsNT(), c.nt) << "platform id " << c.id;
  }
}

// One token opening, one privilege request, then a single exit with the flags the test expects for
// a forced reboot.
TEST_F(OSInfoTest, RebootOnNtEnablesPrivilegeThenAsksForcedReboot) {
  OSInfo os;
  EXPECT_TRUE(os.RebootSystem());
  EXPECT_EQ(power_.tokenCalls, 1);
  EXPECT_EQ(power_.privilegeCalls, 1);
  ASSERT_EQ(power_.exits.size(), 1u);
  EXPECT_EQ(power_.exits[0], 6u);
}

// Each refusal stops at its own step. A refused token or a privilege error means ExitSystem is
// never called; a refused exit is called once and the reboot still reports false.
TEST_F(OSInfoTest, NtRefusals) {
  struct Case {
    const char* name;
    bool tokenOk;
    std::uint32_t privilegeError;
    bool exitOk;
    std::size_t exits;
  } cases[] = {
      {"token refused", false, 0, true, 0},
      {"privilege not all assigned", true, platform::kErrorNotAllAssigned, true, 0},
      {"exit refused", true, 0, false, 1},
  };
  for (const Case& c : cases) {
    RecordingPower p;
    p.tokenOk = c.tokenOk;
    p.privilegeError = c.privilegeError;
    p.exitOk = c.exitOk;
    context_.SetPowerBackend(&p);
    EXPECT_FALSE(OSInfo().RebootSystem()) << c.name;
    EXPECT_EQ(p.exits.size(), c.exits) << c.name;
  }
}

// The older family skips the token and privilege steps entirely and adds kExitForce to the
// requested flags.
TEST_F(OSInfoTest, OlderFamilyGoesStraightToExitWithForce) {
  test::SetPlatformIdOverride(platform::kPlatformWin32Windows);
  OSInfo os;
  EXPECT_TRUE(os.Restart(platform::kExitShutdown));
  EXPECT_EQ(power_.tokenCalls, 0);
  EXPECT_EQ(power_.privilegeCalls, 0);
  ASSERT_EQ(power_.exits.size(), 1u);
  EXPECT_EQ(power_.exits[0], platform::kExitShutdown | platform::kExitForce);
}

// Runs outside the fixture, with no recording backend installed, and expects the reboot to report
// failure.
TEST(OSInfoDefault, DefaultBackendNeverRestarts) {
  EXPECT_FALSE(OSInfo().RebootSystem());
}

}  // namespace
}  // namespace tarvo
