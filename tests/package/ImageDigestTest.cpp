// The digest records the packaging tool writes in the bytes restoration
// replaces, and start-up's verdict on a package: usable, empty or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "BlockFixture.h"
#include "package/DigestRecordScan.h"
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
  // Stores the image as the packaging tool does.
  void Store(int n, std::uint32_t start, const std::vector<std::uint8_t>& image) {
    f.SetImage(n, start, static_cast<std::uint32_t>(image.size()));
    std::uint8_t* stored = f.Block().ImageArea() + start;
    StoreImage(image.data(), image.size(), stored, f.Data() + HeadSlotOffset(n));
    digests[n - 1] = Sha256Of(image.data(), image.size());
  }
  // Then, once the header is complete, the records of these images.
  void Record(std::initializer_list<int> images) {
    const Sha256Digest header = HeaderDigest(f.Block());
    for (int n : images)
      WriteImageDigest(f.Block().ImageArea() + f.Block().BinStart(n), {digests[n - 1], header});
  }
  // The usual package of these tests: image 1 of 512 KiB, image 2 of 128 KiB
  // right after it, both recorded.
  void PackTwo() {
    f.SetImageCount(2);
    Store(1, 0, Pattern(524288, 1));
    Store(2, 524288, Pattern(131072, 9));
    Record({1, 2});
  }
  ImageLoadResult Load() { return LoadImages(f.Block(), ReadSettings(f.Block())); }

  test::BlockFixture f;
  Sha256Digest digests[kMaxImages] = {};
};

TEST_F(ImageDigestTest, TheRecordLiesInBytesTheRestorationReplaces) {
  const auto image = Pattern(131072, 3);
  f.SetImageCount(1);
  Store(1, 0, image);
  Record({1});
  ASSERT_TRUE(ReadImageDigest(f.Block().ImageArea()).has_value());
  const ImageLoadResult load = Load();
  EXPECT_TRUE(load.Usable());
  EXPECT_EQ(load.digest[0], DigestState::kMatches);
  EXPECT_EQ(load.header, DigestState::kMatches);
  // Restored exactly: the record left no trace in the image.
  EXPECT_EQ(std::memcmp(f.Block().ImageArea(), image.data(), image.size()), 0);
}

TEST_F(ImageDigestTest, VerdictPerImage) {
  struct Case {
    const char* what;
    std::initializer_list<int> recorded;
    std::size_t changedByte;  // a byte of image 2's stored form changed after packing; 0: none
    DigestState state1, state2;
    bool usable;
    int mismatch, missing;
  } cases[] = {
      {"both recorded", {1, 2}, 0, DigestState::kMatches, DigestState::kMatches, true, 0, 0},
      {"written the old way", {}, 0, DigestState::kAbsent, DigestState::kAbsent, true, 0, 0},
      // Once the package carries records, every image needs its own.
      {"one of each", {2}, 0, DigestState::kMissing, DigestState::kMatches, false, 0, 1},
      {"a byte in the middle changed",
       {1, 2},
       70000,
       DigestState::kMatches,
       DigestState::kMismatch,
       false,
       2,
       0},
      {"a byte of the exchanged tail changed",
       {1, 2},
       131071,
       DigestState::kMatches,
       DigestState::kMismatch,
       false,
       2,
       0},
      {"changed, with no record anywhere to tell",
       {},
       70000,
       DigestState::kAbsent,
       DigestState::kAbsent,
       true,
       0,
       0},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetImageCount(2);
    Store(1, 0, Pattern(524288, 1));
    Store(2, 524288, Pattern(131072, 9));
    Record(c.recorded);
    if (c.changedByte != 0) f.Block().ImageArea()[524288 + c.changedByte] ^= 0x40;
    const ImageLoadResult load = Load();
    EXPECT_EQ(load.digest[0], c.state1) << c.what;
    EXPECT_EQ(load.digest[1], c.state2) << c.what;
    EXPECT_EQ(load.Usable(), c.usable) << c.what;
    EXPECT_EQ(load.Damaged(), !c.usable) << c.what;
    EXPECT_EQ(load.mismatch, c.mismatch) << c.what;
    EXPECT_EQ(load.missing, c.missing) << c.what;
  }
}

