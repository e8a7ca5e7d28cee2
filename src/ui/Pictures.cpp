#include "ui/Pictures.h"

#include <string_view>

namespace tarvo {

// Generated at build time from assets/pictures.
std::string_view PictureXpm(std::string_view name);

platform::ui::Picture WarningPicture() {
  return {"warning", PictureXpm("warning")};
}
platform::ui::Picture InformationPicture() {
  return {"information", PictureXpm("information")};
}
platform::ui::Picture UpdateGlyph() {
  return {"update", PictureXpm("update")};
}

}  // namespace tarvo
