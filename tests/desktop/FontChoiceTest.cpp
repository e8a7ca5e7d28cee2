/*
 * Checks how fonts named in the designs become faces installed on the desktop. FaceFor chooses a
 * face from a Font's name and charset and from the text it will draw. FamilyOf names the installed
 * family for a face. FltkFont gives the FLTK font number for a face and style. Each Case row
 * builds a Font, runs FaceFor and compares the result with the expected face.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/desktop/Fonts.h"

namespace tarvo::toolkit::desktop {
namespace {

// One row: the design font name, its charset, the text drawn and the face FaceFor should return.
struct Case {
  const char* name;
  std::uint8_t charset;
  const char* text;
  Face face;
};

class FontChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(FontChoiceTest, PicksTheInstalledStandIn) {
  const Case& c = GetParam();
  Font font;
  font.name = c.name;
  font.charset = c.charset;
  // The name and text are printed on failure, since the generated test names carry only the row's
  // index.
  EXPECT_EQ(FaceFor(font, c.text), c.face) << c.name << " / " << c.text;
}

// Rows are named "Case0", "Case1" and so on from their index, because test names must be
// alphanumeric and font names such as "MS Sans Serif" contain spaces.
INSTANTIATE_TEST_SUITE_P(
    DesignNames, FontChoiceTest,
    ::testing::Values(
        Case{"Tahoma", kDefaultCharset, "Update", Face::kSans},
        Case{"Arial", kDefaultCharset, "Please select target drive", Face::kSans},
        Case{"MS Sans Serif", kDefaultCharset, "", Face::kSans},
        Case{"Verdana", kDefaultCharset, "Programming", Face::kWideSans},
        Case{"Courier New", kDefaultCharset, " 0-0-1-0 E:", Face::kMono},
        Case{"courier new", kDefaultCharset, "", Face::kMono},
        // The Japanese font of the localised windows, whatever the text.
        Case{"MS Gothic", kShiftJisCharset, "OK", Face::kJapanese},
        Case{"Tahoma", kShiftJisCharset, "Version", Face::kJapanese},
        // Texts decide where the design font has no such characters.
        Case{"Tahoma", kDefaultCharset, "\xe8\xab\x8b\xe9\x81\xb8\xe6\x93\x87", Face::kChinese},
        Case{"Tahoma", kDefaultCharset, "\xe5\xaf\xbe\xe8\xb1\xa1\xe3\x83\x89\xe3\x83\xa9",
             Face::kJapanese},
        Case{"Courier New", kDefaultCharset, "\xe5\x85\x89\xe7\xa2\x9f", Face::kChinese},
        Case{"MS Sans Serif", kChineseBig5Charset, "abc", Face::kChinese}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(FontFamilies, NameInstalledFamilies) {
  EXPECT_STREQ(FamilyOf(Face::kSans), "Liberation Sans");
  EXPECT_STREQ(FamilyOf(Face::kMono), "Liberation Mono");
  EXPECT_STREQ(FamilyOf(Face::kJapanese), "Noto Sans CJK JP");
  EXPECT_STREQ(FamilyOf(Face::kChinese), "Noto Sans CJK TC");
}

TEST(FontFamilies, StylesHaveTheirOwnFontNumbers) {
  // Designated initialisers leave the other style flags false, so `bold` has only bold set.
  FontStyle plain, bold{.bold = true}, italic{.italic = true}, both{.bold = true, .italic = true};
  // Bold, italic and bold-italic each need their own number, and so does each face.
  EXPECT_NE(FltkFont(Face::kSans, plain), FltkFont(Face::kSans, bold));
  EXPECT_NE(FltkFont(Face::kSans, italic), FltkFont(Face::kSans, both));
  EXPECT_NE(FltkFont(Face::kSans, plain), FltkFont(Face::kMono, plain));
  // Underline is drawn, not a face of its own.
  EXPECT_EQ(FltkFont(Face::kSans, plain), FltkFont(Face::kSans, FontStyle{.underline = true}));
}

}  // namespace
}  // namespace tarvo::toolkit::desktop
