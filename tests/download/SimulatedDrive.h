// One simulated drive on a virtual bus under virtual time, opened by an
// AtapiDevice as the update procedure opens a job's drive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/AtapiDevice.h"
#include "platform/simulated/VirtualScheduler.h"
#include "sim/CommandLog.h"
#include "sim/DriveConfig.h"
#include "sim/VirtualBus.h"

namespace tarvo {

inline sim::DriveConfig DriveWithChip(std::array<std::uint8_t, 4> chip,
                                      sim::FirmwareFaults faults = {}) {
  sim::DriveConfig config;
  config.root = "E:\\";
  config.revision = "1.00";
  config.medium = false;
  config.flashId = chip;
  std::copy(chip.begin(), chip.end(), config.firmware.flashId);
  config.firmware.faults = faults;
  return config;
}

class SimulatedDriveTest : public ::testing::Test {
 protected:
  void Open(sim::DriveConfig config) {
    sim::BusConfig bus;
    bus.drives.push_back(std::move(config));
    bus_ = std::make_unique<sim::VirtualBus>(std::move(bus));
    bus_->Install();
    device_ = std::make_unique<AtapiDevice>();
    ASSERT_TRUE(device_->OpenDrive(0));
    oldFlash_ = Drive().Firmware().Flash();
    bus_->Log().Clear();
  }

  void TearDown() override {
    device_.reset();
    bus_.reset();
  }

  sim::VirtualDrive& Drive() { return bus_->Drive(0); }
  std::vector<sim::CommandRecord> Commands() const { return bus_->Log().Records(); }

  // The commands with this operation code and (for the buffer commands) this
  // control byte, in order.
  std::vector<sim::CommandRecord> CommandsWith(std::uint8_t opcode, int control = -1) const {
    std::vector<sim::CommandRecord> out;
    for (const auto& r : bus_->Log().Records()) {
      if (r.cdb[0] == opcode && (control < 0 || r.cdb[9] == control)) out.push_back(r);
    }
    return out;
  }

  // The drive holds the firmware it had before the download.
  void ExpectOldFirmware() {
    EXPECT_EQ(Drive().Firmware().Revision(), "1.00");
    EXPECT_EQ(Drive().Revision(), "1.00");
    EXPECT_TRUE(Drive().Firmware().Flash() == oldFlash_) << "flash changed";
  }

  // The drive runs the image: its flash holds it, it reports its revision.
  void ExpectNewFirmware(const std::vector<std::uint8_t>& image, const std::string& revision) {
    EXPECT_FALSE(Drive().Firmware().Bricked());
    EXPECT_EQ(Drive().Firmware().Revision(), revision);
    EXPECT_EQ(Drive().Revision(), revision);
    EXPECT_TRUE(Drive().Firmware().Flash() == image) << "flash differs from the image";
  }

  platform::VirtualScheduler clock_;
  std::unique_ptr<sim::VirtualBus> bus_;
  std::unique_ptr<AtapiDevice> device_;
  std::vector<std::uint8_t> oldFlash_;
};

inline std::array<std::uint8_t, 12> Cdb(std::vector<std::uint8_t> bytes) {
  std::array<std::uint8_t, 12> cdb{};
  std::copy(bytes.begin(), bytes.end(), cdb.begin());
  return cdb;
}

}  // namespace tarvo
