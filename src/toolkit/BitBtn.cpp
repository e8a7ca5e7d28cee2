/*
 * A glyph push button whose constructor derives its caption, glyph, modal result and default or
 * cancel role from its button kind. Click closes the form for a Close button. For any other kind,
 * it passes the modal result to the form, when there is one, and fires the click event. The free
 * functions map each kind to its caption, lower-case name and stock glyph.
 */
#include "toolkit/BitBtn.h"

#include "toolkit/Form.h"

namespace tarvo::toolkit {

// Generated at build time from the glyph files of the assets folder.
std::string_view StockGlyphXpm(std::string_view name);

namespace {

// A caption given by the design wins, and only an empty one takes the kind's caption.
ControlResource WithKindCaption(ControlResource res) {
  if (res.caption.empty()) res.caption = KindCaption(res.buttonKind);
  return res;
}

}  // namespace

BitBtn::BitBtn(Form& form, const ControlResource& res, const Font& font, Control* parent)
    : Control(form, WithKindCaption(res), font, parent),
      kind_(res.buttonKind),
      modalResult_(ModalResult::kNone),
      default_(false),
      cancel_(false),
      glyph_(res.glyph.Empty() ? StockGlyph(res.buttonKind) : res.glyph),
      numGlyphs_(res.glyph.Empty() ? 1 : res.numGlyphs) {
  // OK and Yes become default buttons, and Cancel becomes the cancel button. Close and Custom
  // carry no modal result.
  switch (kind_) {
    case ButtonKind::kOk:
      modalResult_ = ModalResult::kOk;
      default_ = true;
      break;
    case ButtonKind::kCancel:
      modalResult_ = ModalResult::kCancel;
      cancel_ = true;
      break;
    case ButtonKind::kYes:
      modalResult_ = ModalResult::kYes;
      default_ = true;
      break;
    case ButtonKind::kNo:
      modalResult_ = ModalResult::kNo;
      break;
    case ButtonKind::kClose:
    case ButtonKind::kCustom:
      break;
  }
}

void BitBtn::Click() {
  // A Close button fires no click event.
  if (kind_ == ButtonKind::kClose) {
    OwnerForm().Close();
    return;
  }
  if (modalResult_ != ModalResult::kNone) OwnerForm().SetModalResult(modalResult_);
  Fire(EventKind::kClick);
}

bool BitBtn::ClickByUser() {
  // A disabled or hidden button refuses the user's click.
  if (!Enabled() || !Showing()) return false;
  Click();
  return true;
}

std::string_view KindCaption(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::kOk:
      return "OK";
    case ButtonKind::kCancel:
      return "Cancel";
    case ButtonKind::kClose:
      return "&Close";
    case ButtonKind::kYes:
      return "&Yes";
    case ButtonKind::kNo:
      return "&No";
    case ButtonKind::kCustom:
      return "";
  }
  return "";
}

std::string_view ButtonKindName(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::kOk:
      return "ok";
    case ButtonKind::kCancel:
      return "cancel";
    case ButtonKind::kClose:
      return "close";
    case ButtonKind::kYes:
      return "yes";
    case ButtonKind::kNo:
      return "no";
    case ButtonKind::kCustom:
      return "custom";
  }
  return "?";
}

Picture StockGlyph(ButtonKind kind) {
  std::string_view name = ButtonKindName(kind);
  // Custom has no stock glyph, so it yields an empty picture, which the constructor then stores.
  if (kind == ButtonKind::kCustom) return {};
  // The lower-case kind name is also the key of the generated glyph data.
  return {name, StockGlyphXpm(name)};
}

}  // namespace tarvo::toolkit
