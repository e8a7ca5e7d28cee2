/*
 * Builds the update confirmation dialog's form resource once and returns that same instance on
 * every call. TUpdateCfm constructs itself from it and looks up all twelve controls by these
 * names. The version rows are children of GroupBox1, and their bounds all fit within its 389 x 109
 * box.
 */
#include "ui/UpdateCfmLayout.h"

#include "ui/DesignFont.h"
#include "ui/Pictures.h"

namespace tarvo {

using namespace toolkit;

namespace {

FormResource Make() {
  // Used by Label1 and the group's headings. Label2 instead uses the underlined variant, and its
  // Japanese change clears that underline together with the bold.
  const Font black = DesignFont("Tahoma", 11, kBold, kBlack);
  // Used for the values and the arrow: lblOldFW at x 125, Label8 at 185, lblNewFW at 245. The
  // centred headings above them span 117 to 160 (middle about 139) and 221 to 304 (middle about
  // 262). Each heading therefore sits over its 28-wide value, whose middles are 139 and 259.
  // Label5 is right-aligned and ends at x 79, before the first value.
  const Font navy = DesignFont("Tahoma", 11, kBold, kNavy);
  // Shared by both buttons. cmdCancel has no design caption, and Localize gives it its text.
  const Font button = DesignFont("Tahoma", 11, kBold, kWindowText);
  // Single border and no system menu or title buttons, centred on the screen. Label1 is fixed at
  // 396 x 41 with wordWrap on, which leaves room for the two-line explanation.
  FormResource f{
      .className = "TUpdateCfm",
      .name = "UpdateCfm",
      .caption = "Update Confirm ...",
      .size = {462, 212},
      .clientSize = true,
      .position = FormPosition::kScreenCenter,
      .borderStyle = BorderStyle::kSingle,
      .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
      .color = kButtonFace,
      .font = FormFont(),
      .icon = InformationPicture(),
  };
  // The buttons are declared Cancel first, but the tab order follows the row
  // as it reads, Update then Cancel: the dialog opens with the focus on
  // Update, so that Enter confirms both as the focused and as the default
  // button.
  f.controls = {
      {.kind = ControlKind::kBitBtn,
       .name = "cmdCancel",
       .bounds = {271, 177, 96, 25},
       .font = button,
       .tabOrder = 1,
       .buttonKind = ButtonKind::kCancel},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdOK",
       .bounds = {119, 177, 96, 25},
       .caption = "Update",
       .font = button,
       .tabOrder = 0,
       .buttonKind = ButtonKind::kOk},
      {.kind = ControlKind::kLabel,
       .name = "Label1",
       .bounds = {52, 12, 396, 41},
       .caption = "You click the Update button, target drive is ejected then this program\n"
                  "starts FW updating.",
       .font = black,
       .autoSize = false,
       .wordWrap = true},
      {.kind = ControlKind::kImage,
       .name = "Image1",
       .bounds = {8, 8, 29, 33},
       .picture = InformationPicture()},
      {.kind = ControlKind::kGroupBox, .name = "GroupBox1", .bounds = {48, 56, 389, 109}},
      {.kind = ControlKind::kLabel,
       .name = "Label2",
       .parent = "GroupBox1",
       .bounds = {13, 16, 86, 13},
       .caption = "FW Information",
       .font = DesignFont("Tahoma", 11, kBoldUnderline, kBlack)},
      {.kind = ControlKind::kLabel,
       .name = "Label3",
       .parent = "GroupBox1",
       .bounds = {117, 40, 43, 13},
       .caption = "Current",
       .font = black,
       .alignment = Alignment::kCenter},
      {.kind = ControlKind::kLabel,
       .name = "Label4",
       .parent = "GroupBox1",
       .bounds = {221, 40, 83, 13},
       .caption = "After Updating",
       .font = black,
       .alignment = Alignment::kCenter},
      {.kind = ControlKind::kLabel,
       .name = "Label5",
       .parent = "GroupBox1",
       .bounds = {37, 64, 42, 13},
       .caption = "Version",
       .font = black,
       .alignment = Alignment::kRight},
      {.kind = ControlKind::kLabel,
       .name = "lblOldFW",
       .parent = "GroupBox1",
       .bounds = {125, 64, 28, 13},
       .caption = "XXXX",
       .font = navy},
      {.kind = ControlKind::kLabel,
       .name = "lblNewFW",
       .parent = "GroupBox1",
       .bounds = {245, 64, 28, 13},
       .caption = "XXXX",
       .font = navy},
      {.kind = ControlKind::kLabel,
       .name = "Label8",
       .parent = "GroupBox1",
       .bounds = {185, 64, 19, 13},
       .caption = "-->",
       .font = navy},
  };
  // Only the two buttons are bound, OK listed first although Cancel is declared first.
  f.events = {
      {"cmdOK", EventKind::kClick, "cmdOKClick"},
      {"cmdCancel", EventKind::kClick, "cmdCancelClick"},
  };
  return f;
}

}  // namespace

const FormResource& UpdateCfmLayout() {
  // A function-local static, built on first use; later calls return the same object.
  static const FormResource layout = Make();
  return layout;
}

}  // namespace tarvo
