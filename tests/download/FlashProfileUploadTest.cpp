/*
 * Checks what AtapiDevice::UploadFlashProfile sends to a simulated drive. A chip ID in the table
 * leads to exactly two commands: a 0xDF 0x11 query and one WRITE BUFFER whose data phase is a 6-
 * or 4-byte header followed by part of the profile blob area. An ID that matches no row, an
 * all-zero reply or an unanswered query leads to the query alone and a false result. A drive that
 * rejects the profile makes the call fail with the drive's sense kept on the device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/ProfileBlob.h"
#include "tests/download/SimulatedDrive.h"

namespace tarvo {
namespace {

struct UploadCase {
  const char* name;
  std::array<std::uint8_t, 4> chip;
  std::array<std::uint8_t, 12> cdb;  // the WRITE BUFFER block that carries the profile
  std::vector<std::uint8_t> header;
  std::uint32_t blobOffset;
  // Length of the WRITE BUFFER data phase, which is also the 24-bit length in bytes 6-8 of `cdb`.
  std::uint32_t sent;  // bytes of the data phase
};

class ProfileUploadTest : public SimulatedDriveTest,
                          public ::testing::WithParamInterface<UploadCase> {};

TEST_P(ProfileUploadTest, SendsHeaderAndBlobTheDriveAccepts) {
  const UploadCase& c = GetParam();
  Open(DriveWithChip(c.chip));
  EXPECT_TRUE(device_->UploadFlashProfile());

  const auto commands = Commands();
  // The query comes first and must be the only other command; the profile goes out in a single
  // WRITE BUFFER.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].cdb, Cdb({0xDF, 0x11}));
  EXPECT_EQ(commands[1].cdb, c.cdb);
  EXPECT_EQ(commands[1].length, c.sent);

  // The data phase is the first `sent` bytes of the output buffer.
  std::vector<std::uint8_t> expected = c.header;
  // The blob share is `sent` minus the header, read from blobOffset; e.g. row 3 takes 1280 - 6 =
  // 1274 bytes from offset 766.
  expected.insert(expected.end(), kProfileBlobArea + c.blobOffset,
                  kProfileBlobArea + c.blobOffset + (c.sent - c.header.size()));
  const std::vector<std::uint8_t> sent(device_->outBuffer, device_->outBuffer + c.sent);
  EXPECT_TRUE(sent == expected);
}

// In each 6-byte header, bytes 4-5 are the profile length big-endian: row 21 has 0x04D2 = 1234 and
// sends 6 + 1234 = 1240 = 0x4D8 bytes. Row 0 sends 4 + 314 = 318 = 0x13E at offset 0x080000.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileUploadTest,
    ::testing::Values(
        // 4-byte header at 0x80000 with control 0x00.
        UploadCase{"Row0",
                   {0xDA, 0xC8, 0x00, 0x00},
                   Cdb({0x3B, 0x05, 0x01, 0x08, 0x00, 0x00, 0x00, 0x01, 0x3E, 0x00}),
                   {0xDA, 0xC8, 0x00, 0x00},
                   0,
                   318},
        // The blob of row 2, and only 1,280 bytes: the blob's last six stay behind.
        UploadCase{"Row3",
                   {0xBF, 0xB6, 0x00, 0x01},
                   Cdb({0x3B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x7F}),
                   {0xBF, 0xB6, 0x00, 0x01, 0x05, 0x00},
                   766,
                   1280},
        // Shares bytes 0-1 with row 3 but is a profile of its own.
        UploadCase{"Row7",
                   {0xBF, 0xB6, 0x00, 0x02},
                   Cdb({0x3B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0xBC, 0x7F}),
                   {0xBF, 0xB6, 0x00, 0x02, 0x02, 0xB6},
                   5120,
                   700},
        // Same blob length as rows 2 to 4, but header and blob go out whole.
        UploadCase{"Row10",
                   {0xDA, 0xB5, 0x00, 0x01},
                   Cdb({0x3B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x06, 0x7F}),
                   {0xDA, 0xB5, 0x00, 0x01, 0x05, 0x00},
                   6512,
                   1286},
        UploadCase{"Row21",
                   {0xBF, 0xD8, 0x00, 0x05},
                   Cdb({0x3B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0xD8, 0x7F}),
                   {0xBF, 0xD8, 0x00, 0x05, 0x04, 0xD2},
                   16156,
                   1240},
        // The last of the four rows sharing the blob of row 21.
        UploadCase{"Row24",
                   {0xC2, 0x38, 0x00, 0x05},
                   Cdb({0x3B, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0xD8, 0x7F}),
                   {0xC2, 0x38, 0x00, 0x05, 0x04, 0xD2},
                   16156,
                   1240}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoProfileCase {
  const char* name;
  sim::DriveConfig config;
};

sim::DriveConfig ZeroIdReply() {
  sim::DriveConfig c = DriveWithChip({0xBF, 0xD8, 0x00, 0x05});
  // The drive answers the ID query with four zero bytes, which match no row.
  c.faults.zeroFlashId = true;
  return c;
}

sim::DriveConfig IdCommandUnanswered() {
  sim::DriveConfig c = DriveWithChip({0xBF, 0xD8, 0x00, 0x05});
  // The 0xDF query itself fails at the transport, so no ID is known.
  c.faults.transportFailureOn = {0xDF};
  return c;
}

class NoProfileTest : public SimulatedDriveTest,
                      public ::testing::WithParamInterface<NoProfileCase> {};

TEST_P(NoProfileTest, NothingIsSent) {
  Open(GetParam().config);
  EXPECT_FALSE(device_->UploadFlashProfile());
  const auto commands = Commands();
  // Only the ID query goes out; no WRITE BUFFER follows a failed lookup.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].cdb[0], 0xDF);
}

INSTANTIATE_TEST_SUITE_P(Identifications, NoProfileTest,
                         ::testing::Values(NoProfileCase{"Byte3NoRowHas",
                                                         DriveWithChip({0xBF, 0xD8, 0x00, 0x09})},
                                           NoProfileCase{"AllZeroReply", ZeroIdReply()},
                                           NoProfileCase{"NoReply", IdCommandUnanswered()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedDriveTest, RejectedProfileIsFalseWithTheDrivesSense) {
  // The drive answers the profile write with sense key 0x05 and ASC 0x26; the device reports a
  // drive error and keeps that sense for SenseIs.
  Open(DriveWithChip({0xBF, 0xD8, 0x00, 0x05}, {.rejectProfile = true}));
  EXPECT_FALSE(device_->UploadFlashProfile());
  EXPECT_EQ(device_->lastStatus, kStatusDriveError);
  EXPECT_TRUE(device_->SenseIs(0x05, 0x26));
}

}  // namespace
}  // namespace tarvo
