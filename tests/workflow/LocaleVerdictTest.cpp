// The rules' verdict under the caller's locale: the texts are compared in the
// locale's order, and a drive is accepted only where that order and the
// plain character order agree, so that no locale accepts a drive the plain
// order refuses. Run under C.UTF-8 and a generated en_US.UTF-8, whose order
// ignores case and punctuation at first and differs from the bytes' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DrivesFile.h"
#include "VirtualBus.h"
#include "package/ConstraintCheck.h"
#include "package/EmbeddedPackageBlock.h"
#include "platform/Collation.h"
#include "platform/Context.h"
#include "platform/simulated/VirtualScheduler.h"
#include "tests/package/BlockFixture.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "workflow/DriveListing.h"
#include "workflow/DriveListingReport.h"

namespace tarvo::test {
namespace {

constexpr const char* kCUtf8 = "C.UTF-8";
constexpr const char* kEnUs = "en_US.UTF-8";

// Installed locales first; then those the test set-up generated into the
// folder TARVO_TEST_LOCPATH names (tests/support/make-test-locales.sh).
bool UseCollation(const char* name) {
  if (std::setlocale(LC_COLLATE, name) != nullptr) return true;
  const char* generated = std::getenv("TARVO_TEST_LOCPATH");
  if (generated == nullptr || *generated == '\0') return false;
  ::setenv("LOCPATH", generated, 1);
  const bool found = std::setlocale(LC_COLLATE, name) != nullptr;
  ::unsetenv("LOCPATH");
  return found;
}

DriveRecord Drive(const char* revision) {
  DriveRecord r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.vendor, "ORVA    ", 8);
  std::memcpy(r.product, "CD-RW  QMZ418T  ", 16);
  std::memcpy(r.revision, revision, std::min(std::strlen(revision), sizeof r.revision - 1));
  r.present = 1;
  return r;
}

class LocaleVerdict : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!UseCollation(GetParam()))
      GTEST_SKIP() << "the locale " << GetParam()
                   << " is neither installed nor could it be generated (localedef and the "
                      "Debian package locales are needed)";
  }
  void TearDown() override { std::setlocale(LC_COLLATE, "C"); }
  bool English() const { return std::strcmp(GetParam(), kEnUs) == 0; }
};

// The premise: the platform's comparison really is the locale's.
TEST_P(LocaleVerdict, PlatformComparisonFollowsTheLocale) {
  // Lower case sorts after every capital in character order, before the
  // capital in the English order.
  EXPECT_EQ(platform::CompareText("b1zz", "B1ZZ"), English() ? -1 : 1);
  EXPECT_EQ(platform::CompareText("B1@0", "B100"), English() ? -1 : 1);
  EXPECT_EQ(platform::CompareText("B100", "B1ZZ"), -1);
}

TEST_P(LocaleVerdict, AcceptsOnlyWhereTheLocaleAndThePlainOrderAgree) {
  BlockFixture f;
  f.SetRule(1, 1, "B100", "B1ZZ", "ORVA    ", "CD-RW  QMZ418T  ");
  constexpr ConstraintRefusal kAccepted = ConstraintRefusal::kNone;
  constexpr ConstraintRefusal kOutside = ConstraintRefusal::kRevisionOutside;
  constexpr ConstraintRefusal kDisagree = ConstraintRefusal::kCollationDisagrees;
  struct Case {
    const char* revision;
    ConstraintRefusal inC;        // C.UTF-8: the locale's order is the plain order
    ConstraintRefusal inEnglish;  // en_US.UTF-8
  } const cases[] = {
      // Inside B100..B1ZZ in the English order, outside in character order.
      {"b1zz", kOutside, kDisagree},
      {"B1 Z", kOutside, kDisagree},
      {"B1-Z", kOutside, kDisagree},
      // Inside in character order ("@" lies between the digits and the
      // capitals), below B100 in the English order: the locale narrows.
      {"B1@0", kAccepted, kDisagree},
      // Where the orders agree, so does the verdict.
      {"B100", kAccepted, kAccepted},
      {"B150", kAccepted, kAccepted},
      {"B1ZZ", kAccepted, kAccepted},
      {"B200", kOutside, kOutside},
  };
  for (const Case& c : cases) {
    const ConstraintVerdict v = JudgeDrive(f.Block(), ReadSettings(f.Block()), Drive(c.revision));
    const ConstraintRefusal expected = English() ? c.inEnglish : c.inC;
    EXPECT_EQ(v.refusal, expected) << c.revision;
    EXPECT_EQ(v.matched, expected == kAccepted) << c.revision;
  }
}

// `tarvo --list` says why such a drive is not allowed.
TEST_P(LocaleVerdict, ListingGivesTheReason) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'));
  platform::Context context;
  const platform::ScopedContext inForce(context);
  platform::VirtualScheduler clock;
  sim::VirtualBus bus(sim::ParseDrivesJson(R"({"drives": [{"root": "E:\\", "revision": "b1zz"},
                                                         {"root": "F:\\", "revision": "B150"}]})"));
  bus.Install();
  const DriveListing listing = ListDrives(EmbeddedPackageBlock());
  bus.WaitIdle();
  ASSERT_EQ(listing.drives.size(), 2u);
  EXPECT_FALSE(listing.drives[0].allowed);
  EXPECT_EQ(listing.drives[0].reason, English() ? "locale order differs from plain character order"
                                                : "revision not accepted by the rules");
  EXPECT_TRUE(listing.drives[1].allowed);
  const std::string text = FormatListingText(listing, "");
  EXPECT_NE(text.find("answered, not allowed: " + listing.drives[0].reason + "\n"),
            std::string::npos)
      << text;
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleVerdict, ::testing::Values(kCUtf8, kEnUs),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& ch : name)
                             if (ch == '.' || ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace tarvo::test