// The record covers block bytes 0x0DE to 0x863, the constraint table and the
// settings strings, and nothing before them; the head slots after them are
// covered by the images' own digests.
TEST_F(ImageDigestTest, HeaderBytesTheRecordCovers) {
  struct Case {
    const char* what;
    std::size_t offset;
    DigestState header;
    bool usable;
  } cases[] = {
      {"window title", kWindowTitleOffset, DigestState::kMatches, true},
      {"last byte of the model text", kConstraintTableOffset - 1, DigestState::kMatches, true},
      {"first byte of the constraint marker", kConstraintTableOffset, DigestState::kMismatch,
       false},
      {"a rule of group 1", RuleOffset(1, 1) + kRuleRevisionHigh.offset, DigestState::kMismatch,
       false},
      {"a rule of a group no image uses", RuleOffset(4, 8) + kRuleProduct.offset + 19,
       DigestState::kMismatch, false},
      {"VISUAL_STYLE", kVisualStyleEntry.ValueOffset(), DigestState::kMismatch, false},
      {"the reserved entry", kReservedEntry.offset + 3, DigestState::kMismatch, false},
      {"NBWARNING", kNbWarningEntry.ValueOffset(), DigestState::kMismatch, false},
      {"a key", kBootCodeEntry.offset, DigestState::kMismatch, false},
      {"a digit of BIN_START2", BinStartDigitsOffset(2) + 9, DigestState::kMismatch, false},
      {"a digit of BIN_SIZE4", BinSizeDigitsOffset(4), DigestState::kMismatch, false},
      {"NEW_FW1", NewFwValueOffset(1), DigestState::kMismatch, false},
      {"last padding byte of NEW_FW4", kHeadSlotsOffset - 1, DigestState::kMismatch, false},
      {"first byte of head slot 1", kHeadSlotsOffset, DigestState::kMatches, false},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    PackTwo();
    f.Data()[c.offset] ^= 0x01;
    const ImageLoadResult load = Load();
    EXPECT_EQ(load.header, c.header) << c.what;
    EXPECT_EQ(load.Usable(), c.usable) << c.what << ": " << DescribeDamage(load);
  }
  // HOW_MANY_BIN lowered: image 1's record still names the header it came with.
  f = test::BlockFixture();
  PackTwo();
  f.SetImageCount(1);
  const ImageLoadResult fewer = Load();
  EXPECT_EQ(fewer.header, DigestState::kMismatch);
  EXPECT_EQ(DescribeDamage(fewer),
            "the rules, settings or image table differ from those recorded when it was packed");
}

// Whether the package carries records does not depend on the header, nor on a
// few bytes of a marker.
TEST_F(ImageDigestTest, RecordsAreFoundWhereverTheyLie) {
  struct Case {
    const char* what;
    std::size_t markerBytesChanged;  // of image 1's record, from its first byte on
    std::uint32_t start1;            // BIN_START1 after packing
    int imageCount;                  // HOW_MANY_BIN after packing
    bool found;
    bool usable;
  } cases[] = {
      {"as packed", 0, 0, 1, true, true},
      {"one marker byte", 1, 0, 1, true, false},
      {"eight marker bytes", kMarkerBytesThatMayDiffer, 0, 1, true, false},
      // Beyond that the record no longer counts: the package loads as an
      // older one would.
      {"nine marker bytes", kMarkerBytesThatMayDiffer + 1, 0, 1, false, true},
      {"BIN_START1 moved", 0, 4096, 1, true, false},
      {"HOW_MANY_BIN 0", 0, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetImageCount(1);
    Store(1, 0, Pattern(131072, 5));
    Record({1});
    for (std::size_t i = 0; i < c.markerBytesChanged; ++i) f.Block().ImageArea()[i] ^= 0x80;
    WriteTenDigits(f.Data() + BinStartDigitsOffset(1), c.start1);
    f.SetImageCount(c.imageCount);
    EXPECT_EQ(CarriesDigestRecords(f.Block()), c.found) << c.what;
    const ImageLoadResult load = Load();
    EXPECT_EQ(load.recordsFound, c.found) << c.what;
    EXPECT_EQ(load.Usable(), c.usable) << c.what;
    EXPECT_FALSE(load.Empty()) << c.what;
  }
  // At either end of the searched bytes, with as many changed bytes as may
  // differ, and one more.
  for (const std::size_t at : {kHeadSlotsOffset, kPackageBlockSize - kImageDigestMarkerSize}) {
    for (const std::size_t changed : {kMarkerBytesThatMayDiffer, kMarkerBytesThatMayDiffer + 1}) {
      f = test::BlockFixture();
      std::uint8_t record[kImageDigestRecordSize];
      WriteImageDigest(record, {});
      for (std::size_t i = 0; i < changed; ++i) record[kImageDigestMarkerSize - 1 - i] ^= 0x11;
      std::memcpy(f.Data() + at, record, kImageDigestMarkerSize);
      EXPECT_EQ(CarriesDigestRecords(f.Block()), changed <= kMarkerBytesThatMayDiffer)
          << at << " " << changed;
      EXPECT_EQ(ResemblesDigestMarker(f.Data() + at), changed <= kMarkerBytesThatMayDiffer);
    }
  }
  // A record in a head slot counts as well.
  f = test::BlockFixture();
  f.SetImageCount(1);
  Store(1, 0, Pattern(131072, 5));
  WriteImageDigest(f.Data() + HeadSlotOffset(4), {});
  EXPECT_TRUE(CarriesDigestRecords(f.Block()));
  EXPECT_TRUE(Load().Damaged());
}

TEST(ImageDigest, MarkerMustBeWhole) {
  std::vector<std::uint8_t> stored(kHeadBytes, 0);
  EXPECT_FALSE(ReadImageDigest(stored.data()).has_value());
  ImageDigestRecord record{};
  record.image[0] = 0xAB;
  record.header[31] = 0xCD;
  WriteImageDigest(stored.data(), record);
  EXPECT_EQ(ReadImageDigest(stored.data()), record);
  stored[kImageDigestMarker.size()] = '!';  // no NUL after the marker
  EXPECT_FALSE(ReadImageDigest(stored.data()).has_value());
  EXPECT_TRUE(ResemblesDigestMarker(stored.data()));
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

}  // namespace
}  // namespace tarvo
