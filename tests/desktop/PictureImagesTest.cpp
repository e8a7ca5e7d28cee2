/*
 * Tests PicturePixels and Embossed. PicturePixels cuts an XPM strip into equal states side by side
 * and refuses states that are not there. Embossed turns dark pixels grey, drops light ones and
 * adds a white shadow below right of the dark ones. Pixels read as 0xRRGGBBAA, with alpha in the
 * low byte.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/desktop/PictureImages.h"

namespace tarvo::toolkit::desktop {
namespace {

// Two states of 3 x 2 side by side: dark and light pixels, and transparency.
constexpr const char* kStrip = R"(/* XPM */
static const char* strip[] = {
"6 2 4 1",
"  c None",
"d c #101010",
"l c #f0f0f0",
"r c #ff0000",
"dl rrr",
"  dr r"};
)";

const Picture kPicture{"strip", kStrip};

TEST(PicturePixels, CutsTheStripIntoItsStates) {
  // State 0 of 2 covers columns 0 to 2 of the 6-wide strip; state 1 covers columns 3 to 5.
  RgbaPixels first = PicturePixels(kPicture, 0, 2);
  ASSERT_EQ(first.width, 3);
  ASSERT_EQ(first.height, 2);
  EXPECT_EQ(first.At(0, 0), 0x101010ffU);
  EXPECT_EQ(first.At(1, 0), 0xf0f0f0ffU);
  // Only alpha is checked for transparent pixels; their colour bytes are not compared.
  EXPECT_EQ(first.At(2, 0) & 0xff, 0U) << "transparent";
  RgbaPixels second = PicturePixels(kPicture, 1, 2);
  EXPECT_EQ(second.At(0, 0), 0xff0000ffU);
  EXPECT_EQ(second.At(1, 1) & 0xff, 0U);
  EXPECT_EQ(second.At(2, 1), 0xff0000ffU);
}

TEST(PicturePixels, RefusesAPartThatIsNotThere) {
  // Index 2 is past the last of two states, and four states do not divide the 6-pixel width
  // evenly.
  EXPECT_THROW(PicturePixels(kPicture, 2, 2), std::runtime_error);
  EXPECT_THROW(PicturePixels(kPicture, 0, 4), std::runtime_error);
}

TEST(Embossed, DarkPixelsTurnGreyWithAWhiteShadow) {
  RgbaPixels grey = Embossed(PicturePixels(kPicture, 0, 2));
  EXPECT_EQ(grey.At(0, 0), 0x808080ffU) << "dark";
  EXPECT_EQ(grey.At(1, 0) & 0xff, 0U) << "light pixels vanish";
  EXPECT_EQ(grey.At(2, 1), 0x808080ffU) << "dark";
  // (1,1) is transparent in the source, but the dark pixel at (0,0) casts the shadow onto it.
  EXPECT_EQ(grey.At(1, 1), 0xffffffffU) << "below right of the dark corner";
  EXPECT_EQ(grey.At(0, 1) & 0xff, 0U) << "transparent stays so";
  // The pixel above left of (2,0) lies outside the image, so no shadow can fall on it.
  EXPECT_EQ(grey.At(2, 0) & 0xff, 0U) << "transparent, nothing dark above left";
}

TEST(Embossed, ShadowFallsBelowRightOfTheShape) {
  constexpr const char* kDot = R"("3 3 2 1", "  c None", "d c #000000", "d  ", "   ", "   ")";
  RgbaPixels grey = Embossed(PicturePixels(Picture{"dot", kDot}));
  EXPECT_EQ(grey.At(0, 0), 0x808080ffU);
  EXPECT_EQ(grey.At(1, 1), 0xffffffffU);
  EXPECT_EQ(grey.At(2, 2) & 0xff, 0U);
}

}  // namespace
}  // namespace tarvo::toolkit::desktop
