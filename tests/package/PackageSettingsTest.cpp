/*
 * Tests for ReadSettings, which turns the settings entries of a PackageBlock into the integer
 * fields of PackageSettings. Each field comes from its own entry only: the value is the last byte
 * before the entry's first NUL, counted as a digit or else as 0, and the reading never leaves the
 * entry. The tests write entries through test::BlockFixture, then read the settings afresh from
 * the block.
 */
#include <gtest/gtest.h>

#include <string>

#include "BlockFixture.h"
#include "package/PackageSettings.h"

namespace tarvo {
namespace {

TEST(ReadSettings, ShippedDefaults) {
  test::BlockFixture f;
  // These are the shipped values except HOW_MANY_BIN: the fixture stores one image, while the
  // shipped block holds 0.
  const PackageSettings s = ReadSettings(f.Block());
  EXPECT_EQ(s.VISUAL_STYLE, 0);
  EXPECT_EQ(s.LANGUAGE, 0);
  EXPECT_EQ(s.N2OMESSAGE, 1);
  EXPECT_EQ(s.CHKDISC, 1);
  EXPECT_EQ(s.BOOTCODE, 0);
  EXPECT_EQ(s.REBOOT, 1);
  EXPECT_EQ(s.AUTOMODE, 0);
  EXPECT_EQ(s.CLOSEAP, 0);
  EXPECT_EQ(s.WARNING, 1);
  EXPECT_EQ(s.NBWARNING, 0);
  EXPECT_EQ(s.HOW_MANY_BIN, 1);
}

// A distinct digit in every entry shows that each field is read from its own
// entry and no other.
TEST(ReadSettings, EachFieldComesFromItsOwnEntry) {
  test::BlockFixture f;
  f.SetValue(kVisualStyleEntry, '2');
  f.SetValue(kLanguageEntry, '3');
  f.SetValue(kReservedEntry, '9');  // read by nothing
  f.SetValue(kN2oMessageEntry, '4');
  f.SetValue(kChkDiscEntry, '5');
  f.SetValue(kBootCodeEntry, '6');
  f.SetValue(kRebootEntry, '7');
  f.SetValue(kAutoModeEntry, '8');
  f.SetValue(kCloseApEntry, '1');
  f.SetValue(kWarningEntry, '0');
  f.SetValue(kNbWarningEntry, '3');
  f.SetValue(kHowManyBinEntry, '4');
  const PackageSettings s = ReadSettings(f.Block());
  EXPECT_EQ(s.VISUAL_STYLE, 2);
  EXPECT_EQ(s.LANGUAGE, 3);
  EXPECT_EQ(s.N2OMESSAGE, 4);
  EXPECT_EQ(s.CHKDISC, 5);
  EXPECT_EQ(s.BOOTCODE, 6);
  EXPECT_EQ(s.REBOOT, 7);
  EXPECT_EQ(s.AUTOMODE, 8);
  EXPECT_EQ(s.CLOSEAP, 1);
  EXPECT_EQ(s.WARNING, 0);
  EXPECT_EQ(s.NBWARNING, 3);
  EXPECT_EQ(s.HOW_MANY_BIN, 4);
}

// The entry is scanned up to its first NUL, and only the byte just before that NUL decides the
// value. A non-digit there, or a NUL in the entry's first byte, gives 0. Without a NUL, the
// entry's last byte is used.
TEST(ReadSettings, OnlyTheLastCharacterBeforeTheNulCounts) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string stored;  // written over the WARNING entry (10 bytes)
    std::int32_t expected;
  } cases[] = {
      {"digit", "WARNING=2\0"s, 2},
      {"value NUL: the equals sign is last", "WARNING=\0\0"s, 0},
      {"letter", "WARNING=A\0"s, 0},
      {"blank", "WARNING= \0"s, 0},
      {"sign", "WARNING=-\0"s, 0},
      {"shortened key: its last letter counts", "WARN\0NG=2\0"s, 0},
      {"digit at the end of a shortened string", "WAR7\0NG=2\0"s, 7},
      {"empty entry", "\0ARNING=2\0"s, 0},
      {"no NUL: the entry's last byte, not the next entry's", "WARNING=55"s, 5},
  };
  for (const Case& c : cases) {
    test::BlockFixture f;
    // The stored text must be exactly as long as the entry, so that Put does not spill into the
    // NBWARNING entry that follows at 0x75D.
    ASSERT_EQ(c.stored.size(), kWarningEntry.size) << c.what;
    f.Put(kWarningEntry.offset, c.stored);
    EXPECT_EQ(ReadSettings(f.Block()).WARNING, c.expected) << c.what;
  }
}

TEST(ReadSettings, NoNulInTheLastEntryStaysInsideTheBlockAndTheEntry) {
  test::BlockFixture f;
  // HOW_MANY_BIN is followed by "BIN_START1=..." whose digits would read as 0.
  f.Put(kHowManyBinEntry.offset, "HOW_MANY_BIN=23");
  // The last byte of the entry, '3', is used, not a character from the BIN_START1 entry beyond it.
  EXPECT_EQ(ReadSettings(f.Block()).HOW_MANY_BIN, 3);
}

}  // namespace
}  // namespace tarvo
