// The digests the packaging tool records in the bytes restoration replaces,
// and start-up's verdict on a package: usable, empty or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BlockFixture.h"
#include "package/ImageCodec.h"
#include "package/ImageDigest.h"
#include "package/LoadImages.h"
#include "package/Sha256.h"

namespace tarvo {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t start) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + start);
  return image;
}

class ImageDigestTest : public ::testing::Test {
 protected:
  // Stores the image as the packaging tool does, with or without its digest.
  void Store(int n, std::uint32_t start, const std::vector<std::uint8_t>& image, bool digest) {
    f.SetImage(n, start, static_cast<std::uint32_t>(image.size()));
    std::uint8_t* stored = f.Block().ImageArea() + start;
    StoreImage(image.data(), image.size(), stored, f.Data() + HeadSlotOffset(n));
    if (digest) WriteImageDigest(stored, Sha256Of(image.data(), image.size()));
  }
  ImageLoadResult Load() { return LoadImages(f.Block(), ReadSettings(f.Block())); }

  test::BlockFixture f;
};

TEST_F(ImageDigestTest, TheRecordLiesInBytesTheRestorationReplaces) {
  const auto image = Pattern(131072, 3);
  f.SetImageCount(1);
  Store(1, 0, image, true);
  ASSERT_TRUE(ReadImageDigest(f.Block().ImageArea()).has_value());
  const ImageLoadResult load = Load();
  EXPECT_TRUE(load.Usable());
  EXPECT_EQ(load.digest[0], DigestState::kMatches);
  // Restored exactly: the record left no trace in the image.
  EXPECT_EQ(std::memcmp(f.Block().ImageArea(), image.data(), image.size()), 0);
}

TEST_F(ImageDigestTest, VerdictPerImage) {
  struct Case {
    const char* what;
    bool digest1, digest2;
    std::size_t changedByte;  // a byte of image 2's stored form changed after packing; 0: none
    DigestState state1, state2;
    bool usable;
    int mismatch;
  } cases[] = {
      {"both recorded", true, true, 0, DigestState::kMatches, DigestState::kMatches, true, 0},
      {"written the old way", false, false, 0, DigestState::kAbsent, DigestState::kAbsent, true, 0},
      {"one of each", false, true, 0, DigestState::kAbsent, DigestState::kMatches, true, 0},
      {"a byte in the middle changed", true, true, 70000, DigestState::kMatches,
       DigestState::kMismatch, false, 2},
      {"a byte of the exchanged tail changed", true, true, 131071, DigestState::kMatches,
       DigestState::kMismatch, false, 2},
      {"changed, but no digest to tell", true, false, 70000, DigestState::kMatches,
       DigestState::kAbsent, true, 0},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetImageCount(2);
    Store(1, 0, Pattern(524288, 1), c.digest1);
    Store(2, 524288, Pattern(131072, 9), c.digest2);
    if (c.changedByte != 0) f.Block().ImageArea()[524288 + c.changedByte] ^= 0x40;
    const ImageLoadResult load = Load();
    EXPECT_EQ(load.digest[0], c.state1) << c.what;
    EXPECT_EQ(load.digest[1], c.state2) << c.what;
    EXPECT_EQ(load.Usable(), c.usable) << c.what;
    EXPECT_EQ(load.Damaged(), !c.usable) << c.what;
    EXPECT_EQ(load.mismatch, c.mismatch) << c.what;
  }
}

TEST_F(ImageDigestTest, EmptyAndOutsideTheFormatAreTold) {
  f.SetImageCount(0);
  ImageLoadResult load = Load();
  EXPECT_TRUE(load.Empty());
  EXPECT_FALSE(load.Damaged());
  EXPECT_FALSE(load.Usable());

  f = test::BlockFixture();
  f.SetImageCount(1);
  f.SetImage(1, 0, 6000);  // the download would refuse it
  load = Load();
  EXPECT_FALSE(load.Empty());
  EXPECT_TRUE(load.Damaged());
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.digest[0], DigestState::kNotChecked);
}

TEST(ImageDigest, MarkerMustBeWhole) {
  std::vector<std::uint8_t> stored(kHeadBytes, 0);
  EXPECT_FALSE(ReadImageDigest(stored.data()).has_value());
  Sha256Digest d{};
  d[0] = 0xAB;
  WriteImageDigest(stored.data(), d);
  EXPECT_EQ(ReadImageDigest(stored.data()), d);
  stored[kImageDigestMarker.size()] = '!';  // no NUL after the marker
  EXPECT_FALSE(ReadImageDigest(stored.data()).has_value());
}

}  // namespace
}  // namespace tarvo
