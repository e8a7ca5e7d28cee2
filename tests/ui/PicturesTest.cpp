/*
 * Checks that each picture the windows use is embedded and parses as XPM to its expected width and
 * height.
 */
#include <gtest/gtest.h>

#include "toolkit/Xpm.h"
#include "ui/Pictures.h"

namespace tarvo {
namespace {

TEST(Pictures, EmbeddedAndOfTheirSizes) {
  struct Case {
    toolkit::Picture picture;
    int width;
    int height;
  } cases[] = {
      {WarningPicture(), 29, 33},
      {InformationPicture(), 29, 33},
      {UpdateGlyph(), 36, 18},  // enabled and disabled state side by side
  };
  for (const Case& c : cases) {
    // ASSERT ends the whole test at the first empty picture, so ParseXpm never receives one.
    ASSERT_FALSE(c.picture.Empty()) << c.picture.name;
    toolkit::XpmImage img = toolkit::ParseXpm(c.picture.xpm);
    EXPECT_EQ(img.width, c.width) << c.picture.name;
    EXPECT_EQ(img.height, c.height) << c.picture.name;
  }
}

}  // namespace
}  // namespace tarvo
