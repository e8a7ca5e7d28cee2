// Placeholder profile data never reaches a real drive: with a real drive
// backend (here a test double of one, the simulated machine behind it) a
// verified download for a chip in the profile table sends nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "device/ProfileBlob.h"
#include "platform/Context.h"
#include "platform/DeviceIo.h"
#include "sim/SimImage.h"
#include "tests/download/SimulatedDrive.h"
#include "tests/support/ForwardingBackend.h"

namespace tarvo {
namespace {

struct Case {
  const char* name;
  std::array<std::uint8_t, 4> chip;
  bool real;
  bool result;      // (the simulated drive commits only after a profile)
  bool anyCommand;  // whether the download sent anything at all
};

class PlaceholderProfileTest : public SimulatedDriveTest,
                               public ::testing::WithParamInterface<Case> {};

TEST_P(PlaceholderProfileTest, KeepsTheDownloadFromARealDriveThatNeedsAProfile) {
  if (!kProfileBlobIsPlaceholder) GTEST_SKIP() << "built with the drive maker's profile data";
  const Case& c = GetParam();
  Open(DriveWithChip(c.chip));
  test::RealLookingBackend real(*bus_);
  if (c.real) platform::CurrentContext().SetDeviceBackend(&real);
  const auto image = sim::MakeSimImage("3.00", 65536, 5);
  EXPECT_EQ(device_->DownloadVerified(image.data(), 65536, false), c.result);
  EXPECT_EQ(!Commands().empty(), c.anyCommand);
  if (c.result) {
    ExpectNewFirmware(image, "3.00");
  } else {
    ExpectOldFirmware();
  }
  // Whatever the case, the placeholder goes to no real drive.
  if (c.real) {
    EXPECT_TRUE(CommandsWith(0x3B, 0x7F).empty());
  }
  platform::CurrentContext().SetDeviceBackend(bus_.get());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderProfileTest,
    ::testing::Values(
        Case{"RealDriveWithAChipInTheTable", {0xBF, 0xD8, 0x00, 0x05}, true, false, false},
        Case{"RealDriveWithAChipNotInTheTableGoesOnWithoutAProfile",
             {0x12, 0x34, 0x56, 0x78},
             true,
             false,
             true},
        Case{"SimulatedDriveTakesThePlaceholder", {0xBF, 0xD8, 0x00, 0x05}, false, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
