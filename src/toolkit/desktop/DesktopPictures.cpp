/*
 * Builds pictures that pair a name with the XPM text that DesktopPictureXpm gives for it. Message
 * dialogs get their icon by type.
 */
#include "toolkit/desktop/DesktopPictures.h"

namespace tarvo::toolkit::desktop {

Picture DesktopPicture(std::string_view name) {
  return {name, DesktopPictureXpm(name)};
}

Picture DialogIcon(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning:
      return DesktopPicture("warning");
    case MsgDlgType::kError:
      return DesktopPicture("error");
    case MsgDlgType::kInformation:
      return DesktopPicture("information");
    case MsgDlgType::kConfirmation:
      return DesktopPicture("confirmation");
    case MsgDlgType::kCustom:
      break;
  }
  // Custom dialogs, and any value without a case, get a default-constructed Picture.
  return {};
}

Picture ProgramIcon() {
  return DesktopPicture("tarvo");
}

}  // namespace tarvo::toolkit::desktop
