// The platform identifier from GetVersionExA, under OSInfo.
#include <gtest/gtest.h>

#include "platform/System.h"
#include "platform/windows/WindowsVersion.h"
#include "system/OSInfo.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo::platform {
namespace {

// Wine, like every Windows this program runs on, is of the NT family.
TEST(WindowsVersion, TheNtFamilyChoosesPassThrough) {
  EXPECT_EQ(win32::WindowsPlatformId(), kPlatformWin32NT);
  EXPECT_EQ(GetPlatformId(), kPlatformWin32NT);
  EXPECT_EQ(OSInfo().IsNT(), 1);
}

TEST(WindowsVersion, TheOverrideStillWinsForTheAspiPath) {
  test::SetPlatformIdOverride(kPlatformWin32Windows);
  EXPECT_EQ(OSInfo().IsNT(), 0);
  test::SetPlatformIdOverride(-1);
  EXPECT_EQ(OSInfo().IsNT(), 1);
}

}  // namespace
}  // namespace tarvo::platform
