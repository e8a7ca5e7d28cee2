/*
 * Checks the flash profile lookup against a table written out here row by row: each row's 4-byte
 * chip ID must map back to its row, and its length, group, blob offset and header size must match.
 * Extra cases show that a lookup needs all four ID bytes and that unknown IDs give -1. Rows
 * outside the table have length 0, and a placeholder blob area must equal the sequence its
 * generator rule yields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "device/AtapiDevice.h"
#include "device/FlashProfileTable.h"
#include "device/ProfileBlob.h"
#include "tools/blobgen/PlaceholderBlobRule.h"

namespace tarvo {
namespace {

// One row: the chip ID, profile length, group, the offset of its bytes in the blob area and the
// size of the header sent ahead of them.
struct ProfileRowCase {
  int row;
  std::uint8_t id[4];
  std::uint16_t length;
  std::uint32_t group;
  std::uint32_t blobOffset;  // as published with the table, not derived here
  std::uint32_t headerSize;
};

// The published table, column by column.
constexpr ProfileRowCase kRows[kFlashProfileRows] = {
    {0, {0xDA, 0xC8, 0x00, 0x00}, 314, 0, 0, 4},
    {1, {0xBF, 0xB4, 0x00, 0x00}, 452, 1, 314, 4},
    {2, {0xBF, 0xD6, 0x00, 0x01}, 1280, 2, 766, 6},
    {3, {0xBF, 0xB6, 0x00, 0x01}, 1280, 2, 766, 6},
    {4, {0x37, 0x8C, 0x00, 0x01}, 1280, 3, 2046, 6},
    {5, {0xBF, 0xD7, 0x00, 0x03}, 998, 4, 3326, 6},
    {6, {0x37, 0x0D, 0x00, 0x02}, 796, 5, 4324, 6},
    {7, {0xBF, 0xB6, 0x00, 0x02}, 694, 6, 5120, 6},
    {8, {0xBF, 0xD6, 0x00, 0x02}, 694, 6, 5120, 6},
    {9, {0xDA, 0xB5, 0x00, 0x02}, 698, 7, 5814, 6},
    {10, {0xDA, 0xB5, 0x00, 0x01}, 1280, 8, 6512, 6},
    {11, {0xBF, 0xD7, 0x00, 0x04}, 854, 9, 7792, 6},
    {12, {0xC2, 0xB6, 0x00, 0x03}, 830, 10, 8646, 6},
    {13, {0xDA, 0x46, 0x00, 0x03}, 742, 11, 9476, 6},
    {14, {0x37, 0xB5, 0x00, 0x03}, 946, 12, 10218, 6},
    {15, {0xC2, 0xB6, 0x00, 0x07}, 798, 13, 11164, 6},
    {16, {0xDA, 0x46, 0x00, 0x07}, 710, 14, 11962, 6},
    {17, {0x37, 0xB5, 0x00, 0x04}, 942, 15, 12672, 6},
    {18, {0x37, 0xB5, 0x00, 0x07}, 802, 16, 13614, 6},
    {19, {0x9D, 0x3E, 0x00, 0x04}, 986, 17, 14416, 6},
    {20, {0xDA, 0xB6, 0x00, 0x07}, 754, 18, 15402, 6},
    {21, {0xBF, 0xD8, 0x00, 0x05}, 1234, 19, 16156, 6},
    {22, {0x01, 0x37, 0x00, 0x05}, 1234, 19, 16156, 6},
    {23, {0xC2, 0x37, 0x00, 0x05}, 1234, 19, 16156, 6},
    {24, {0xC2, 0x38, 0x00, 0x05}, 1234, 19, 16156, 6},
    {25, {0xBF, 0xD8, 0x00, 0x06}, 1078, 20, 17390, 6},
    {26, {0x01, 0x37, 0x00, 0x06}, 1122, 21, 18468, 6},
    {27, {0xC2, 0x37, 0x00, 0x06}, 1138, 22, 19590, 6},
};

class ProfileRowTest : public ::testing::TestWithParam<ProfileRowCase> {};

TEST_P(ProfileRowTest, RowMatchesThePublishedTable) {
  const ProfileRowCase& c = GetParam();
  // Rows sharing a group share a blob offset, e.g. rows 21 to 24 all read from 16156; each new
  // group in the table starts where the previous one ends, e.g. 314 + 452 = 766.
  EXPECT_EQ(AtapiDevice::FindProfile(c.id), c.row);
  EXPECT_EQ(AtapiDevice::ProfileLength(c.row), c.length);
  EXPECT_EQ(kProfileGroupTable[c.row], c.group);
  EXPECT_EQ(ProfileBlobOffset(c.row), c.blobOffset);
  EXPECT_EQ(ProfileHeaderSize(c.row), c.headerSize);
  // Keeps every row inside the blob area; for the last row that is 19590 + 1138 = 20728 bytes.
  EXPECT_LE(c.blobOffset + c.length, kProfileBlobAreaSize);
}

INSTANTIATE_TEST_SUITE_P(AllRows, ProfileRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Row" + std::to_string(info.param.row); });

struct LookupCase {
  const char* name;
  std::uint8_t id[4];
  int row;
};

class FindProfileTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindProfileTest, AllFourBytesDecide) {
  // Rows 3 and 7 share their first two bytes, as do rows 12 and 15, so the lookup must compare
  // bytes 2-3 too; a miss on any byte returns -1.
  EXPECT_EQ(AtapiDevice::FindProfile(GetParam().id), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, FindProfileTest,
    ::testing::Values(LookupCase{"SameMakerAndDeviceAsRow3", {0xBF, 0xB6, 0x00, 0x02}, 7},
                      LookupCase{"SameMakerAndDeviceAsRow12", {0xC2, 0xB6, 0x00, 0x07}, 15},
                      LookupCase{"Byte3NoRowHas", {0xBF, 0xD8, 0x00, 0x09}, -1},
                      LookupCase{"Byte2Differs", {0xBF, 0xD8, 0x01, 0x05}, -1},
                      LookupCase{"AllZero", {0x00, 0x00, 0x00, 0x00}, -1},
                      LookupCase{"AllOnes", {0xFF, 0xFF, 0xFF, 0xFF}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileLengthTest, RowOutsideTheTableHasNoLength) {
  // Both -1 and kFlashProfileRows, one past the last row, give 0 instead of indexing the table.
  EXPECT_EQ(AtapiDevice::ProfileLength(-1), 0);
  EXPECT_EQ(AtapiDevice::ProfileLength(kFlashProfileRows), 0);
}

TEST(ProfileBlobAreaTest, PlaceholderFollowsItsRule) {
  // Runs only when the build embeds the placeholder; each byte of the area must equal the rule's
  // next output from the start, and the first mismatch stops the loop with its index.
  if (!kProfileBlobIsPlaceholder) GTEST_SKIP() << "a real blob file is embedded";
  blobgen::PlaceholderBlobRule rule;
  for (std::uint32_t i = 0; i < kProfileBlobAreaSize; ++i) {
    ASSERT_EQ(kProfileBlobArea[i], rule.Next()) << "byte " << i;
  }
}

}  // namespace
}  // namespace tarvo
