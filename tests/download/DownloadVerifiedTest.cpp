/*
 * Checks DownloadVerified against a simulated drive by sorting the recorded commands into
 * data-block writes, profile sends and commits. Each case sets the chip, faults and boot-code
 * flag, then compares pass lengths, profile count, commit control and the firmware left behind. A
 * separate ordered test follows one small download from the readiness wait through the preparation
 * commands, profile, write-and-read-back pairs and commit, including the pause before the commit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimImage.h"
#include "tests/download/SimulatedDrive.h"

namespace tarvo {
namespace {

constexpr std::array<std::uint8_t, 4> kRow21Chip = {0xBF, 0xD8, 0x00, 0x05};
constexpr std::array<std::uint8_t, 4> kRow0Chip = {0xDA, 0xC8, 0x00, 0x00};
constexpr std::array<std::uint8_t, 4> kUnknownChip = {0xBF, 0xD8, 0x00, 0x09};
// 524288 bytes in 2,048-byte blocks gives the 256 blocks of a clean pass.
constexpr std::int32_t kImageSize = 524288;

std::uint32_t Offset(const sim::CommandRecord& r) {
  // The 24-bit offset is read big-endian from cdb bytes 3 to 5.
  return r.cdb[3] << 16 | r.cdb[4] << 8 | r.cdb[5];
}

struct VerifiedCase {
  const char* name;
  std::array<std::uint8_t, 4> chip;
  sim::FirmwareFaults faults;
  bool bootCode;
  bool profileSent;
  std::vector<int> blocksPerPass;  // data blocks written in each pass
  int commit;                      // control byte of the commit; -1 none sent
  bool result;
};

class DownloadVerifiedTest : public SimulatedDriveTest,
                             public ::testing::WithParamInterface<VerifiedCase> {};

TEST_P(DownloadVerifiedTest, SendsThePassesAndLeavesTheDriveAsExpected) {
  const VerifiedCase& c = GetParam();
  Open(DriveWithChip(c.chip, c.faults));
  const auto image = sim::MakeSimImage("3.00", kImageSize, 11);

  EXPECT_EQ(device_->DownloadVerified(image.data(), kImageSize, c.bootCode), c.result);

  // Data blocks: 2,048 bytes with control 0x00, each pass starting at 0.
  std::vector<int> passes;
  std::uint32_t next = 0;
  // A write at offset 0 opens a new pass, and later writes in the pass must step by 2,048. The
  // ASSERT rejects a first write that does not start at 0.
  for (const auto& r : CommandsWith(0x3B, 0x00)) {
    if (r.length != 2048) continue;
    if (Offset(r) == 0) passes.push_back(0);
    ASSERT_FALSE(passes.empty());
    // A count of 0 means the block just opened a pass.
    EXPECT_EQ(Offset(r), passes.back() == 0 ? 0 : next);
    next = Offset(r) + 2048;
    ++passes.back();
  }
  EXPECT_EQ(passes, c.blocksPerPass);

  // Profiles: control 0x7F at 0, or control 0x00 at 0x80000 for the 4-byte header.
  std::size_t profiles = CommandsWith(0x3B, 0x7F).size();
  // 0x80000 equals kImageSize, so this write lies just past the image.
  for (const auto& r : CommandsWith(0x3B, 0x00)) profiles += Offset(r) == 0x80000;
  EXPECT_EQ(profiles, c.profileSent ? 1u : 0u);

  // A commit uses control 0x80, or 0xA0 when boot code is requested. At most one is expected, and
  // it must be the last command, with direction 2 and no data.
  const auto commits = CommandsWith(0x3B, 0x80).size() + CommandsWith(0x3B, 0xA0).size();
  if (c.commit < 0) {
    EXPECT_EQ(commits, 0u);
  } else {
    ASSERT_EQ(commits, 1u);
    const auto commands = Commands();
    const auto& last = commands.back();
    EXPECT_EQ(last.cdb,
              Cdb({0x3B, 0x05, 0x01, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(c.commit), 0, 0}));
    EXPECT_EQ(last.direction, 2);
    EXPECT_EQ(last.length, 0u);
  }

  if (c.result) {
    ExpectNewFirmware(image, "3.00");
    // The simulated firmware records the control of the commit it accepted.
    EXPECT_EQ(Drive().Firmware().LastCommitControl(), c.commit);
  } else {
    ExpectOldFirmware();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Passes, DownloadVerifiedTest,
    ::testing::Values(
        VerifiedCase{"Plain", kRow21Chip, {}, false, true, {256}, 0x80, true},
        VerifiedCase{"BootCode", kRow21Chip, {}, true, true, {256}, 0xA0, true},
        VerifiedCase{"ProfileAt0x80000", kRow0Chip, {}, false, true, {256}, 0x80, true},
        VerifiedCase{"ReadBackDiffersOnceInBlock10",
                     kRow21Chip,
                     {.readbackMismatchBlock = 10, .readbackMismatchPasses = 1},
                     false,
                     true,
                     {11, 256},
                     0x80,
                     true},
        VerifiedCase{"ReadBackDiffersAlwaysInBlock10",
                     kRow21Chip,
                     {.readbackMismatchBlock = 10, .readbackMismatchPasses = 3},
                     false,
                     true,
                     {11, 11, 11},
                     -1,
                     false},
        VerifiedCase{"Block31WriteFailsInFirstPass",
                     kRow21Chip,
                     {.writeFailBlock = 31, .writeFailPasses = 1},
                     false,
                     true,
                     {32, 256},
                     0x80,
                     true},
        // The image is written and verified although no profile exists for
        // the chip; the drive then cannot program it and refuses the commit.
        VerifiedCase{"ChipWithoutProfile", kUnknownChip, {}, false, false, {256}, 0x80, false},
        VerifiedCase{"ProfileRejected",
                     kRow21Chip,
                     {.rejectProfile = true},
                     false,
                     true,
                     {256},
                     0x80,
                     false},
        VerifiedCase{
            "CommitRejected", kRow21Chip, {.rejectCommit = true}, false, true, {256}, 0x80, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedDriveTest, VerifiedPathPreparesWritesReadsBackAndPausesBeforeCommit) {
  Open(DriveWithChip(kRow21Chip));
  device_->SetTimeout(5);
  const auto image = sim::MakeSimImage("3.00", 8192, 2);
  ASSERT_TRUE(device_->DownloadVerified(image.data(), 8192, false));
  // The call leaves the device time-out at 108,000 seconds, not the 5 set before it.
  EXPECT_EQ(device_->timeoutSeconds, 108000u);

  const auto commands = Commands();
  std::size_t i = 0;
  while (i < commands.size() && commands[i].cdb[0] == 0x00) ++i;  // readiness wait
  ASSERT_GE(i, 1u);
  // After the readiness wait come three preparation commands, a write and read-back for each of
  // the 8192 / 2048 = 4 blocks, and the commit.
  ASSERT_EQ(commands.size(), i + 3 + 2 * 4 + 1);
  EXPECT_EQ(commands[i].cdb, Cdb({0x1B, 0, 0, 0, 0x00}));
  EXPECT_EQ(commands[i + 1].cdb, Cdb({0xDF, 0x11}));
  EXPECT_EQ(commands[i + 2].cdb[9], 0x7F);
  for (std::uint8_t b = 0; b < 4; ++b) {
    const auto& write = commands[i + 3 + 2 * b];
    const auto& read = commands[i + 4 + 2 * b];
    // The offset sits in cdb bytes 3 to 5, so for b = 3, byte 4 is 0x18, giving 0x1800 = 6144.
    // Bytes 6 to 8 hold 0x000800 = 2048.
    const auto high = static_cast<std::uint8_t>(b * 8);  // offset b x 2,048
    EXPECT_EQ(write.cdb, Cdb({0x3B, 0x05, 0x01, 0x00, high, 0x00, 0x00, 0x08, 0x00, 0x00}));
    EXPECT_EQ(read.cdb, Cdb({0x3C, 0x01, 0x01, 0x00, high, 0x00, 0x00, 0x08, 0x00}));
    EXPECT_EQ(write.direction, 0);
    EXPECT_EQ(read.direction, 1);
  }
  const auto& lastRead = commands[commands.size() - 2];
  const auto& commit = commands.back();
  // The gap between the last read-back and the commit is measured in virtual nanoseconds and must
  // fall between 3.0 and 3.1 seconds.
  EXPECT_GE(commit.startNs - lastRead.endNs, 3'000'000'000);
  EXPECT_LT(commit.startNs - lastRead.endNs, 3'100'000'000);
}

}  // namespace
}  // namespace tarvo
