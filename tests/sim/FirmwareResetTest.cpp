// After its firmware is programmed the drive resets: a unit attention, a few
// seconds of "becoming ready", then it reports the new revision.
#include <gtest/gtest.h>

#include "DrivesFile.h"
#include "SimImage.h"
#include "VirtualBus.h"
#include "device/AtapiDevice.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::sim {
namespace {

// With reset_seconds set to 3, the drive answers again three seconds after programming. The waits
// run on the VirtualScheduler's simulated clock.
TEST(FirmwareResetTest, NewRevisionAfterTheResetPeriod) {
  platform::VirtualScheduler clock;
  VirtualBus bus(ParseDrivesJson(
      R"({"drives": [{"root": "E:\\", "revision": "B100", "medium": true, "reset_seconds": 3}]})"));
  bus.Install();
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  std::vector<std::uint8_t> image = MakeSimImage("B200", 131072, 7);
  ASSERT_EQ(image.size(), 131072u);
  ASSERT_TRUE(device.DownloadBlocks(image.data(), static_cast<std::int32_t>(image.size())));
  std::int64_t programmed = clock.Now();

  // Right after the download, the identity inquiry fails with sense key 2, code 4: the drive is
  // becoming ready.
  EXPECT_FALSE(device.InquireIdentity());  // still busy with the reset
  EXPECT_TRUE(device.SenseIs(0x02, 0x04));
  EXPECT_FALSE(device.TestUnitReady());
  // After that, test unit ready reports the unit attention, sense key 6.
  EXPECT_TRUE(device.SenseKeyIs(0x06));
  EXPECT_TRUE(device.WaitReady(30));
  EXPECT_EQ(device.lastStatus, kStatusSuccess);
  // The wait lasts at least the three-second reset and less than 3.4 s, so WaitReady notices
  // readiness within 0.4 s.
  EXPECT_GE(clock.Now() - programmed, 3'000'000'000);
  EXPECT_LT(clock.Now() - programmed, 3'400'000'000);
  EXPECT_TRUE(device.Reidentify());
  EXPECT_STREQ(device.DriveAt(0)->revision, "B200");
  EXPECT_EQ(bus.Drive(0).Revision(), "B200");
}

// After an image of all 0x5A bytes is downloaded, the drive stops answering. The result of the
// download itself is not checked.
TEST(FirmwareResetTest, DriveThatCannotRunItsImageStopsAnswering) {
  platform::VirtualScheduler clock;
  VirtualBus bus(ParseDrivesJson(R"({"drives": [{"root": "E:\\", "medium": true}]})"));
  bus.Install();
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  std::vector<std::uint8_t> junk(131072, 0x5A);
  device.DownloadBlocks(junk.data(), static_cast<std::int32_t>(junk.size()));
  EXPECT_FALSE(device.TestUnitReady());
  // Later commands end in a transport failure, not in sense data.
  EXPECT_EQ(device.lastStatus, kStatusTransportFailure);
  EXPECT_FALSE(device.InquireIdentity());
  EXPECT_EQ(device.lastStatus, kStatusTransportFailure);
}

}  // namespace
}  // namespace tarvo::sim
