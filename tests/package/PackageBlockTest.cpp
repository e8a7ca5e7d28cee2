/*
 * Tests that pin the package block's byte layout to fixed numbers, check the block compiled into
 * the program against the shipped contents, and check how PackageBlock accessors and ParseDecimal
 * read fields. Each layout test compares a named constant or helper with a literal, so moving any
 * field makes the test fail. The accessor tests build a block through test::BlockFixture, change
 * bytes with its setters or Put, and read them back through Block(). The reading tests show that
 * every text and number stays inside its own field, even when the field's terminating NUL has been
 * overwritten.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BlockFixture.h"
#include "package/DecimalText.h"
#include "package/EmbeddedPackageBlock.h"
#include "package/PackageBlock.h"

namespace tarvo {
namespace {

// The layout is an external format: every number here is written out, not
// derived from the constants under test.
TEST(PackageLayout, SizeAndOffsetsArePinned) {
  // 0x1864 + 2097152 = 6244 + 2097152 = 2103396, so the image area is the last field and ends
  // exactly at the end of the block.
  EXPECT_EQ(kPackageBlockSize, 2103396u);
  // Pairs each constant with its literal value; the name is streamed into a failure so that it
  // shows which field moved.
  struct Field {
    const char* name;
    std::size_t offset, expectedOffset, width, expectedWidth;
  } fields[] = {
      {"programmer", kProgrammerTagOffset, 0x000, kProgrammerTagWidth, 21},
      {"tool version", kToolVersionOffset, 0x015, kToolVersionWidth, 13},
      {"phone", kPhoneOffset, 0x022, kPhoneWidth, 15},
      {"title", kWindowTitleOffset, 0x031, kWindowTitleWidth, 64},
      {"date", kDateOffset, 0x071, kDateWidth, 12},
      {"reserved", kReservedTextOffset, 0x07D, kReservedTextWidth, 32},
      {"model", kModelTextOffset, 0x09D, kModelTextWidth, 65},
      {"constraint table", kConstraintTableOffset, 0x0DE, kConstraintTableSize, 1552},
      {"settings", kSettingsOffset, 0x6EE, kSettingsSize, 374},
      {"head slots", kHeadSlotsOffset, 0x864, kHeadSlotSize, 1024},
      {"image area", kImageAreaOffset, 0x1864, kImageAreaSize, 2097152},
  };
  // The literals chain without gaps: each offset plus its width gives the next offset, for example
  // 0x0DE + 1552 = 0x6EE. The head slots are four slots of 1024 bytes, which ends them at 0x864 +
  // 4096 = 0x1864.
  for (const Field& f : fields) {
    EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
    EXPECT_EQ(f.width, f.expectedWidth) << f.name;
  }
  // The marker is 15 characters; its size of 16 includes the NUL, and 0x0DE + 16 = 0x0EE is where
  // the rules begin.
  EXPECT_EQ(kConstraintMarker, "FW_CONSTRAINTS=");
  EXPECT_EQ(kConstraintMarkerSize, 16u);
  EXPECT_EQ(kConstraintRulesOffset, 0x0EEu);
  EXPECT_EQ(kRuleSize, 48u);
  EXPECT_EQ(kRulesPerGroup, 8);
  // 384 = 8 rules × 48 bytes, and 16 + 4 × 384 = 1552 is the constraint table size, so the table
  // holds a marker and four groups.
  EXPECT_EQ(kConstraintGroupSize, 384u);
  // The four rule fields tile the 48 bytes: 0+8, 8+8, 16+12, 28+20. `used` is checked separately
  // from the width.
  struct Rule {
    const char* name;
    RuleField field;
    std::size_t offset, width, used;
  } ruleFields[] = {
      {"revisionLow", kRuleRevisionLow, 0, 8, 4},
      {"revisionHigh", kRuleRevisionHigh, 8, 8, 4},
      {"vendor", kRuleVendor, 16, 12, 8},
      {"product", kRuleProduct, 28, 20, 16},
  };
  for (const Rule& r : ruleFields) {
    EXPECT_EQ(r.field.offset, r.offset) << r.name;
    EXPECT_EQ(r.field.width, r.width) << r.name;
    EXPECT_EQ(r.field.used, r.used) << r.name;
  }
  // RuleOffset takes 1-based group and rule numbers: 0x0EE + (group−1)·384 + (rule−1)·48. The last
  // rule, RuleOffset(4, 8), starts at 1726, and 1726 + 48 = 0x6EE, which is where the settings
  // begin.
  EXPECT_EQ(RuleOffset(1, 1), 0x0EEu);
  EXPECT_EQ(RuleOffset(1, 8), 0x0EEu + 7 * 48);
  EXPECT_EQ(RuleOffset(4, 8), 0x0EEu + 3 * 384 + 7 * 48);
  // The strides follow the entry texts. "BIN_START1=" has 11 characters plus 10 digits and a NUL
  // (22 bytes, digits at +11). "BIN_SIZE1=" has 10 characters plus 10 digits and a NUL (21 bytes,
  // digits at +10). "NEW_FW1=" is a 16-byte entry whose value is at +8. The four NEW_FW entries
  // end at 0x824 + 64 = 0x864.
  for (int n = 1; n <= 4; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    EXPECT_EQ(BinStartEntryOffset(n), 0x778 + i * 22) << n;
    EXPECT_EQ(BinStartDigitsOffset(n), 0x783 + i * 22) << n;
    EXPECT_EQ(BinSizeEntryOffset(n), 0x7D0 + i * 21) << n;
    EXPECT_EQ(BinSizeDigitsOffset(n), 0x7DA + i * 21) << n;
    EXPECT_EQ(NewFwEntryOffset(n), 0x824 + i * 16) << n;
    EXPECT_EQ(NewFwValueOffset(n), 0x82C + i * 16) << n;
    EXPECT_EQ(HeadSlotOffset(n), 0x864 + i * 1024) << n;
  }
  struct Entry {
    const SettingsEntry& entry;
    std::size_t offset, size, value;
  } entries[] = {
      {kVisualStyleEntry, 0x6EE, 15, 0x6FB}, {kLanguageEntry, 0x6FD, 11, 0x706},
      {kReservedEntry, 0x708, 11, 0x711},    {kN2oMessageEntry, 0x713, 13, 0x71E},
      {kChkDiscEntry, 0x720, 10, 0x728},     {kBootCodeEntry, 0x72A, 11, 0x733},
      {kRebootEntry, 0x735, 9, 0x73C},       {kAutoModeEntry, 0x73E, 11, 0x747},
      {kCloseApEntry, 0x749, 10, 0x751},     {kWarningEntry, 0x753, 10, 0x75B},
      {kNbWarningEntry, 0x75D, 12, 0x767},   {kHowManyBinEntry, 0x769, 15, 0x776},
  };
  // Each settings entry holds its key, one value character and a NUL, so ValueOffset is offset +
  // size − 2. For example, 0x6EE + 15 − 2 = 0x6FB.
  for (const Entry& e : entries) {
    EXPECT_EQ(e.entry.offset, e.offset) << e.entry.key;
    EXPECT_EQ(e.entry.size, e.size) << e.entry.key;
    EXPECT_EQ(e.entry.ValueOffset(), e.value) << e.entry.key;
  }
}

// Builds the string from a pointer and a length, so embedded NULs are kept and take part in the
// comparison.
std::string Bytes(const std::uint8_t* block, std::size_t offset, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(block) + offset, size);
}

// The block compiled into this test program holds the built-in contents: no
// image at all until the packaging tool writes one.
TEST(EmbeddedPackageBlock, HoldsTheShippedContentsAtTheirOffsets) {
  const PackageBlock block = EmbeddedPackageBlock();
  const std::uint8_t* b = block.Data();
  using namespace std::string_literals;
  // The `s` literals keep their inner NULs, so each check covers the terminators and zero padding
  // as well as the visible text.
  struct Expected {
    std::size_t offset;
    std::string bytes;  // with the terminating and padding zeros that matter
  } expected[] = {
      {0x000, "[Tarvo]\0"s},
      {0x015, "v2.1.0\0"s},
      {0x022, "\0"s},
      {0x031, "Flash Program for ORVA CD-RW  QMZ418T\0"s},
      {0x071, "2004/06/18\0"s},
      {0x07D, "N/A\0"s},
      {0x09D, "ORVA CD-RW  QMZ418T\0"s},
      {0x0DE, "FW_CONSTRAINTS=\0"s},
      {0x0EE, "#FLSH11\0#\0\0\0\0\0\0\0#\0"s},
      {0x0EE + 7 * 48, "#FLSH18\0#\0"s},
      {0x0EE + 3 * 384 + 7 * 48, "#FLSH48\0#\0\0\0\0\0\0\0#\0\0\0\0\0\0\0\0\0\0\0#\0"s},
      {0x6EE, "VISUAL_STYLE=0\0"s},
      {0x6FD, "LANGUAGE=0\0"s},
      {0x713, "N2OMESSAGE=1\0"s},
      {0x720, "CHKDISC=1\0"s},
      {0x72A, "BOOTCODE=0\0"s},
      {0x735, "REBOOT=1\0"s},
      {0x73E, "AUTOMODE=0\0"s},
      {0x749, "CLOSEAP=0\0"s},
      {0x753, "WARNING=1\0"s},
      {0x75D, "NBWARNING=0\0"s},
      {0x769, "HOW_MANY_BIN=0\0"s},
      {0x778, "BIN_START1=0000000000\0BIN_START2=0000000000\0"s},
      {0x778 + 3 * 22, "BIN_START4=0000000000\0"s},
      {0x7D0, "BIN_SIZE1=0000000000\0BIN_SIZE2=0000000000\0"s},
      {0x7D0 + 3 * 21, "BIN_SIZE4=0000000000\0"s},
      {0x824, "NEW_FW1=N/A \0\0\0\0"s},
      {0x834, "NEW_FW2=N/A \0\0\0\0NEW_FW3=N/A \0\0\0\0NEW_FW4=N/A \0\0\0\0"s},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(Bytes(b, e.offset, e.bytes.size()), e.bytes) << "at offset " << e.offset;
  }
  // Four characters, the same length as the revision texts that NewFw returns, such as "N/A ".
  EXPECT_EQ(kAbsentRevision.size(), 4u);

  // Whatever the build did, the embedded block equals the shipped contents
  // byte for byte (head slots and image area included).
  std::vector<std::uint8_t> shipped(kPackageBlockSize);
  // Fills a separate buffer with the shipped contents so the whole block, including the head slots
  // and the image area, can be compared at once.
  WriteShippedPackage(shipped.data());
  EXPECT_EQ(std::memcmp(b, shipped.data(), kPackageBlockSize), 0);
}

TEST(PackageBlock, AccessorsReadTheFieldsAtTheirOffsets) {
  // Unlike the shipped block, the fixture holds one image: image 1 starts at 0 with a size of
  // 524288, and NEW_FW1 is kFixtureRevision.
  test::BlockFixture f;
  // Image 2 starts where image 1 ends (0 + 524288), so the two images are adjacent.
  f.SetImage(2, 524288, 131072);
  f.SetNewFw(2, "B2AA");
  const PackageBlock& block = f.Block();
  EXPECT_EQ(block.WindowTitle(), "Flash Program for ORVA CD-RW  QMZ418T");
  EXPECT_EQ(block.ModelText(), "ORVA CD-RW  QMZ418T");
  EXPECT_EQ(block.ConstraintTable(), f.Data() + 0x0EE);
  // Group and rule numbers are 1-based: group 2 skips one 384-byte group, and rule 3 skips two
  // 48-byte rules.
  EXPECT_EQ(block.Rule(2, 3), f.Data() + 0x0EE + 384 + 2 * 48);
  EXPECT_EQ(block.HeadSlot(3), f.Data() + 0x864 + 2048);
  EXPECT_EQ(block.ImageArea(), f.Data() + 0x1864);
  EXPECT_EQ(block.BinStart(1), 0);
  EXPECT_EQ(block.BinSize(1), 524288);
  EXPECT_EQ(block.BinStart(2), 524288);
  EXPECT_EQ(block.BinSize(2), 131072);
  EXPECT_EQ(block.NewFw(1), test::kFixtureRevision);
  EXPECT_EQ(block.NewFw(2), "B2AA");
  EXPECT_EQ(block.NewFw(3), "N/A ");  // the trailing blank is part of the text
}

// With no NUL inside a field, the reading ends at the field's width. The title stops at 64 bytes,
// the model text at 65, and the NEW_FW value at four characters, even though eight were written.
TEST(PackageBlock, TextsStopAtTheirFieldWhenTheNulIsMissing) {
  test::BlockFixture f;
  f.Put(kWindowTitleOffset, std::string(64, 'T'));
  f.Put(kModelTextOffset, std::string(65, 'M'));
  f.Put(NewFwValueOffset(4), "ABCDEFGH");  // overwrites the four zero bytes
  EXPECT_EQ(f.Block().WindowTitle(), std::string(64, 'T'));
  EXPECT_EQ(f.Block().ModelText(), std::string(65, 'M'));
  EXPECT_EQ(f.Block().NewFw(4), "ABCD");
  // An inner NUL ends the revision text before the four-character limit.
  f.SetNewFw(1, std::string_view("B1\0Z", 4));
  EXPECT_EQ(f.Block().NewFw(1), "B1");
}

// The size is parsed from the block's text at each call, so an edit shows up in the next read.
TEST(PackageBlock, ImageNumbersAreReadAtEachUse) {
  test::BlockFixture f;
  EXPECT_EQ(f.Block().BinSize(1), 524288);
  f.SetBinSizeText(1, "0000131072");
  EXPECT_EQ(f.Block().BinSize(1), 131072);
}

// The cases show the rules. Leading blanks are skipped and one sign is accepted. The reading stops
// at the first character that is not a digit, and no digits give 0. Values beyond the int32 range
// clamp to its limits. A blank after the sign gives 0, and a NUL ends the number.
TEST(DecimalText, ConvertsLikeTheSettingsReader) {
  struct Case {
    std::string text;
    std::int32_t expected;
  } cases[] = {
      {"0000524288", 524288},
      {"0000000000", 0},
      {"  42", 42},
      {"+7", 7},
      {"-12", -12},
      {"12AB34", 12},
      {"ABCD", 0},
      {"", 0},
      {"2147483647", 2147483647},
      {"9999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-9999999999", -2147483647 - 1},
      {"- 5", 0},
      {std::string("12\0"
                   "34",
                   5),
       12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimal(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()),
              c.expected)
        << '"' << c.text << '"';
  }
  // The length bounds the reading even without a terminating NUL.
  const std::uint8_t digits[] = {'1', '2', '3', '4'};
  // Only the first two bytes are read, so the result is 12 and not 1234.
  EXPECT_EQ(ParseDecimal(digits, 2), 12);
}

TEST(PackageBlock, TenDigitFieldsWithoutTheirNulStopAtTheirEntry) {
  test::BlockFixture f;
  // A digit in place of the NUL still belongs to the entry; the next key's
  // letters end the number as they would anyway.
  f.Put(BinSizeDigitsOffset(4), "00000040960");
  // Eleven characters cover the ten digits and the NUL slot. The reading takes all eleven,
  // "00000040960", which gives 40960.
  EXPECT_EQ(f.Block().BinSize(4), 40960);
  // Digits written over the next key are never read.
  f.Put(BinStartDigitsOffset(1), "000000001299");
  // The twelfth '9' lands on the first byte of the next entry. The reading stops after the NUL
  // slot at "00000000129", which gives 129 and not 1299.
  EXPECT_EQ(f.Block().BinStart(1), 129);
}

}  // namespace
}  // namespace tarvo
