/*
 * Tests how the constraint check picks an image for a drive, from rules written into a
 * BlockFixture block. Each group of eight rules belongs to one image, and group n leads to
 * imageIndex n - 1. Most tests build drive records with Drive and then read matched, imageIndex
 * and alreadyCurrent from CheckFirmwareConstraints, or the refusal kind from JudgeDrive. In the
 * shipped block every rule is a placeholder, and the cases show that a placeholder in rule 1
 * accepts any identified drive while those in rules 2 to 8 accept none. Each table-driven case
 * starts from a fresh fixture, so the rules and settings of earlier cases do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "BlockFixture.h"
#include "package/ConstraintCheck.h"
#include "package/ConstraintRule.h"

namespace tarvo {
namespace {

// Blank-padded to eight and sixteen characters, the widths the rules compare. The cases below rely
// on those trailing blanks counting as characters.
constexpr const char* kVendor = "ORVA    ";
constexpr const char* kProduct = "CD-RW  QMZ418T  ";

// Returns a present record whose texts are copied, truncated so that each field still ends in NUL.
DriveRecord Drive(const char* revision, const char* vendor = kVendor,
                  const char* product = kProduct) {
  DriveRecord r;
  std::memset(&r, 0, sizeof r);
  // The record was zeroed: copying at most size - 1 bytes keeps the NUL.
  std::memcpy(r.revision, revision, std::min(std::strlen(revision), sizeof r.revision - 1));
  std::memcpy(r.vendor, vendor, std::min(std::strlen(vendor), sizeof r.vendor - 1));
  std::memcpy(r.product, product, std::min(std::strlen(product), sizeof r.product - 1));
  // Without present the check clears matched whatever the rules say, as the test that walks every
  // record shows.
  r.present = 1;
  return r;
}

class ConstraintCheckTest : public ::testing::Test {
 protected:
  // Fixes collation to the C locale so revisions order byte by byte, upper case before lower,
  // whatever the environment sets; the "b150" case depends on that.
  void SetUp() override { std::setlocale(LC_COLLATE, "C"); }

  // The example package: rule 1 a range, rule 2 one exact revision.
  void ExampleGroup(int group) {
    // Both rules also require the exact vendor and product, blanks included.
    f.SetRule(group, 1, "B100", "B1ZZ", kVendor, kProduct);
    f.SetRule(group, 2, "7Q2C", "7Q2C", kVendor, kProduct);
  }
  // Settings are read from the block at each call, so any setter used before Check takes effect.
  // Only the copy is changed and returned.
  DriveRecord Check(DriveRecord record) {
    CheckFirmwareConstraints(f.Block(), ReadSettings(f.Block()), &record, 1);
    return record;
  }

  // Reassigned with a fresh fixture in the table tests to undo the previous case.
  test::BlockFixture f;  // shipped: one image, every group all placeholders
};

TEST_F(ConstraintCheckTest, ExampleGroupAcceptsItsRangeAndItsExactRevision) {
  ExampleGroup(1);
  struct Case {
    DriveRecord drive;
    bool matched;
  } cases[] = {
      {Drive("B150"), true},
      {Drive("B100"), true},  // both bounds are inclusive
      {Drive("B1ZZ"), true},
      {Drive("7Q2C"), true},  // rule 2
      {Drive("B0ZZ"), false},
      {Drive("B200"), false},
      {Drive("7Q2D"), false},
      {Drive(""), false},
      {Drive("b150"), false},  // case-sensitive: lower case sorts after "B1ZZ"
      {Drive("B150", "ORVB    "), false},
      {Drive("B150", "ORVA"), false},                      // the blanks of the vendor count
      {Drive("B150", kVendor, "CD-RW  QMZ418T "), false},  // one trailing blank less
      {Drive("B150", kVendor, "CD-RW  QMZ418T"), false},
  };
  for (const Case& c : cases) {
    const DriveRecord r = Check(c.drive);
    EXPECT_EQ(r.matched, c.matched ? 1 : 0)
        << c.drive.vendor << "|" << c.drive.product << "|" << c.drive.revision;
    // Group 1 belongs to image 1, so every accepted drive reports index 0.
    if (c.matched) {
      EXPECT_EQ(r.imageIndex, 0);
    }
  }
}

// Rule 1 alone is varied. The cases show that an empty field constrains nothing, that only the
// first four, eight or sixteen characters of a field count, and that a rule is a placeholder when
// its low bound starts with "#FLS" and its other fields start with '#'.
TEST_F(ConstraintCheckTest, SingleRules) {
  struct Case {
    const char* what;
    const char *low, *high, *vendor, *product;
    DriveRecord drive;
    bool matched;
  } cases[] = {
      {"all fields empty", "", "", "", "", Drive("", "ANY", "THING"), true},
      {"no low bound, below high", "", "B1ZZ", "", "", Drive("0001"), true},
      {"no low bound, at high", "", "B1ZZ", "", "", Drive("B1ZZ"), true},
      {"no low bound, above high", "", "B1ZZ", "", "", Drive("B200"), false},
      {"no high bound", "B100", "", "", "", Drive("ZZZZ"), true},
      {"low equals high, that revision", "7Q2C", "7Q2C", "", "", Drive("7Q2C"), true},
      {"low equals high, another", "7Q2C", "7Q2C", "", "", Drive("7Q2B"), false},
      {"vendor only", "", "", kVendor, "", Drive("0000", kVendor, "OTHER"), true},
      {"product only, vendor differs", "", "", "", kProduct, Drive("0000", "X"), true},
      {"only four characters of low count", "B1009", "", "", "", Drive("B100"), true},
      {"only eight of vendor count", "", "", "ORVA    XYZ", "", Drive("A"), true},
      {"only sixteen of product count", "", "", "", "CD-RW  QMZ418T  +", Drive("A"), true},
      {"placeholder in rule 1", "#FLSH11", "#", "#", "#", Drive("", "X", "Y"), true},
      {"placeholder by its first characters", "#FLS", "#x", "#y", "#z", Drive("A", "X"), true},
      {"broken placeholder: real vendor", "#FLSH11", "#", kVendor, "#", Drive("B150"), false},
      {"broken placeholder: high not #", "#FLSH11", "B1ZZ", "#", "#", Drive("B150"), false},
      {"#FL is not a placeholder", "#FL", "#", "#", "#", Drive("B150", "#", "#"), false},
  };
  for (const Case& c : cases) {
    // Rules 2 to 8 of every group, and rule 1 of groups 2 to 4, stay placeholders from the shipped
    // block.
    f = test::BlockFixture();
    // Rule 1 is the case, rules 2-8 stay placeholders.
    f.SetRule(1, 1, c.low, c.high, c.vendor, c.product);
    EXPECT_EQ(Check(c.drive).matched, c.matched ? 1 : 0) << c.what;
  }
}

TEST_F(ConstraintCheckTest, PlaceholdersInRulesTwoToEightAcceptNoDrive) {
  // With rule 1 refusing, only rules 2 to 8 could accept, and they are placeholders; drives whose
  // texts are themselves '#' are refused as well.
  f.SetRule(1, 1, "ZZZZ", "ZZZZ", kVendor, kProduct);  // accepts nothing below
  for (const DriveRecord& d : {Drive("B150"), Drive("#FLS", "#", "#"), Drive("", "", "")}) {
    EXPECT_EQ(Check(d).matched, 0) << d.vendor << "|" << d.revision;
  }
}

// A group left false keeps its shipped placeholder rule 1, which accepts any drive. In "rejected
// by 1, open group 2", group 1 refuses B200 and group 2 accepts, so imageIndex becomes 1.
TEST_F(ConstraintCheckTest, GroupsAreTriedInOrderUpToHowManyBin) {
  struct Case {
    const char* what;
    char count;
    bool realGroup1, realGroup2, realGroup3;  // false: group of placeholders
    const char* revision;
    int matched;
    int imageIndex;
  } cases[] = {
      {"first group accepts", '2', true, false, true, "B150", 1, 0},
      {"rejected by 1, open group 2", '2', true, false, true, "B200", 1, 1},
      {"both accept: the lower image", '2', false, false, true, "B200", 1, 0},
      {"group 2 beyond the count", '1', true, false, true, "B200", 0, 0},
      {"group 3 found after two refusals", '3', true, true, false, "B200", 1, 2},
      {"no images, no groups", '0', false, false, false, "B150", 0, 0},
      {"count above four reads four groups only", '9', true, true, true, "B150", 1, 0},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetValue(kHowManyBinEntry, c.count);
    if (c.realGroup1) ExampleGroup(1);
    if (c.realGroup2) ExampleGroup(2);
    if (c.realGroup3) ExampleGroup(3);
    // Makes group 4 refuse everything, so the count '9' case can only match through groups 1 to 4,
    // and an accepted B150 must come from group 1.
    if (c.count == '9') {
      for (int k = 1; k <= 8; ++k) f.SetRule(4, k, "ZZZZ", "ZZZZ", "", "");
    }
    DriveRecord before = Drive(c.revision);
    // The value 7 cannot come from the check, so a refused drive shows that imageIndex was left
    // untouched.
    before.imageIndex = 7;
    const DriveRecord r = Check(before);
    EXPECT_EQ(r.matched, c.matched) << c.what;
    EXPECT_EQ(r.imageIndex, c.matched ? c.imageIndex : 7) << c.what;
  }
}

// alreadyCurrent is 1 only when N2O_MESSAGE is '1' and the drive's revision is at or above the
// NEW_FW of the image chosen. The sentinel 5 shows that the check overwrites it on a match.
TEST_F(ConstraintCheckTest, AlreadyCurrentComparesWithTheImagesNewRevision) {
  struct Case {
    const char* what;
    const char* revision;
    char n2oMessage;
    const char* newFw1;
    int group;  // the group that accepts
    int alreadyCurrent;
  } cases[] = {
      {"equal, asked", "B150", '1', "B150", 1, 1},
      {"equal, not asked", "B150", '0', "B150", 1, 0},
      {"equal, other setting value", "B150", '2', "B150", 1, 0},
      {"later", "B160", '1', "B150", 1, 1},
      {"earlier", "B140", '1', "B150", 1, 0},
      {"image 2's revision, not image 1's", "B150", '1', "B100", 2, 0},
      {"N/A sorts after digits and B", "B150", '1', "N/A ", 1, 0},
  };
  for (const Case& c : cases) {
    f = test::BlockFixture();
    f.SetValue(kN2oMessageEntry, c.n2oMessage);
    f.SetNewFw(1, c.newFw1);
    f.SetNewFw(2, "B160");
    // With two images and group 1 refusing B150, group 2's placeholder accepts; image 2's NEW_FW
    // is B160, above B150, so the drive is not current.
    if (c.group == 2) {
      f.SetImageCount(2);
      f.SetRule(1, 1, "ZZZZ", "ZZZZ", "", "");
    }
    DriveRecord before = Drive(c.revision);
    before.alreadyCurrent = 5;
    const DriveRecord r = Check(before);
    // ASSERT ends the whole test on failure, because the later checks mean nothing without a
    // match.
    ASSERT_EQ(r.matched, 1) << c.what;
    EXPECT_EQ(r.imageIndex, c.group - 1) << c.what;
    EXPECT_EQ(r.alreadyCurrent, c.alreadyCurrent) << c.what;
  }
}

// Record 3 is accepted by rule 2 of the example group, and record 0 by rule 1.
TEST_F(ConstraintCheckTest, WalksEveryRecordAndResetsOnlyWhatItShould) {
  ExampleGroup(1);
  std::vector<DriveRecord> records = {Drive("B150"), Drive("B200"), Drive("B150"), Drive("7Q2C")};
  records[1].matched = 1;  // stale verdicts from an earlier run
  records[1].imageIndex = 3;
  records[1].alreadyCurrent = 1;
  records[2].present = 0;
  records[2].matched = 1;
  records[2].imageIndex = 2;
  CheckFirmwareConstraints(f.Block(), ReadSettings(f.Block()), records.data(),
                           static_cast<int>(records.size()));
  EXPECT_EQ(records[0].matched, 1);
  // Present but not accepted: matched cleared, the rest kept.
  EXPECT_EQ(records[1].matched, 0);
  EXPECT_EQ(records[1].imageIndex, 3);
  EXPECT_EQ(records[1].alreadyCurrent, 1);
  // Not present: matched cleared even though the rules would accept it.
  EXPECT_EQ(records[2].matched, 0);
  EXPECT_EQ(records[2].imageIndex, 2);
  EXPECT_EQ(records[3].matched, 1);
}

TEST_F(ConstraintCheckTest, DriveTextsWithoutNulAreCutAtTheirUsedLength) {
  // Only the vendor's first eight characters and the revision's first four count, so the X and Q
  // past them do not stop the match.
  DriveRecord d = Drive("B150");
  std::memcpy(d.vendor, "ORVA    X", 9);  // no NUL in the field
  std::memcpy(d.revision, "B150Q", 5);
  ExampleGroup(1);
  EXPECT_EQ(Check(d).matched, 1);
}

// A drive that did not say what it is (no inquiry answered: empty texts; or
// blank vendor and product) is no target, however open the rules are.
TEST_F(ConstraintCheckTest, DriveWhoseIdentityWasNotReadIsNeverMatched) {
  struct Rule {
    const char* what;
    const char *low, *high, *vendor, *product;
  } const rules[] = {
      {"all fields empty", "", "", "", ""},
      {"only a high bound", "", "B1ZZ", "", ""},
      {"revision range only", "B100", "B1ZZ", "", ""},
      {"catch-all placeholder group", "#FLSH11", "#", "#", "#"},
  };
  struct Unread {
    const char* what;
    DriveRecord drive;
  } const drives[] = {
      {"no answer", Drive("", "", "")},
      {"blank texts", Drive("B150", "        ", "                ")},
      {"blank vendor, empty product", Drive("B150", "    ", "")},
  };
  // Every rule is tried against every unidentified drive. Check must clear the stale matched, and
  // JudgeDrive must give kNotIdentified, even for the catch-all placeholder; a drive with only a
  // product text is still accepted.
  for (const Rule& rule : rules) {
    f = test::BlockFixture();
    f.SetRule(1, 1, rule.low, rule.high, rule.vendor, rule.product);
    for (const Unread& d : drives) {
      DriveRecord before = d.drive;
      before.matched = 1;  // a stale verdict
      EXPECT_EQ(Check(before).matched, 0) << rule.what << " / " << d.what;
      EXPECT_EQ(JudgeDrive(f.Block(), ReadSettings(f.Block()), d.drive).refusal,
                ConstraintRefusal::kNotIdentified)
          << rule.what << " / " << d.what;
    }
    // A drive that names only its product has said what it is.
    EXPECT_EQ(Check(Drive("B150", "", "CD-RW  QMZ418T  ")).matched, 1) << rule.what;
  }
}

TEST_F(ConstraintCheckTest, RefusalSaysWhyTheRulesDoNotAcceptTheDrive) {
  ExampleGroup(1);
  struct Case {
    const char* what;
    DriveRecord drive;
    ConstraintRefusal refusal;
  } const cases[] = {
      {"accepted", Drive("B150"), ConstraintRefusal::kNone},
      {"another vendor", Drive("B150", "LITEWAVE"), ConstraintRefusal::kAnotherModel},
      {"another product", Drive("B150", kVendor, "DVD-ROM X"), ConstraintRefusal::kAnotherModel},
      {"above the range", Drive("B200"), ConstraintRefusal::kRevisionOutside},
      {"not identified", Drive("B150", "", ""), ConstraintRefusal::kNotIdentified},
  };
  for (const Case& c : cases) {
    // matched must be true exactly when the refusal is kNone.
    const ConstraintVerdict v = JudgeDrive(f.Block(), ReadSettings(f.Block()), c.drive);
    EXPECT_EQ(v.refusal, c.refusal) << c.what;
    EXPECT_EQ(v.matched, c.refusal == ConstraintRefusal::kNone) << c.what;
  }
}

TEST(ConstraintRule, ReadsAsTheCheckTakesIt) {
  test::BlockFixture f;
  // Group 3 rule 5 is still the shipped placeholder, whose low bound reads as "#FLS" and high
  // bound as "#".
  const ConstraintRuleTexts placeholder = ReadConstraintRule(f.Block(), 3, 5);
  EXPECT_STREQ(placeholder.revisionLow, "#FLS");
  EXPECT_STREQ(placeholder.revisionHigh, "#");
  EXPECT_TRUE(IsPlaceholderRule(placeholder));
  // Fields filled to their full width without NUL stay inside their field.
  f.Put(RuleOffset(2, 1), std::string(48, 'W'));
  const ConstraintRuleTexts full = ReadConstraintRule(f.Block(), 2, 1);
  EXPECT_STREQ(full.revisionLow, "WWWW");
  EXPECT_STREQ(full.revisionHigh, "WWWW");
  EXPECT_STREQ(full.vendor, "WWWWWWWW");
  EXPECT_STREQ(full.product, "WWWWWWWWWWWWWWWW");
  EXPECT_FALSE(IsPlaceholderRule(full));
}

}  // namespace
}  // namespace tarvo
