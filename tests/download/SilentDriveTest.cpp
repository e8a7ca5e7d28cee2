/*
 * Checks that a drive which stops answering, or answers slower than the time-out, makes a vendor
 * or verified download fail with a transport status. No vendor end or commit goes out, and the
 * flash keeps the old firmware. Each case sets one fault on a drive with a table chip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimImage.h"
#include "tests/download/SimulatedDrive.h"

namespace tarvo {
namespace {

// A drive that stops answering or answers too late fails the block passes:
// no closing command goes out and the flash keeps the old firmware.
struct SilentCase {
  const char* name;
  bool vendorPath;
  sim::DriveFaults faults;
};

class SilentDriveTest : public SimulatedDriveTest,
                        public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentDriveTest, DownloadFailsAndDriveKeepsItsFirmware) {
  const SilentCase& c = GetParam();
  sim::DriveConfig config = DriveWithChip({0xBF, 0xD8, 0x00, 0x05});
  config.faults = c.faults;
  Open(config);
  // 131072 bytes for the vendor path and 524288 for the verified one, sizes those paths accept.
  const std::int32_t size = c.vendorPath ? 131072 : 524288;
  const auto image = sim::MakeSimImage("2.00", static_cast<std::uint32_t>(size), 3);

  const bool ok = c.vendorPath ? device_->DownloadBlocks(image.data(), size)
                               : device_->DownloadVerified(image.data(), size, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(device_->lastStatus, kStatusTransportFailure);
  // 0xF2 0x04 is the vendor end, and WRITE BUFFER with control 0x80 or 0xA0 is a commit; neither
  // may be in the log.
  for (const auto& r : Commands()) {
    EXPECT_FALSE(r.cdb[0] == 0xF2 && r.cdb[1] == 0x04) << "vendor end sent";
    EXPECT_FALSE(r.cdb[0] == 0x3B && (r.cdb[9] == 0x80 || r.cdb[9] == 0xA0)) << "commit sent";
  }
  ExpectOldFirmware();
}

sim::DriveFaults StopsAnsweringAt(int command) {
  sim::DriveFaults f;
  // The drive answers this many commands and then none; 20 falls inside the vendor block pass and
  // 100 inside the verified one.
  f.stopAnsweringAfter = command;
  return f;
}

// 200,000 s, beyond the 108,000-second time-out; virtual time costs nothing.
sim::DriveFaults SlowerThanTimeOut(std::uint8_t opcode) {
  // Only commands whose opcode is listed take this long, so a case slows just vendor blocks (0xF2)
  // or read-back (0x3C).
  sim::DriveFaults f;
  f.slowCommandSeconds = 200000;
  f.slowCommandOpcodes = {opcode};
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SilentDriveTest,
    ::testing::Values(SilentCase{"VendorStopsAnsweringMidPass", true, StopsAnsweringAt(20)},
                      SilentCase{"VerifiedStopsAnsweringMidPass", false, StopsAnsweringAt(100)},
                      SilentCase{"VendorBlockSlowerThanTimeOut", true, SlowerThanTimeOut(0xF2)},
                      SilentCase{"ReadBackSlowerThanTimeOut", false, SlowerThanTimeOut(0x3C)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
