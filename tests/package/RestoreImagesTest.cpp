/*
 * Tests for storing and restoring the images packed in a block, for the package checks that come
 * before any write, and for the one-line problem text. RestoreImagesTest keeps one BlockFixture.
 * Store writes an image's start and size text and encodes the image into the image area and its
 * head slot with StoreImage. Restore reads the settings again and calls RestoreImages. The tests
 * follow the restored bytes exactly, and they check that packages which CheckPackage faults are
 * refused with the block left byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BlockFixture.h"
#include "package/ImageCodec.h"
#include "package/PackageCheck.h"
#include "package/RestoreImages.h"

namespace tarvo {
namespace {

// A recognisable image: no byte value repeats within 251 bytes, and the start
// makes different images differ.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t start) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i % 251 + start);
  return image;
}

class RestoreImagesTest : public ::testing::Test {
 protected:
  // Stores `image` as image n at `start`, the way the packaging tool does.
  void Store(int n, std::uint32_t start, const std::vector<std::uint8_t>& image) {
    // The start and size text is written before encoding, so the block describes the image that
    // StoreImage places at ImageArea() + start.
    f.SetImage(n, start, static_cast<std::uint32_t>(image.size()));
    StoreImage(image.data(), image.size(), f.Block().ImageArea() + start,
               f.Data() + HeadSlotOffset(n));
  }
  // The settings are read at each call, so changes to HOW_MANY_BIN made through the fixture take
  // effect on the next Restore.
  bool Restore() { return RestoreImages(f.Block(), ReadSettings(f.Block())); }
  const std::uint8_t* Area() { return f.Block().ImageArea(); }

  test::BlockFixture f;
};

TEST(ImageCodec, SharedConstantsAreUsable) {
  EXPECT_GE(kExchangeSpan, 1024u);
  // An image of at least two spans lets the front span and the end span be exchanged without
  // overlapping.
  EXPECT_EQ(kMinImageSize, 2 * kExchangeSpan);
  EXPECT_EQ(kHeadBytes, 1024u);
}

TEST_F(RestoreImagesTest, NoImagesLeavesTheImageAreaUntouched) {
  f.SetImageCount(0);
  // From the head slots to the end of the block: 0x864 + 4096 + 2097152 = 2103396. Filling this
  // range with 0x33 makes any write show up in the comparison.
  std::memset(f.Data() + kHeadSlotsOffset, 0x33, 4 * 1024 + kImageAreaSize);
  const std::vector<std::uint8_t> before = f.Bytes();
  EXPECT_TRUE(Restore());
  EXPECT_EQ(f.Bytes(), before);
}

// Restoration by hand, following the steps literally, for one image of 512 KiB.
TEST_F(RestoreImagesTest, HeadEndsUpMirroredAtTheImageEnd) {
  const std::size_t size = 524288;
  f.SetImageCount(1);
  f.SetImage(1, 0, size);
  std::uint8_t* area = f.Block().ImageArea();
  for (std::size_t i = 0; i < size; ++i) area[i] = static_cast<std::uint8_t>(i * 7);
  std::uint8_t* head = f.Data() + HeadSlotOffset(1);
  for (std::size_t j = 0; j < 1024; ++j) head[j] = static_cast<std::uint8_t>(j % 13);
  const std::vector<std::uint8_t> stored(area, area + size);

  ASSERT_TRUE(Restore());
  // Restoring mirrors the image's ends. Byte j of the head slot, XORed with kHeadMask, goes to
  // position size−1−j. For j = 0 that is area[524287] = 0 ^ kHeadMask.
  for (std::size_t j = 0; j < 1024; ++j) {
    // Restored head byte j lands at position size-1-j.
    ASSERT_EQ(area[size - 1 - j], static_cast<std::uint8_t>((j % 13) ^ kHeadMask)) << j;
  }
  // The stored bytes of the front span after the first 1024 move, in reverse order, to the end of
  // the image.
  for (std::size_t j = 1024; j < kExchangeSpan; ++j) {
    ASSERT_EQ(area[size - 1 - j], stored[j]) << j;
  }
  // The stored end span comes back reversed at the front: area[j] = stored[size−1−j].
  for (std::size_t j = 0; j < kExchangeSpan; ++j) ASSERT_EQ(area[j], stored[size - 1 - j]) << j;
  // The bytes between the two spans are never touched.
  EXPECT_EQ(
      std::memcmp(area + kExchangeSpan, stored.data() + kExchangeSpan, size - 2 * kExchangeSpan),
      0);
  // Nothing beyond the image changes.
  for (std::size_t i = size; i < kImageAreaSize; ++i) ASSERT_EQ(area[i], 0) << i;
}

TEST_F(RestoreImagesTest, StoreThenRestoreGivesTheImagesBack) {
  struct Case {
    std::vector<std::size_t> sizes;
  } cases[] = {
      {{131072}}, {{524288}}, {{kMinImageSize}}, {{524288, 131072}}, {{4096, 8192, 131072, 524288}},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, so no image or text from the previous case remains.
    f = test::BlockFixture();
    f.SetImageCount(static_cast<int>(c.sizes.size()));
    std::vector<std::vector<std::uint8_t>> images;
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      // Start values 1, 18, 35 and 52 make each image's pattern different from the others.
      images.push_back(Pattern(c.sizes[i], static_cast<std::uint8_t>(17 * i + 1)));
      Store(static_cast<int>(i + 1), start, images.back());
      start += static_cast<std::uint32_t>(c.sizes[i]);
    }
    ASSERT_TRUE(Restore());
    start = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(std::memcmp(Area() + start, images[i].data(), images[i].size()), 0)
          << "image " << i + 1 << " of " << images.size();
      start += static_cast<std::uint32_t>(images[i].size());
    }
  }
}

// Each image takes its own head slot: swapping the slots of two images gives
// the wrong heads back.
TEST_F(RestoreImagesTest, SecondImageUsesTheSecondHeadSlot) {
  f.SetImageCount(2);
  const auto one = Pattern(131072, 1);
  const auto two = Pattern(131072, 2);
  Store(1, 0, one);
  Store(2, 131072, two);
  std::uint8_t* slots = f.Data() + kHeadSlotsOffset;
  std::vector<std::uint8_t> slot1(slots, slots + 1024);
  std::memset(slots, 0, 1024);  // slot 1 wiped: image 2 must not care
  ASSERT_TRUE(Restore());
  EXPECT_EQ(std::memcmp(Area() + 131072, two.data(), two.size()), 0);
  // With slot 1 zeroed, image 1's mirrored head comes from zeros XOR kHeadMask, so image 1 no
  // longer matches.
  EXPECT_NE(std::memcmp(Area(), one.data(), one.size()), 0);
}

TEST_F(RestoreImagesTest, ImageOfExactlyTwoSpansExchangesEveryByteOnce) {
  // At exactly two spans, the front and end spans meet in the middle, so every byte of the image
  // takes part in the exchange exactly once.
  const std::size_t size = kMinImageSize;
  f.SetImageCount(1);
  f.SetImage(1, 1000, size);  // any start, not only 0
  std::uint8_t* image = f.Block().ImageArea() + 1000;
  std::vector<std::uint8_t> stored(size);
  for (std::size_t i = 0; i < size; ++i) stored[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  std::memcpy(image, stored.data(), size);
  // The slot is read after Restore, so this check relies on restoration leaving head slot 1 as it
  // was.
  const std::uint8_t* head = f.Block().HeadSlot(1);
  ASSERT_TRUE(Restore());
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t from = size - 1 - i;
    // Image byte i comes from stored position size−1−i, except that the source positions below
    // 1024 take the masked head byte instead.
    const std::uint8_t expected =
        from < 1024 ? static_cast<std::uint8_t>(head[from] ^ kHeadMask) : stored[from];
    ASSERT_EQ(image[i], expected) << i;
  }
}

// Images that end exactly at the end of the image area, which here is also
// the end of the block and of its buffer: the address sanitizer sees any
// access one byte further.
TEST_F(RestoreImagesTest, ImagesMayEndAtTheVeryEndOfTheBlock) {
  f.SetImageCount(2);
  const auto one = Pattern(524288, 5);
  const auto two = Pattern(kMinImageSize, 6);
  // Image 1 ends where image 2 starts, and image 2 ends at 2097152, the last byte of the area.
  Store(1, static_cast<std::uint32_t>(kImageAreaSize - 524288 - kMinImageSize), one);
  Store(2, static_cast<std::uint32_t>(kImageAreaSize - kMinImageSize), two);
  ASSERT_TRUE(Restore());
  // The image area ends the block, so the block's end minus kMinImageSize is where image 2 lies.
  EXPECT_EQ(std::memcmp(f.Data() + kPackageBlockSize - kMinImageSize, two.data(), two.size()), 0);
}

// Packages outside the format are refused before anything is written; the
// fixture's buffer is exactly one block long, so the address sanitizer would
// report any read or write beyond it.
TEST_F(RestoreImagesTest, UnusablePackagesAreRefusedAndLeftUntouched) {
  struct Image {
    const char* start;
    const char* size;
  };
  // `image` is the 1-based number of the image that is reported. `other` is the earlier image it
  // collides with, or 0 when no second image is involved.
  struct Case {
    const char* what;
    char count;
    std::vector<Image> images;
    PackageFault fault;
    int image, other;
  } cases[] = {
      {"count 5", '5', {}, PackageFault::kTooManyImages, 0, 0},
      {"count 9", '9', {}, PackageFault::kTooManyImages, 0, 0},
      {"too short", '1', {{"0000000000", "0000004095"}}, PackageFault::kImageTooShort, 1, 0},
      {"empty", '1', {{"0000000000", "0000000000"}}, PackageFault::kImageTooShort, 1, 0},
      {"negative size", '1', {{"0000000000", "-000524288"}}, PackageFault::kImageTooShort, 1, 0},
      {"one byte past the area",
       '1',
       {{"0001572865", "0000524288"}},
       PackageFault::kImageOutsideArea,
       1,
       0},
      {"start past the area",
       '1',
       {{"0002097152", "0000004096"}},
       PackageFault::kImageOutsideArea,
       1,
       0},
      {"negative start",
       '1',
       {{"-000000001", "0000524288"}},
       PackageFault::kImageOutsideArea,
       1,
       0},
      {"saturated start",
       '1',
       {{"9999999999", "0000004096"}},
       PackageFault::kImageOutsideArea,
       1,
       0},
      {"larger than the area",
       '1',
       {{"0000000000", "0002101248"}},
       PackageFault::kImageOutsideArea,
       1,
       0},
      {"overlap by one byte",
       '2',
       {{"0000000000", "0000131072"}, {"0000131071", "0000131072"}},
       PackageFault::kImagesOverlap,
       2,
       1},
      {"same range",
       '2',
       {{"0000524288", "0000131072"}, {"0000524288", "0000131072"}},
       PackageFault::kImagesOverlap,
       2,
       1},
      {"inside another",
       '3',
       {{"0000000000", "0000524288"}, {"0000524288", "0000131072"}, {"0000004096", "0000004096"}},
       PackageFault::kImagesOverlap,
       3,
       1},
      {"not whole 2 KB blocks",
       '1',
       {{"0000000000", "0000005000"}},
       PackageFault::kImageNotWholeBlocks,
       1,
       0},
      {"fourth image faulty",
       '4',
       {{"0000000000", "0000004096"},
        {"0000004096", "0000004096"},
        {"0000008192", "0000004096"},
        {"0000012288", "0000004095"}},
       PackageFault::kImageTooShort,
       4,
       0},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetValue(kHowManyBinEntry, c.count);
    for (std::size_t i = 0; i < c.images.size(); ++i) {
      f.SetBinStartText(static_cast<int>(i + 1), c.images[i].start);
      f.SetBinSizeText(static_cast<int>(i + 1), c.images[i].size);
    }
    // The 0x5C fill, snapshotted in `before`, must survive a refused Restore unchanged.
    std::memset(f.Data() + kHeadSlotsOffset, 0x5C, 4 * 1024 + kImageAreaSize);
    const std::vector<std::uint8_t> before = f.Bytes();
    // CheckPackage names the fault and the images involved. Restore must then refuse the same
    // package.
    const PackageCheckResult check = CheckPackage(f.Block(), ReadSettings(f.Block()));
    EXPECT_EQ(check.fault, c.fault) << c.what;
    EXPECT_EQ(check.image, c.image) << c.what;
    EXPECT_EQ(check.otherImage, c.other) << c.what;
    EXPECT_FALSE(Restore()) << c.what;
    EXPECT_TRUE(f.Bytes() == before) << c.what;
  }
}

// Images may touch, cover the whole area, or be listed out of address order; none of these is a
// fault.
TEST_F(RestoreImagesTest, BoundariesThatAreStillUsable) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> images;
  } cases[] = {
      {"two spans exactly", {{0, static_cast<std::uint32_t>(kMinImageSize)}}},
      {"whole area", {{0, static_cast<std::uint32_t>(kImageAreaSize)}}},
      {"adjacent", {{0, 131072}, {131072, 131072}}},
      {"out of order, adjacent", {{131072, 131072}, {0, 131072}}},
      {"four images with gaps", {{0, 4096}, {8192, 4096}, {1048576, 524288}, {1572864, 524288}}},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetImageCount(static_cast<int>(c.images.size()));
    for (std::size_t i = 0; i < c.images.size(); ++i) {
      f.SetImage(static_cast<int>(i + 1), c.images[i].first, c.images[i].second);
    }
    EXPECT_TRUE(CheckPackage(f.Block(), ReadSettings(f.Block())).Ok()) << c.what;
    EXPECT_TRUE(Restore()) << c.what;
  }
}

// The text names the image numbers from the result, and "other" only appears for overlaps.
TEST(PackageCheck, DescribesTheProblemInOneLine) {
  EXPECT_EQ(DescribePackageProblem({PackageFault::kImagesOverlap, 2, 1}),
            "image 2 overlaps image 1");
  EXPECT_EQ(DescribePackageProblem({PackageFault::kTooManyImages, 0, 0}),
            "HOW_MANY_BIN is above 4");
  EXPECT_EQ(DescribePackageProblem({PackageFault::kImageOutsideArea, 3, 0}),
            "image 3 lies outside the 2 MiB image area");
}

}  // namespace
}  // namespace tarvo
