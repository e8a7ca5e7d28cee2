#include <gtest/gtest.h>

#include <string>

#include "toolkit/desktop/AcceleratorCaption.h"

namespace tarvo::toolkit::desktop {
namespace {

struct Case {
  const char* caption;
  const char* shown;
  std::size_t underline;
  std::size_t length;
  char key;
};

class AcceleratorCaptionTest : public ::testing::TestWithParam<Case> {};

TEST_P(AcceleratorCaptionTest, ShowsTextAndMarksTheAcceleratedCharacter) {
  const Case& c = GetParam();
  AcceleratorCaption parsed = ParseAccelerator(c.caption);
  EXPECT_EQ(parsed.text, c.shown);
  EXPECT_EQ(parsed.underline, c.underline);
  EXPECT_EQ(parsed.underlineLength, c.length);
  EXPECT_EQ(parsed.key, c.key);
}

constexpr std::size_t kNone = std::string::npos;

INSTANTIATE_TEST_SUITE_P(
    Captions, AcceleratorCaptionTest,
    ::testing::Values(Case{"&Update", "Update", 0, 1, 'u'}, Case{"&Now", "Now", 0, 1, 'n'},
                      Case{"Later", "Later", kNone, 0, 0}, Case{"", "", kNone, 0, 0},
                      // Only the first mark counts; a doubled one is a plain "&".
                      Case{"R&e&boot", "Reboot", 1, 1, 'e'},
                      Case{"Disc && Tray", "Disc & Tray", kNone, 0, 0},
                      // A marked blank is underlined but is no key.
                      Case{"Disc & Tray", "Disc  Tray", 5, 1, 0}, Case{"a&", "a&", kNone, 0, 0},
                      // A marked wide character: underlined whole, no key.
                      Case{"&\xe3\x82\xa2up", "\xe3\x82\xa2up", 0, 3, 0}));

}  // namespace
}  // namespace tarvo::toolkit::desktop
