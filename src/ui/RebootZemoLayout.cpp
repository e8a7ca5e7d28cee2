/*
 * Builds the form resource of the post-update restart dialog once and returns that same instance
 * on every call. TRebootZEMO constructs itself from it, looks up its four controls by these names
 * and binds its one handler by the event name given here.
 */
#include "ui/RebootZemoLayout.h"

#include "ui/DesignFont.h"
#include "ui/Pictures.h"

namespace tarvo {

using namespace toolkit;

namespace {

FormResource Make() {
  // Shared by both labels; the button gets the window-text colour instead.
  const Font black = DesignFont("Tahoma", 11, kBold, kBlack);
  // No system menu or title buttons; centred on its owner, with the information picture as icon.
  FormResource f{
      .className = "TRebootZEMO",
      .name = "RebootZEMO",
      .caption = "Reboot Warning",
      .size = {402, 174},
      .position = FormPosition::kOwnerFormCenter,
      .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
      .color = kButtonFace,
      .font = FormFont(),
      .icon = InformationPicture(),
  };
  // Label2 has autoSize off and wordWrap on, so its fixed 329 x 45 box keeps the two-line
  // explanation inside it.
  f.controls = {
      {.kind = ControlKind::kLabel,
       .name = "Label1",
       .bounds = {52, 12, 212, 13},
       .caption = "FW updating is completely successful.",
       .font = black},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdRebootZEMONow",
       .bounds = {151, 112, 102, 25},
       .caption = "Reboot",
       .font = DesignFont("Tahoma", 11, kBold, kWindowText),
       .hint = "RebootZEMO Now",
       .showHint = true,
       .tabOrder = 0,
       .buttonKind = ButtonKind::kYes},
      {.kind = ControlKind::kImage,
       .name = "Image1",
       .bounds = {12, 8, 29, 33},
       .picture = InformationPicture()},
      {.kind = ControlKind::kLabel,
       .name = "Label2",
       .bounds = {52, 52, 329, 45},
       .caption = "After reboot, updated program will be available.\n"
                  "Please shutdown Windows and reboot.",
       .font = black,
       .autoSize = false,
       .wordWrap = true},
  };
  // Only the Reboot button is bound, and its handler restarts the computer.
  f.events = {
      {"cmdRebootZEMONow", EventKind::kClick, "cmdRebootZEMONowClick"},
  };
  return f;
}

}  // namespace

const FormResource& RebootZemoLayout() {
  static const FormResource layout = Make();
  return layout;
}

}  // namespace tarvo
