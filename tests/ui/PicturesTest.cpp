#include <gtest/gtest.h>

#include "platform/ui/Xpm.h"
#include "ui/Pictures.h"

namespace tarvo {
namespace {

TEST(Pictures, EmbeddedAndOfTheirSizes) {
  struct Case {
    platform::ui::Picture picture;
    int width;
    int height;
  } cases[] = {
      {WarningPicture(), 29, 33},
      {InformationPicture(), 29, 33},
      {UpdateGlyph(), 36, 18},  // enabled and disabled state side by side
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.picture.Empty()) << c.picture.name;
    platform::ui::XpmImage img = platform::ui::ParseXpm(c.picture.xpm);
    EXPECT_EQ(img.width, c.width) << c.picture.name;
    EXPECT_EQ(img.height, c.height) << c.picture.name;
  }
}

}  // namespace
}  // namespace tarvo
