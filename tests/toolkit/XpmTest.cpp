/*
 * Tests the XPM reader on a valid picture's size and pixel colours and on the error text each
 * broken picture raises. It also checks that every stock button glyph parses as an 18 by 18 image.
 */
#include <gtest/gtest.h>

#include "toolkit/BitBtn.h"
#include "toolkit/Xpm.h"

namespace tarvo::toolkit {
namespace {

TEST(Xpm, ReadsSizeColoursAndPixels) {
  XpmImage img = ParseXpm(R"(/* XPM */
static const char* t[] = {
"3 2 2 1",
"  c None",
"r c #ff0000",
" r ",
"rr "
};)");
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  // The blank character maps to None, so a transparent pixel reads as nullopt, while 'r' reads as
  // 0xff0000.
  EXPECT_EQ(img.PixelAt(0, 0), std::nullopt);
  EXPECT_EQ(img.PixelAt(1, 0), 0xff0000u);
  EXPECT_EQ(img.PixelAt(0, 1), 0xff0000u);
}

TEST(Xpm, RejectsBrokenPictures) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "no values line"},
      {R"("2 1 1 1", "a c #000000", "aaa")", "row 0 has 3 characters"},
      {R"("1 1 1 1", "a c #000000", "b")", "unknown colour"},
      {R"("1 2 1 1", "a c #000000", "a")", "expected 4 strings"},
      {R"("1 1 1 1", "a c red", "a")", "unsupported colour"},
  };
  for (const Case& c : cases) {
    try {
      ParseXpm(c.text);
      // Reached only when ParseXpm accepts a broken text.
      ADD_FAILURE() << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(StockGlyphs, EveryButtonKindButCustomHasAReadableGlyph) {
  for (ButtonKind k :
       {ButtonKind::kOk, ButtonKind::kCancel, ButtonKind::kClose, ButtonKind::kYes}) {
    Picture p = StockGlyph(k);
    ASSERT_FALSE(p.Empty()) << ButtonKindName(k);
    XpmImage img = ParseXpm(p.xpm);
    EXPECT_EQ(img.width, 18) << p.name;
    EXPECT_EQ(img.height, 18) << p.name;
  }
  // A custom button has no stock glyph.
  EXPECT_TRUE(StockGlyph(ButtonKind::kCustom).Empty());
}

}  // namespace
}  // namespace tarvo::toolkit
