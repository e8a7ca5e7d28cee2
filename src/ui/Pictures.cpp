#include "ui/Pictures.h"

#include <string_view>

namespace tarvo {

// Generated at build time from assets/pictures.
std::string_view PictureXpm(std::string_view name);

toolkit::Picture WarningPicture() {
  return {"warning", PictureXpm("warning")};
}
toolkit::Picture InformationPicture() {
  return {"information", PictureXpm("information")};
}
toolkit::Picture UpdateGlyph() {
  return {"update", PictureXpm("update")};
}

}  // namespace tarvo
