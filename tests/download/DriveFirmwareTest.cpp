/*
 * Drives the simulated drive firmware directly through raw 12-byte command blocks and checks its
 * flash, revision, reset flag and sense replies on two download paths. The vendor path is a 0xF2
 * 0x01 begin, 0xF2 0x03 blocks carrying a 16-bit sum, and a 0xF2 0x04 end that programs the image.
 * The verified path sends a profile, stages 2048-byte blocks by WRITE BUFFER, optionally reads
 * them back, then commits with a control byte. Each test first calls Make, which builds the
 * firmware and records the factory flash. Every later helper goes through Send to
 * DriveFirmware::Execute.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "device/FlashProfileTable.h"
#include "sim/DriveFirmware.h"
#include "sim/SimImage.h"

namespace tarvo::sim {
namespace {

// Direction codes passed to Execute as its dir argument; Send supplies an input buffer only for
// kIn.
constexpr std::uint8_t kOut = 0, kIn = 1, kNone = 2;
constexpr std::uint8_t kRow21Chip[4] = {0xBF, 0xD8, 0x00, 0x05};  // 6-byte header
constexpr std::uint8_t kRow0Chip[4] = {0xDA, 0xC8, 0x00, 0x00};   // 4-byte header

// The drive side alone, driven with raw command blocks.
class DriveFirmwareTest : public ::testing::Test {
 protected:
  // Each test must call this first: every helper dereferences fw_, and factory_ is the flash as
  // built, which the tests compare against to show nothing was programmed.
  void Make(const std::uint8_t chip[4], FirmwareFaults faults = {}) {
    FirmwareConfig config;
    config.revision = "1.00";
    std::memcpy(config.flashId, chip, 4);
    config.faults = faults;
    fw_ = std::make_unique<DriveFirmware>(config);
    factory_ = fw_->Flash();
  }

  DriveReply Send(std::vector<std::uint8_t> cdb, std::uint8_t dir, const std::uint8_t* out,
                  std::uint32_t length) {
    // Pads short literals such as {0xF2, 0x01} with zeros to the 12 bytes Execute reads; in_ is
    // cleared to `length` zeros so a read reply is the only thing in it.
    cdb.resize(12, 0);
    in_.assign(length, 0);
    return fw_->Execute(cdb.data(), dir, out, dir == kIn ? in_.data() : nullptr, length);
  }

  DriveReply VendorBlock(std::uint32_t address, const std::uint8_t* data, std::uint32_t count,
                         int sumError = 0) {
    std::vector<std::uint8_t> out(data, data + count);
    // Trailer is the 16-bit byte sum, low byte first; e.g. bytes 1, 2, 255 give 258 = 0x0102, sent
    // as 0x02 0x01. sumError shifts the sum so the drive sees a wrong one.
    std::uint16_t sum = 0;
    for (auto b : out) sum = static_cast<std::uint16_t>(sum + b);
    sum = static_cast<std::uint16_t>(sum + sumError);
    out.push_back(static_cast<std::uint8_t>(sum));
    out.push_back(static_cast<std::uint8_t>(sum >> 8));
    // The stated length counts the two sum bytes: 4096 data bytes give n = 4098 = 0x1002, sent in
    // bytes 8-9 as 0x10 0x02; the address goes big-endian in bytes 2-5.
    const std::uint32_t n = count + 2;
    return Send({0xF2, 0x03, static_cast<std::uint8_t>(address >> 24),
                 static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
                 static_cast<std::uint8_t>(address), 0, 0, static_cast<std::uint8_t>(n >> 8),
                 static_cast<std::uint8_t>(n)},
                kOut, out.data(), n);
  }

  DriveReply VendorEnd(std::uint32_t size) {
    // The image size goes big-endian in bytes 6-9 and byte 11 is 0x01; no data phase follows.
    return Send({0xF2, 0x04, 0, 0, 0, 0, static_cast<std::uint8_t>(size >> 24),
                 static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 8),
                 static_cast<std::uint8_t>(size), 0, 0x01},
                kNone, nullptr, 0);
  }

  // A 10-byte WRITE/READ BUFFER layout: mode in byte 1 (0x05 for write, 0x01 for read), 0x01 in
  // byte 2, a 24-bit offset in bytes 3-5, a 24-bit length in bytes 6-8 and the control byte in
  // byte 9. Offsets above 0xFFFFFF lose their top bits.
  static std::vector<std::uint8_t> BufferCdb(std::uint8_t op, std::uint32_t offset,
                                             std::uint32_t length, std::uint8_t control) {
    return {op,
            static_cast<std::uint8_t>(op == 0x3B ? 0x05 : 0x01),
            0x01,
            static_cast<std::uint8_t>(offset >> 16),
            static_cast<std::uint8_t>(offset >> 8),
            static_cast<std::uint8_t>(offset),
            static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length),
            control};
  }

  DriveReply WriteBuffer(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length,
                         std::uint8_t control) {
    return Send(BufferCdb(0x3B, offset, length, control), kOut, data, length);
  }
  DriveReply ReadBuffer(std::uint32_t offset, std::uint32_t length) {
    return Send(BufferCdb(0x3C, offset, length, 0), kIn, nullptr, length);
  }
  DriveReply Commit(std::uint8_t control) {
    // Offset and length are zero and no data goes out; only the control byte (0x80 or 0xA0 in
    // these tests) tells this write apart.
    return Send(BufferCdb(0x3B, 0, 0, control), kNone, nullptr, 0);
  }

  // A profile as the host sends it for a chip of the table.
  DriveReply Profile(int row) {
    // The header bytes are copied from the table row and the body is 0x5A filler of the row's
    // length; row 21 gives 6 + 1234 = 1240 bytes sent at offset 0 with control 0x7F, and row 0 a
    // 4-byte header sent at 0x80000 with control 0x00.
    const std::uint32_t header = ProfileHeaderSize(row);
    std::vector<std::uint8_t> data(kFlashProfileTable[row], kFlashProfileTable[row] + header);
    data.resize(header + ProfileRowLength(row), 0x5A);
    return header == 4 ? WriteBuffer(0x80000, data.data(), data.size(), 0x00)
                       : WriteBuffer(0, data.data(), data.size(), 0x7F);
  }

  void Stage(const std::vector<std::uint8_t>& image) {
    // Every write sends a full 2048 bytes, so images given here are multiples of 2048. A failing
    // ASSERT ends only Stage; `<< at` names the offset that failed.
    for (std::uint32_t at = 0; at < image.size(); at += 2048) {
      ASSERT_EQ(WriteBuffer(at, image.data() + at, 2048, 0x00).senseKey, 0) << at;
    }
  }

  // A reply counts as success only if the transport worked and the sense key is zero.
  static bool Ok(const DriveReply& r) { return !r.transportFailure && r.senseKey == 0; }

  std::unique_ptr<DriveFirmware> fw_;
  std::vector<std::uint8_t> factory_;
  std::vector<std::uint8_t> in_;
};

// A fresh drive holds an image SimImageRevision accepts, with the configured revision, and has no
// reset pending.
TEST_F(DriveFirmwareTest, StartsWithARunnableImageOfItsRevision) {
  Make(kRow21Chip);
  char revision[4];
  ASSERT_TRUE(SimImageRevision(factory_.data(), factory_.size(), revision));
  EXPECT_EQ(std::string(revision, 4), "1.00");
  EXPECT_FALSE(fw_->TakeReset());
}

TEST_F(DriveFirmwareTest, VendorDownloadProgramsFlashAndResets) {
  Make(kRow21Chip);
  const auto image = MakeSimImage("2.00", 8192, 1);
  ASSERT_TRUE(Ok(Send({0xF2, 0x01}, kNone, nullptr, 0)));
  ASSERT_TRUE(Ok(VendorBlock(0, image.data(), 4096)));
  ASSERT_TRUE(Ok(VendorBlock(4096, image.data() + 4096, 4096)));
  EXPECT_EQ(fw_->Flash(), factory_) << "blocks alone program nothing";
  ASSERT_TRUE(Ok(VendorEnd(8192)));
  EXPECT_EQ(fw_->Flash(), image);
  EXPECT_EQ(fw_->Revision(), "2.00");
  // TakeReset reports a reset once and clears it, so a second call returns false.
  EXPECT_TRUE(fw_->TakeReset());
  EXPECT_FALSE(fw_->TakeReset());
}

TEST_F(DriveFirmwareTest, VendorBlockWithWrongSumIsADriveError) {
  Make(kRow21Chip);
  const auto image = MakeSimImage("2.00", 4096, 1);
  Send({0xF2, 0x01}, kNone, nullptr, 0);
  // With sumError 1 the trailer is one above the true sum; the drive answers sense key 0x05 with
  // ASC 0x26 and programs nothing.
  const DriveReply r = VendorBlock(0, image.data(), 4096, 1);
  EXPECT_EQ(r.senseKey, 0x05);
  EXPECT_EQ(r.asc, 0x26);
}

TEST_F(DriveFirmwareTest, VendorBlockBeforeBeginIsOutOfSequence) {
  Make(kRow21Chip);
  const auto image = MakeSimImage("2.00", 4096, 1);
  // Without the 0xF2 0x01 begin, both a block and the end are refused with ASC 0x2C and the flash
  // keeps the factory image.
  EXPECT_EQ(VendorBlock(0, image.data(), 4096).asc, 0x2C);
  EXPECT_EQ(VendorEnd(4096).asc, 0x2C);
  EXPECT_EQ(fw_->Flash(), factory_);
}

TEST_F(DriveFirmwareTest, ClosingWithAMissingTailBricksTheDrive) {
  Make(kRow21Chip);
  const auto image = MakeSimImage("2.00", 6000, 1);
  Send({0xF2, 0x01}, kNone, nullptr, 0);
  ASSERT_TRUE(Ok(VendorBlock(0, image.data(), 4096)));
  // Only the first 4096 of 6000 bytes were sent, so the programmed image fails its check: the
  // drive is bricked, never resets and then fails every command at the transport.
  EXPECT_TRUE(Ok(VendorEnd(6000)));  // the drive programs what it has
  EXPECT_TRUE(fw_->Bricked());
  EXPECT_FALSE(fw_->TakeReset());
  EXPECT_TRUE(Send({0xF2, 0x01}, kNone, nullptr, 0).transportFailure);
}

TEST_F(DriveFirmwareTest, VerifiedDownloadProgramsTheStagedImage) {
  Make(kRow21Chip);
  const auto image = MakeSimImage("3.00", 16384, 2);
  ASSERT_TRUE(Ok(Profile(21)));
  Stage(image);
  // Read-back of block 1 (bytes 2048-4095) returns the staged data while the flash still holds the
  // factory image; only the commit programs it.
  ASSERT_TRUE(Ok(ReadBuffer(2048, 2048)));
  EXPECT_TRUE(std::equal(in_.begin(), in_.end(), image.begin() + 2048));
  EXPECT_EQ(fw_->Flash(), factory_);
  ASSERT_TRUE(Ok(Commit(0xA0)));
  EXPECT_EQ(fw_->Flash(), image);
  EXPECT_EQ(fw_->Revision(), "3.00");
  EXPECT_EQ(fw_->LastCommitControl(), 0xA0);
  EXPECT_TRUE(fw_->TakeReset());
}

// A chip whose row has a 4-byte header takes its profile at 0x80000 with control 0x00, as Profile
// sends it, and a commit then succeeds.
TEST_F(DriveFirmwareTest, ShortHeaderChipTakesItsProfileAt0x80000) {
  Make(kRow0Chip);
  const auto image = MakeSimImage("3.00", 4096, 2);
  ASSERT_TRUE(Ok(Profile(0)));
  Stage(image);
  ASSERT_TRUE(Ok(Commit(0x80)));
  EXPECT_EQ(fw_->Revision(), "3.00");
  EXPECT_EQ(fw_->LastCommitControl(), 0x80);
}

struct ProfileCase {
  const char* name;
  const std::uint8_t* chip;
  std::uint32_t offset;
  std::uint8_t control;
  std::vector<std::uint8_t> data;
};

class DriveProfileRejectTest : public DriveFirmwareTest,
                               public ::testing::WithParamInterface<ProfileCase> {};

// A profile the drive does not take leaves it unable to commit.
TEST_P(DriveProfileRejectTest, CommitFailsAndFlashStays) {
  // The profile write's reply is ignored; the case proves itself only by the commit failing with
  // 0x05/0x2C and the flash and revision staying as built.
  const ProfileCase& c = GetParam();
  Make(c.chip);
  WriteBuffer(c.offset, c.data.data(), c.data.size(), c.control);
  Stage(MakeSimImage("3.00", 4096, 2));
  const DriveReply r = Commit(0x80);
  EXPECT_EQ(r.senseKey, 0x05);
  EXPECT_EQ(r.asc, 0x2C);
  EXPECT_EQ(fw_->Flash(), factory_);
  EXPECT_EQ(fw_->Revision(), "1.00");
}

// The header written over a filled vector, not the vector grown from the
// header: GCC 12 at -O3 for 32-bit Windows warns falsely that growing it
// reads past the header (-Warray-bounds). Sizes are at least the header's.
std::vector<std::uint8_t> Row21Profile(std::uint8_t lengthHigh, std::uint32_t size) {
  std::vector<std::uint8_t> data(size, 0x5A);
  const std::uint8_t header[] = {0xBF, 0xD8, 0x00, 0x05, lengthHigh, 0xD2};
  std::copy(std::begin(header), std::end(header), data.begin());
  return data;
}

// OtherChip sends a row 21 profile to a row 0 chip; WrongStatedLength states 0x05D2 = 1490 bytes
// instead of 1234; Truncated states 1234 but carries 994; NoProfileAtAll sends 2 bytes with
// control 0x00, which is a plain staging write.
INSTANTIATE_TEST_SUITE_P(
    Profiles, DriveProfileRejectTest,
    ::testing::Values(ProfileCase{"NoProfileAtAll", kRow21Chip, 0, 0x00, {1, 2}},
                      ProfileCase{"OtherChip", kRow0Chip, 0x80000, 0x00, Row21Profile(0x04, 1240)},
                      ProfileCase{"WrongStatedLength", kRow21Chip, 0, 0x7F,
                                  Row21Profile(0x05, 1240)},
                      ProfileCase{"Truncated", kRow21Chip, 0, 0x7F, Row21Profile(0x04, 1000)},
                      ProfileCase{"ShortHeaderChipAtOffset0", kRow0Chip, 0, 0x7F,
                                  std::vector<std::uint8_t>{0xDA, 0xC8, 0x00, 0x00}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  FirmwareFaults faults;
};

class DriveFaultTest : public DriveFirmwareTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DriveFaultTest, FlashKeepsItsFirmware) {
  Make(kRow21Chip, GetParam().faults);
  const auto image = MakeSimImage("3.00", 8192, 2);
  Profile(21);
  bool failed = false;
  // Results are OR-ed so every write, read-back and the commit still run after the first failure;
  // at least one of them must fail.
  for (std::uint32_t at = 0; at < image.size(); at += 2048) {
    failed |= !Ok(WriteBuffer(at, image.data() + at, 2048, 0x00));
    failed |= !Ok(ReadBuffer(at, 2048)) || !std::equal(in_.begin(), in_.end(), image.begin() + at);
  }
  failed |= !Ok(Commit(0x80));
  EXPECT_TRUE(failed);
  EXPECT_EQ(fw_->Revision(), "1.00");
  EXPECT_EQ(fw_->Flash(), factory_);
}

INSTANTIATE_TEST_SUITE_P(Faults, DriveFaultTest,
                         ::testing::Values(FaultCase{"ProfileRejected", {.rejectProfile = true}},
                                           FaultCase{"CommitRejected", {.rejectCommit = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveFirmwareTest, WriteFailureLastsTheGivenNumberOfWrites) {
  // Block 2 is offset 4096; block 1 is unaffected, and the fault answers sense key 0x03 on exactly
  // two writes of block 2 before the third succeeds.
  Make(kRow21Chip, {.writeFailBlock = 2, .writeFailPasses = 2});
  const std::vector<std::uint8_t> block(2048, 0x11);
  EXPECT_TRUE(Ok(WriteBuffer(1 * 2048, block.data(), 2048, 0)));
  EXPECT_EQ(WriteBuffer(2 * 2048, block.data(), 2048, 0).senseKey, 0x03);
  EXPECT_EQ(WriteBuffer(2 * 2048, block.data(), 2048, 0).senseKey, 0x03);
  EXPECT_TRUE(Ok(WriteBuffer(2 * 2048, block.data(), 2048, 0)));
}

TEST_F(DriveFirmwareTest, ReadBackDiffersInOneByteForTheGivenPasses) {
  // Block 1 is offset 2048; the first read-back there differs from the written bytes in exactly
  // one byte and the second matches them.
  Make(kRow21Chip, {.readbackMismatchBlock = 1, .readbackMismatchPasses = 1});
  const std::vector<std::uint8_t> block(2048, 0x22);
  WriteBuffer(2048, block.data(), 2048, 0);
  ASSERT_TRUE(Ok(ReadBuffer(2048, 2048)));
  int differing = 0;
  for (std::size_t i = 0; i < block.size(); ++i) differing += in_[i] != block[i];
  EXPECT_EQ(differing, 1);
  ASSERT_TRUE(Ok(ReadBuffer(2048, 2048)));
  EXPECT_EQ(in_, block);
}

TEST_F(DriveFirmwareTest, CommitOfAnImageItCannotRunBricksTheDrive) {
  Make(kRow21Chip);
  Profile(21);
  // Bytes of 0x33 are not an image SimImageRevision accepts, yet the commit succeeds and programs
  // them; the drive is then bricked and stops answering.
  const std::vector<std::uint8_t> junk(4096, 0x33);
  Stage(junk);
  EXPECT_TRUE(Ok(Commit(0x80)));
  EXPECT_EQ(fw_->Flash(), junk);
  EXPECT_TRUE(fw_->Bricked());
  EXPECT_TRUE(ReadBuffer(0, 2048).transportFailure);
}

TEST_F(DriveFirmwareTest, BlocksBeyondTheBufferAreRefused) {
  Make(kRow21Chip);
  const std::vector<std::uint8_t> block(2048, 0x44);
  // 0x200000 is refused as a start, and a read from 0x1FF800 of 4096 bytes ends at 0x200800, so it
  // is refused with ASC 0x24 too.
  EXPECT_EQ(WriteBuffer(0x200000, block.data(), 2048, 0).asc, 0x24);
  EXPECT_EQ(ReadBuffer(0x1FF800, 4096).asc, 0x24);
}

}  // namespace
}  // namespace tarvo::sim
