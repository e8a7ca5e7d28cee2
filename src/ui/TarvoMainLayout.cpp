/*
 * Builds the main window's form resource once and returns the same instance on every call.
 * TTarvoMain takes its controls and event bindings from it. Three design fonts are made first and
 * reused across several labels and buttons.
 */
#include "ui/TarvoMainLayout.h"

#include "ui/DesignFont.h"
#include "ui/Pictures.h"

namespace tarvo {

using namespace toolkit;

namespace {

FormResource Make() {
  const Font arial = DesignFont("Arial", 11, kPlain, kBlack);
  const Font tahomaNavy = DesignFont("Tahoma", 11, kBold, kNavy);
  const Font tahomaButton = DesignFont("Tahoma", 11, kBold, kWindowText);
  // Unlike the dialogs, it is resizable and keeps its system menu, and it opens centred on the
  // screen with no icon of its own.
  FormResource f{
      .className = "TTarvoMain",
      .name = "TarvoMain",
      .caption = "Tarvo",
      .size = {474, 167},
      .position = FormPosition::kScreenCenter,
      .borderStyle = BorderStyle::kSizeable,
      .borderIcons = {.systemMenu = true, .minimize = false, .maximize = false},
      .color = kButtonFace,
      .font = FormFont(),
  };
  // Bevel1 frames x 8 to 461 and y 84 to 133, which holds lblMsg at (16, 92), pbar from x 16 to
  // 413 and lblPercent from x 420 to 454. pbar runs from 0 to 100, matching lblPercent's percent
  // text. tmr starts disabled, so tmrTimer fires only after code enables it. The row at y 56 reads
  // left to right as lblUpdateMsg (x 11), lblOldFW (187), lblTo (230), lblNewFW (252). cmdUpdate's
  // 36 x 18 glyph with two glyphs gives two 18 x 18 states. cboDrives uses fixed-pitch Courier
  // New, so every character of an entry has the same width.
  f.controls = {
      {.kind = ControlKind::kComboBox,
       .name = "cboDrives",
       .bounds = {8, 24, 353, 24},
       .font = DesignFont("Courier New", 13, kPlain, kWindowText, Pitch::kFixed),
       .comboStyle = ComboStyle::kDropDownList,
       .itemHeight = 16},
      {.kind = ControlKind::kProgressBar,
       .name = "pbar",
       .bounds = {16, 112, 397, 13},
       .min = 0,
       .max = 100,
       .smooth = true},
      {.kind = ControlKind::kBevel,
       .name = "Bevel1",
       .bounds = {8, 84, 453, 49},
       .bevelShape = BevelShape::kFrame},
      {.kind = ControlKind::kLabel,
       .name = "Label1",
       .bounds = {12, 4, 128, 14},
       .caption = "Please select target drive",
       .font = arial},
      {.kind = ControlKind::kLabel,
       .name = "lblMsg",
       .bounds = {16, 92, 56, 13},
       .caption = "Message",
       .font = DesignFont("Verdana", 11, kBold, kNavy)},
      {.kind = ControlKind::kLabel,
       .name = "lblPercent",
       .bounds = {420, 112, 34, 13},
       .caption = "100 %",
       .font = tahomaNavy},
      {.kind = ControlKind::kTimer, .name = "tmr", .interval = 100, .timerEnabled = false},
      {.kind = ControlKind::kLabel,
       .name = "lblNewFW",
       .bounds = {252, 56, 28, 13},
       .caption = "XXXX",
       .font = tahomaNavy},
      {.kind = ControlKind::kLabel,
       .name = "lblTo",
       .bounds = {230, 56, 9, 14},
       .caption = "To",
       .font = arial},
      {.kind = ControlKind::kLabel,
       .name = "lblUpdateMsg",
       .bounds = {11, 56, 104, 14},
       .caption = "it will be updated from",
       .font = arial},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdUpdate",
       .bounds = {368, 24, 93, 25},
       .caption = "&Update",
       .font = tahomaButton,
       .buttonKind = ButtonKind::kCustom,
       .glyph = UpdateGlyph(),
       .numGlyphs = 2},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdClose",
       .bounds = {368, 52, 93, 25},
       .caption = "&Close",
       .font = tahomaButton,
       .buttonKind = ButtonKind::kClose},
      {.kind = ControlKind::kLabel,
       .name = "lblOldFW",
       .bounds = {187, 56, 28, 13},
       .caption = "XXXX",
       .font = tahomaNavy},
  };
  // The two entries with an empty control name bind the form's own Show and Destroy events.
  f.events = {
      {"cboDrives", EventKind::kChange, "cboDrivesChange"},
      {"cmdUpdate", EventKind::kClick, "cmdUpdateClick"},
      {"cmdClose", EventKind::kClick, "cmdCloseClick"},
      {"tmr", EventKind::kTimer, "tmrTimer"},
      {"", EventKind::kShow, "FormShow"},
      {"", EventKind::kDestroy, "FormDestroy"},
  };
  return f;
}

}  // namespace

const FormResource& TarvoMainLayout() {
  // Initialised on the first call, even with concurrent callers; later calls return the same
  // object.
  static const FormResource layout = Make();
  return layout;
}

}  // namespace tarvo
