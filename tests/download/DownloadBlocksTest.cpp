/*
 * Checks DownloadBlocks against a simulated drive by running it on a generated image and then
 * reading the command log the drive recorded. The log must open with two F2 01 commands. It must
 * then hold 4,098-byte F2 03 block writes whose addresses restart at 0 in each pass. A successful
 * download ends with an F2 04 close carrying the image size and leaves the new firmware; a failed
 * one ends on a block write and leaves the old firmware. The fault settings choose which block
 * fails and in how many passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimImage.h"
#include "tests/download/SimulatedDrive.h"

namespace tarvo {
namespace {

constexpr std::array<std::uint8_t, 4> kChip = {0xBF, 0xD8, 0x00, 0x05};

struct BlocksCase {
  const char* name;
  std::int32_t size;
  sim::FirmwareFaults faults;
  bool result;
  // A failing pass stops at the failing block, so it counts that block plus all before it; for
  // example, block 5 failing gives 6.
  std::vector<int> blocksPerPass;  // blocks sent in each pass, the failing one included
};

class DownloadBlocksTest : public SimulatedDriveTest,
                           public ::testing::WithParamInterface<BlocksCase> {};

TEST_P(DownloadBlocksTest, SendsThePassesAndLeavesTheDriveAsExpected) {
  const BlocksCase& c = GetParam();
  Open(DriveWithChip(kChip, c.faults));
  const auto image = sim::MakeSimImage("2.00", static_cast<std::uint32_t>(c.size), 7);

  EXPECT_EQ(device_->DownloadBlocks(image.data(), c.size), c.result);

  const auto commands = Commands();
  // This guard keeps the two index reads below in range even when a download sends almost nothing.
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0].cdb, Cdb({0xF2, 0x01}));
  EXPECT_EQ(commands[1].cdb, Cdb({0xF2, 0x01}));

  std::vector<std::uint32_t> expected;
  for (int blocks : c.blocksPerPass) {
    // Each pass restarts at address 0, so {1, 1, 32} expects 0, 0, then 0, 4096, and so on up to
    // 126976.
    for (int b = 0; b < blocks; ++b) expected.push_back(b * 4096u);
  }
  std::vector<std::uint32_t> addresses;
  for (const auto& r : CommandsWith(0xF2)) {
    if (r.cdb[1] != 0x03) continue;
    // The block address is read big-endian from cdb bytes 2 to 5.
    addresses.push_back(r.cdb[2] << 24 | r.cdb[3] << 16 | r.cdb[4] << 8 | r.cdb[5]);
    EXPECT_EQ(r.cdb[8], 0x10);  // 4,096 bytes and their 2-byte sum
    EXPECT_EQ(r.cdb[9], 0x02);
    // The transfer length matches the 0x1002 held in cdb bytes 8 and 9.
    EXPECT_EQ(r.length, 4098u);
  }
  EXPECT_EQ(addresses, expected);

  const auto& last = commands.back();
  if (c.result) {
    const auto size = static_cast<std::uint32_t>(c.size);
    // On success the close command carries the image size big-endian in cdb bytes 6 to 9, with 1
    // in byte 11.
    EXPECT_EQ(last.cdb,
              Cdb({0xF2, 0x04, 0, 0, 0, 0, static_cast<std::uint8_t>(size >> 24),
                   static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 8),
                   static_cast<std::uint8_t>(size), 0, 0x01}));
    ExpectNewFirmware(image, "2.00");
  } else {
    EXPECT_EQ(last.cdb[1], 0x03) << "no closing command after the last failed pass";
    ExpectOldFirmware();
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, DownloadBlocksTest,
                         ::testing::Values(BlocksCase{"Image128K", 131072, {}, true, {32}},
                                           BlocksCase{"Block31FailsInFirstPass",
                                                      131072,
                                                      {.writeFailBlock = 31, .writeFailPasses = 1},
                                                      true,
                                                      {32, 32}},
                                           BlocksCase{"Block0FailsTwice",
                                                      131072,
                                                      {.writeFailBlock = 0, .writeFailPasses = 2},
                                                      true,
                                                      {1, 1, 32}},
                                           BlocksCase{"Block5FailsInAllThreePasses",
                                                      131072,
                                                      {.writeFailBlock = 5, .writeFailPasses = 3},
                                                      false,
                                                      {6, 6, 6}},
                                           BlocksCase{"OtherWholeBlockSize", 8192, {}, true, {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedDriveTest, VendorCloseOf128KImageIsTheDocumentedBlock) {
  Open(DriveWithChip(kChip));
  const auto image = sim::MakeSimImage("2.00", 131072, 1);
  ASSERT_TRUE(device_->DownloadBlocks(image.data(), 131072));
  // 131072 is 0x00020000, so bytes 6 to 9 read 00 02 00 00.
  EXPECT_EQ(Commands().back().cdb,
            Cdb({0xF2, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01}));
  // The total is the two opening commands, 131072 / 4096 = 32 block writes, and the close.
  EXPECT_EQ(Commands().size(), 2u + 32u + 1u);
}

}  // namespace
}  // namespace tarvo
