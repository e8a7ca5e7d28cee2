/*
 * Checks that the vendor, verified and write-and-verify downloads refuse image sizes they cannot
 * send whole, and a null image, before any command reaches the simulated drive. For each refused
 * case the call returns false, the command log stays empty and the drive keeps its old firmware.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/download/SimulatedDrive.h"

namespace tarvo {
namespace {

// Selects which AtapiDevice download method the case calls.
enum class Path { kVendor, kVerified, kWriteAndVerify };

struct RefusedCase {
  const char* name;
  Path path;
  std::int32_t size;
};

class PartialImageTest : public SimulatedDriveTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

// A tail shorter than a block would never reach the drive while the closing
// command still programs the full size: such an image is refused untouched.
TEST_P(PartialImageTest, IsRefusedBeforeAnyCommand) {
  const RefusedCase& c = GetParam();
  Open(DriveWithChip({0xBF, 0xD8, 0x00, 0x05}));
  // The image content is irrelevant; only the size passed decides, and the switch sets result on
  // every path.
  const std::vector<std::uint8_t> image(600000, 0x5A);
  bool result = true;
  switch (c.path) {
    case Path::kVendor:
      result = device_->DownloadBlocks(image.data(), c.size);
      break;
    case Path::kVerified:
      result = device_->DownloadVerified(image.data(), c.size, false);
      break;
    case Path::kWriteAndVerify:
      result = device_->WriteAndVerify(image.data(), c.size);
      break;
  }
  EXPECT_FALSE(result);
  EXPECT_TRUE(Commands().empty());
  ExpectOldFirmware();
}

// 0x1000800 is 0x1000000 + 2048: its last block would start at 0x1000000, an offset that does not
// fit the 24 bits of a WRITE BUFFER block. Zero and negative sizes are refused on every path
// tried.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PartialImageTest,
    ::testing::Values(RefusedCase{"Vendor6000", Path::kVendor, 6000},
                      RefusedCase{"Vendor131071", Path::kVendor, 131071},
                      RefusedCase{"VendorVerifiedBlockSize", Path::kVendor, 2048},
                      RefusedCase{"VendorZero", Path::kVendor, 0},
                      RefusedCase{"VendorNegative", Path::kVendor, -4096},
                      RefusedCase{"Verified131073", Path::kVerified, 131073},
                      RefusedCase{"Verified524287", Path::kVerified, 524287},
                      RefusedCase{"VerifiedZero", Path::kVerified, 0},
                      RefusedCase{"VerifiedNegative", Path::kVerified, -2048},
                      RefusedCase{"VerifiedBeyond24BitOffsets", Path::kVerified, 0x1000800},
                      RefusedCase{"WriteAndVerify2049", Path::kWriteAndVerify, 2049}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedDriveTest, MissingImageIsRefusedBeforeAnyCommand) {
  Open(DriveWithChip({0xBF, 0xD8, 0x00, 0x05}));
  // A null image is refused even with sizes, 131072 and 524288, that the silent-drive tests
  // download.
  EXPECT_FALSE(device_->DownloadBlocks(nullptr, 131072));
  EXPECT_FALSE(device_->DownloadVerified(nullptr, 524288, true));
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace tarvo
