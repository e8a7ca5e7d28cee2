// Reading the drives file: every key, the defaults, and what is refused.
#include <gtest/gtest.h>

#include "DrivesFile.h"
#include "VirtualBus.h"
#include "platform/Context.h"
#include "platform/PowerStatus.h"

namespace tarvo::sim {
namespace {

// Every key the drives file knows is given once with a value other than its default. A key that
// was ignored or read into the wrong field would leave the default, and one of the checks below
// would fail.
TEST(DrivesFileTest, EveryKey) {
  BusConfig bus = ParseDrivesJson(R"({"aspi": {"support_status": 227, "adapters": 2,
                                               "failing_adapter": 1},
    "power": {"source": "battery", "percent": 20},
    "drives": [{"root": "C:\\", "type": "fixed"},
      {"root": "E:\\", "type": "cdrom", "address": [0, 1, 2, 3], "vendor": "ORVA",
       "product": "CD-RW  QMZ418T", "revision": "B100", "vendor_info": "VI",
       "flash_id": "BF d8 00 05", "tray": "open", "medium": true, "locked": true,
       "ready_after_polls": -1, "unit_attention": true, "command_ms": 2.5, "reset_seconds": 9,
       "firmware_revision": "A000",
       "faults": {"open_error": 5, "address_query": "empty", "inquiry_failures": 3,
                  "zero_flash_id": true, "transport_failure_on": ["12", "df"],
                  "slow_command_seconds": 200, "slow_commands": ["3B"],
                  "stop_answering_after": 40, "stop_answering_at_write": 7, "write_fail": {"block": 10, "passes": 2},
                  "readback_mismatch": {"block": 11}, "reject_profile": true,
                  "reject_commit": true}}]})");
  // The decimal 227 in the file is the same value as 0xE3, so support_status is read as a plain
  // number with no conversion of its own.
  EXPECT_EQ(bus.aspi.supportStatus, 0xE3);
  EXPECT_EQ(bus.aspi.adapters, 2);
  EXPECT_EQ(bus.aspi.failingAdapter, 1);
  EXPECT_EQ(bus.power, (platform::PowerStatus{platform::PowerSource::kBattery, 20}));
  ASSERT_EQ(bus.drives.size(), 2u);
  EXPECT_EQ(bus.drives[0].type, platform::kDriveFixed);
  const DriveConfig& d = bus.drives[1];
  EXPECT_EQ(d.root, "E:\\");
  EXPECT_EQ(d.type, platform::kDriveCdrom);
  EXPECT_EQ(d.address, (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(d.vendorInfo, "VI");
  // The flash id is read as four hexadecimal bytes in either case, so "BF d8 00 05" gives BF D8 00
  // 05.
  EXPECT_EQ(d.flashId, (std::array<std::uint8_t, 4>{0xBF, 0xD8, 0x00, 0x05}));
  EXPECT_TRUE(d.trayOpen);
  EXPECT_TRUE(d.medium);
  EXPECT_TRUE(d.locked);
  EXPECT_EQ(d.readyAfterPolls, -1);
  EXPECT_TRUE(d.unitAttention);
  // command_ms keeps its fraction, so 2.5 stays 2.5.
  EXPECT_EQ(d.commandMs, 2.5);
  EXPECT_EQ(d.resetSeconds, 9);
  EXPECT_EQ(d.firmware.revision, "A000");
  const DriveFaults& f = d.faults;
  EXPECT_EQ(f.openError, 5u);
  EXPECT_EQ(f.addressQuery, AddressQuery::kEmpty);
  EXPECT_EQ(f.inquiryFailures, 3);
  EXPECT_TRUE(f.zeroFlashId);
  // Opcodes are hexadecimal strings kept in file order, so "12" becomes 0x12 and "df" becomes
  // 0xDF.
  EXPECT_EQ(f.transportFailureOn, (std::vector<std::uint8_t>{0x12, 0xDF}));
  EXPECT_EQ(f.slowCommandSeconds, 200);
  EXPECT_EQ(f.slowCommandOpcodes, (std::vector<std::uint8_t>{0x3B}));
  EXPECT_EQ(f.stopAnsweringAfter, 40);
  EXPECT_EQ(f.stopAnsweringAtWrite, 7);
  // The write and readback faults are stored in the drive's firmware rather than in DriveFaults,
  // so they are read from d.firmware.faults.
  EXPECT_EQ(d.firmware.faults.writeFailBlock, 10);
  EXPECT_EQ(d.firmware.faults.writeFailPasses, 2);
  EXPECT_EQ(d.firmware.faults.readbackMismatchBlock, 11);
  // readback_mismatch gave only a block, so its passes default to 1. The passes of 2 given for
  // write_fail are kept.
  EXPECT_EQ(d.firmware.faults.readbackMismatchPasses, 1);
  EXPECT_TRUE(d.firmware.faults.rejectProfile);
  EXPECT_TRUE(d.firmware.faults.rejectCommit);
}

// Each drive gives only its root, so every other field shows its default. A second drive is needed
// to see how the automatic addresses step.
TEST(DrivesFileTest, DefaultsMakeAReadyEmptyClosedUnlockedDrive) {
  BusConfig config = ParseDrivesJson(R"({"drives": [{"root": "D:\\"}, {"root": "E:\\"}]})");
  const DriveConfig& d = config.drives[0];
  EXPECT_EQ(d.type, platform::kDriveCdrom);
  EXPECT_FALSE(d.trayOpen);
  EXPECT_FALSE(d.medium);
  EXPECT_FALSE(d.locked);
  EXPECT_FALSE(d.unitAttention);
  EXPECT_EQ(d.readyAfterPolls, 0);
  EXPECT_EQ(d.revision, "B100");
  // No firmware_revision is given, so the firmware copies the drive's revision "B100".
  EXPECT_EQ(d.firmware.revision, "B100");  // follows the revision
  EXPECT_EQ(d.faults.openError, 0u);
  EXPECT_EQ(d.faults.addressQuery, AddressQuery::kOk);
  EXPECT_EQ(config.aspi.supportStatus, 0x01);
  // Without a "power" section, the bus reports mains power with a percent of -1.
  EXPECT_EQ(config.power, (platform::PowerStatus{platform::PowerSource::kMains, -1}));
  // Without an address the CD/DVD drives line up on adapter 0, targets 0, 1, ...
  VirtualBus bus(std::move(config));
  // The first CD/DVD drive takes target 0 and the next takes target 1, both on adapter 0. The
  // target is the third of the four address numbers.
  EXPECT_EQ(bus.Drive(0).Address(), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(bus.Drive(1).Address(), (std::array<int, 4>{0, 0, 1, 0}));
}

// The program reads the machine's power through the platform: what the file
// says while the machine is installed, and nothing of it afterwards.
TEST(DrivesFileTest, ThePowerIsWhatThePlatformReadsWhileTheMachineIsInstalled) {
  // A fresh context is put in force for this test only. The power read before Install therefore
  // comes from this context and not from a bus left by an earlier test.
  platform::Context context;
  const platform::ScopedContext inForce(context);
  const platform::PowerStatus desktop{platform::PowerSource::kNoBattery, -1};
  VirtualBus bus(
      ParseDrivesJson(R"({"drives": [], "power": {"source": "battery", "percent": 20}})"));
  // Before Install, the platform reports the no-battery desktop status even though the file names
  // a battery.
  EXPECT_EQ(platform::ReadPowerStatus(), desktop);
  bus.Install();
  EXPECT_EQ(platform::ReadPowerStatus(),
            (platform::PowerStatus{platform::PowerSource::kBattery, 20}));
  // A change made through bus.Power() shows at once, with no need to install again.
  bus.Power().Set({platform::PowerSource::kUnknown, 80});
  EXPECT_EQ(platform::ReadPowerStatus().source, platform::PowerSource::kUnknown);
  // After Uninstall, the platform goes back to the desktop status, not to the last value the bus
  // held.
  bus.Uninstall();
  EXPECT_EQ(platform::ReadPowerStatus(), desktop);
}

TEST(DrivesFileTest, RefusesWhatItDoesNotKnow) {
  // The entries cover more than unknown keys and wrong types. They also refuse values out of range
  // (a three-number address, a three-byte flash id, a percent of 101), any percent given with a
  // no-battery source, and "medium" on a fixed drive.
  struct {
    const char* json;
    const char* mentions;
  } const kBad[] = {
      {R"({"drives": [{"root": "E:\\", "speed": 4}]})", "drives[0]: unknown key \"speed\""},
      {R"({"drives": [{"root": "C:\\", "type": "fixed", "medium": true}]})", "\"medium\""},
      {R"({"drives": [{"root": "E:\\", "type": "floppy"}]})", "drives[0].type"},
      {R"({"drives": [{"root": "E:\\", "address": [0, 0, 1]}]})", "drives[0].address"},
      {R"({"drives": [{"root": "E:\\", "flash_id": "BF D8 00"}]})", "drives[0].flash_id"},
      {R"({"drives": [{"root": "E:\\", "flash_id": "BF D8 00 XY"}]})", "\"XY\""},
      {R"({"drives": [{"root": "E:\\", "tray": "ajar"}]})", "drives[0].tray"},
      {R"({"drives": [{"root": "E:\\", "medium": "yes"}]})", "drives[0].medium"},
      {R"({"drives": [{"root": "E:\\\\x"}]})", "drives[0].root"},
      {R"({"drives": [{"faults": {"address_query": "maybe"}}]})", "address_query"},
      {R"({"drives": [{"faults": {"transport_failure_on": "12"}}]})", "transport_failure_on"},
      {R"({"drives": [{"faults": {"write_fail": {"sector": 1}}}]})", "write_fail"},
      {R"({"drives": [{"ready_after_polls": -2}]})", "ready_after_polls"},
      {R"({"drives": [{"command_ms": -1}]})", "command_ms"},
      {R"({"drives": {}})", "drives"},
      {R"({"disks": []})", "top level"},
      {R"({"drives": [], "power": {"source": "solar"}})", "power.source"},
      {R"({"drives": [], "power": {"source": "battery", "percent": 101}})", "power.percent"},
      {R"({"drives": [], "power": {"source": "no-battery", "percent": 50}})", "power.percent"},
      {R"({"drives": [], "power": {"volts": 12}})", "power: unknown key \"volts\""},
      {R"({"drives": [}")", "drives file"},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.json);
    try {
      ParseDrivesJson(c.json);
      // This line is reached only when parsing returns normally. An exception of any type other
      // than DrivesFileError escapes the loop and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const DrivesFileError& e) {
      // Only a substring is checked, so text may come before or after the named place.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

// A missing file raises the same DrivesFileError, and its message holds the path it was given.
TEST(DrivesFileTest, MissingFileIsNamed) {
  try {
    ReadDrivesFile("/nonexistent/drives.json");
    ADD_FAILURE() << "read";
  } catch (const DrivesFileError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/drives.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvo::sim
