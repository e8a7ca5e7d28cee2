/*
 * Builds the restart warning dialog's form resource once and returns that same instance on every
 * call. TReboot constructs itself from it, looks up its controls by these names and binds its
 * handlers to the event names listed here.
 */
#include "ui/RebootLayout.h"

#include "ui/DesignFont.h"
#include "ui/Pictures.h"

namespace tarvo {

using namespace toolkit;

namespace {

FormResource Make() {
  // Shared by both buttons; Label1 gets the same face in navy instead.
  const Font button = DesignFont("Tahoma", 11, kBold, kWindowText);
  // Without a system menu or title buttons, the dialog is left only through its buttons. It opens
  // centred on its owner.
  FormResource f{
      .className = "TReboot",
      .name = "Reboot",
      .caption = "Reboot Warning",
      .size = {310, 131},
      .position = FormPosition::kOwnerFormCenter,
      .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
      .color = kButtonFace,
      .font = FormFont(),
      .icon = WarningPicture(),
  };
  // Later comes first in tab order. Image1 takes no tab order and shows the same warning picture
  // as the form's icon, at its 29 x 33 size.
  f.controls = {
      {.kind = ControlKind::kLabel,
       .name = "Label1",
       .bounds = {56, 28, 211, 13},
       .caption = "Your computer needs to be rebooted.",
       .font = DesignFont("Tahoma", 11, kBold, kNavy)},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdRebootLater",
       .bounds = {71, 68, 77, 25},
       .caption = "&Later",
       .font = button,
       .hint = "Reboot Later",
       .showHint = true,
       .tabOrder = 0,
       .buttonKind = ButtonKind::kClose},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdRebootNow",
       .bounds = {163, 68, 77, 25},
       .caption = "&Now",
       .font = button,
       .hint = "Reboot Now",
       .showHint = true,
       .tabOrder = 1,
       .buttonKind = ButtonKind::kYes},
      {.kind = ControlKind::kImage,
       .name = "Image1",
       .bounds = {8, 16, 29, 33},
       .picture = WarningPicture()},
  };
  f.events = {
      {"cmdRebootLater", EventKind::kClick, "cmdRebootLaterClick"},
      {"cmdRebootNow", EventKind::kClick, "cmdRebootNowClick"},
  };
  return f;
}

}  // namespace

const FormResource& RebootLayout() {
  // A function-local static, initialised on the first call even with concurrent callers; later
  // calls return the same object.
  static const FormResource layout = Make();
  return layout;
}

}  // namespace tarvo
