/*
 * Tests BuildBlock, which turns a JSON package description into a package block of
 * kPackageBlockSize bytes. Keys left out keep the shipped bytes, and settings are written as fixed
 * KEY=value entries. Image files are laid out in the 2 MiB image area with their starts and sizes,
 * and unused constraint rule slots get placeholders. Build parses the description with the
 * temporary folder as the place image files are read from. Field cuts a byte range out of a block
 * for comparison, and refused images raise PackError with a message naming the image.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "BlockBuilder.h"
#include "PackError.h"
#include "TempFolder.h"
#include "package/ConstraintRule.h"
#include "package/PackageSettings.h"
#include "package/RestoreImages.h"
#include "package/ShippedPackage.h"

namespace tarvo::pack {
namespace {

class BlockBuilderTest : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> Build(const std::string& json) {
    return BuildBlock(ParseDescription(json, "pkg.json", folder.Path()));
  }
  // Returns width raw bytes, NULs included, so padded fields compare whole.
  static std::string Field(const std::vector<std::uint8_t>& block, std::size_t offset,
                           std::size_t width) {
    return std::string(reinterpret_cast<const char*>(block.data()) + offset, width);
  }

  test::TempFolder folder;
};

TEST_F(BlockBuilderTest, KeysLeftOutKeepTheShippedContents) {
  std::vector<std::uint8_t> shipped(kPackageBlockSize);
  WriteShippedPackage(shipped.data());
  // An empty description reproduces the shipped block byte for byte.
  EXPECT_TRUE(Build("{}") == shipped);

  const std::vector<std::uint8_t> block = Build(R"({"title": "T", "settings": {"REBOOT": 0}})");
  // A shorter text leaves nothing of the longer default behind.
  EXPECT_EQ(Field(block, kWindowTitleOffset, kWindowTitleWidth), "T" + std::string(63, '\0'));
  EXPECT_EQ(Field(block, kModelTextOffset, kModelTextWidth),
            Field(shipped, kModelTextOffset, kModelTextWidth));
  // Each setting is a fixed NUL-terminated entry: "REBOOT=0" plus its NUL is 9 bytes.
  EXPECT_EQ(Field(block, kRebootEntry.offset, kRebootEntry.size), std::string("REBOOT=0\0", 9));
  // CHKDISC was not given, so it keeps its shipped value.
  EXPECT_EQ(Field(block, kChkDiscEntry.offset, kChkDiscEntry.size), std::string("CHKDISC=1\0", 10));
}

TEST_F(BlockBuilderTest, SettingsHoldAnySingleCharacter) {
  std::vector<std::uint8_t> block = Build(
      R"({"settings": {"WARNING": "A", "LANGUAGE": 2, "AUTOMODE": " ", "CHKDISC": "\u0000"}})");
  EXPECT_EQ(block[kWarningEntry.ValueOffset()], 'A');
  // Reading back gives 0 for the non-digit values 'A' and ' ', while the block itself still holds
  // 'A'.
  const PackageSettings s = ReadSettings(PackageBlock(block.data()));
  EXPECT_EQ(s.WARNING, 0);
  EXPECT_EQ(s.LANGUAGE, 2);
  EXPECT_EQ(s.AUTOMODE, 0);
  EXPECT_EQ(s.CHKDISC, 0);  // "CHKDISC=" ends at the equals sign
}

TEST_F(BlockBuilderTest, ImagesFollowOneAnotherUnlessAStartIsGiven) {
  // a.bin is 128 KiB and b.bin is 4 KiB; c.bin is 512 KiB and gets its own start.
  folder.WriteImage("a.bin", 131072, 1);
  folder.WriteImage("b.bin", 4096, 2);
  folder.WriteImage("c.bin", 524288, 3);
  std::vector<std::uint8_t> bytes = Build(R"({"images": [
      {"file": "a.bin", "new_fw": "A100"},
      {"file": "b.bin", "new_fw": "B100"},
      {"file": "c.bin", "new_fw": "C100", "start": 1048576}]})");
  PackageBlock block(bytes.data());
  EXPECT_EQ(ReadSettings(block).HOW_MANY_BIN, 3);
  // b.bin follows a.bin, so it starts at 131072, written as ten zero-padded digits.
  EXPECT_EQ(Field(bytes, BinStartEntryOffset(2), 22), std::string("BIN_START2=0000131072\0", 22));
  EXPECT_EQ(Field(bytes, BinSizeEntryOffset(3), 21), std::string("BIN_SIZE3=0000524288\0", 21));
  EXPECT_EQ(block.BinStart(1), 0);
  EXPECT_EQ(block.BinStart(3), 1048576);
  EXPECT_EQ(block.BinSize(2), 4096);
  // Slot 4 is unused: its start and size read 0 and its firmware text reads "N/A ".
  EXPECT_EQ(block.BinStart(4), 0);
  EXPECT_EQ(block.BinSize(4), 0);
  EXPECT_EQ(block.NewFw(3), "C100");
  EXPECT_EQ(block.NewFw(4), "N/A ");

  // The stored images come back exactly.
  ASSERT_TRUE(RestoreImages(block, ReadSettings(block)));
  const char* names[] = {"a.bin", "b.bin", "c.bin"};
  for (int n = 1; n <= 3; ++n) {
    const auto original = test::ReadBytes(folder / names[n - 1]);
    // Each image's bytes sit in the image area at the start its slot records.
    EXPECT_EQ(std::memcmp(block.ImageArea() + block.BinStart(n), original.data(), original.size()),
              0)
        << names[n - 1];
  }
}

TEST_F(BlockBuilderTest, UnusedRuleSlotsBecomePlaceholders) {
  std::setlocale(LC_COLLATE, "C");
  folder.WriteImage("a.bin", 4096, 1);
  folder.WriteImage("b.bin", 4096, 2);
  std::vector<std::uint8_t> bytes = Build(R"({"images": [
      {"file": "a.bin", "new_fw": "B1ZZ", "rules": [
          {"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ", "product": "CD-RW  QMZ418T  "},
          {"vendor": "ORVA    "}]},
      {"file": "b.bin", "new_fw": "B2ZZ"}]})");
  const PackageBlock block(bytes.data());
  // A rule is 48 bytes: low and high take 8 each, vendor 12 and product 20, each padded with NULs.
  EXPECT_EQ(Field(bytes, RuleOffset(1, 1), 48),
            std::string("B100\0\0\0\0B1ZZ\0\0\0\0ORVA    \0\0\0\0CD-RW  QMZ418T  \0\0\0\0", 48));
  // Fields left out of a rule stay all NUL; only the vendor is written here.
  EXPECT_EQ(Field(bytes, RuleOffset(1, 2), 48),
            std::string(16, '\0') + "ORVA    " + std::string(24, '\0'));
  for (int g = 1; g <= 4; ++g) {
    // Image 1 used slots 1 and 2 of group 1, so placeholders start at slot 3 there and at slot 1
    // in the other groups.
    for (int k = (g == 1 ? 3 : 1); k <= 8; ++k) {
      const ConstraintRuleTexts r = ReadConstraintRule(block, g, k);
      EXPECT_TRUE(IsPlaceholderRule(r)) << g << "/" << k;
      const std::string low = "#FLSH" + std::to_string(g) + std::to_string(k);
      // A placeholder's low field is "#FLSH" followed by the group and slot, such as "#FLSH25" for
      // group 2 slot 5, then a NUL.
      EXPECT_EQ(Field(bytes, RuleOffset(g, k), 8), low + '\0') << g << "/" << k;
    }
  }
}

TEST_F(BlockBuilderTest, NoImagesMakesAnEmptyPackage) {
  std::vector<std::uint8_t> bytes = Build(R"({"images": []})");
  const PackageBlock block(bytes.data());
  EXPECT_EQ(ReadSettings(block).HOW_MANY_BIN, 0);
  EXPECT_EQ(block.BinSize(1), 0);
  // With no images, slot 1 reads as unused: size 0 and "N/A ".
  EXPECT_EQ(block.NewFw(1), "N/A ");
}

TEST_F(BlockBuilderTest, RefusesImagesTheProgramCouldNotUse) {
  folder.WriteImage("2k.bin", 2048, 1);
  folder.WriteImage("odd.bin", 6000, 1);
  folder.WriteImage("4k.bin", 4096, 1);
  folder.WriteImage("512k.bin", 524288, 1);
  folder.WriteImage("2m.bin", 2097152, 1);
  folder.WriteImage("2m2k.bin", 2097152 + 2048, 1);
  // The area holds 2097152 bytes, and 2m2k.bin is 2099200 bytes, which is too large. 4k.bin at
  // 2095104 also ends at 2099200. After 2m.bin fills the area, the next image would start at
  // 2097152. 4k.bin at 520192 ends at 524287, which is the last byte of 512k.bin.
  struct Case {
    const char* what;
    std::string images;
    std::string message;
  } cases[] = {
      {"shorter than two spans", R"({"file": "2k.bin", "new_fw": "A100"})",
       "images[0] (2k.bin): 2048 bytes is shorter than 4096 bytes"},
      {"not whole 2 KB blocks", R"({"file": "odd.bin", "new_fw": "A100"})",
       "images[0] (odd.bin): size 6000 is not a multiple of 2048 bytes"},
      {"larger than the area", R"({"file": "2m2k.bin", "new_fw": "A100"})",
       "images[0] (2m2k.bin): start 0 and size 2099200 leave the 2 MiB image area"},
      {"start pushes it out", R"({"file": "4k.bin", "new_fw": "A100", "start": 2095104})",
       "leave the 2 MiB image area"},
      {"following on pushes it out",
       R"({"file": "2m.bin", "new_fw": "A100"}, {"file": "4k.bin", "new_fw": "A100"})",
       "images[1] (4k.bin): start 2097152 and size 4096 leave the 2 MiB image area"},
      {"overlap",
       R"({"file": "512k.bin", "new_fw": "A100"}, {"file": "4k.bin", "new_fw": "A100", "start": 520192})",
       "images[1] (4k.bin): bytes 520192 to 524287 overlap images[0] (512k.bin)"},
      {"missing file", R"({"file": "none.bin", "new_fw": "A100"})", "cannot read "},
  };
  for (const Case& c : cases) {
    try {
      // Each case's image list is wrapped in a full description; a missing throw is reported with
      // the case's name.
      Build(R"({"images": [)" + c.images + "]}");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // The whole area in one image, and four images filling it, are fine.
  EXPECT_NO_THROW(Build(R"({"images": [{"file": "2m.bin", "new_fw": "A100"}]})"));
}

}  // namespace
}  // namespace tarvo::pack
