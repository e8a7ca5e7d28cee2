// A push button with a glyph. Its kind brings a stock glyph, a modal result
// and the default or cancel role; see ButtonKind.
#pragma once

#include "toolkit/Control.h"
#include "toolkit/ModalResult.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit {

class BitBtn : public Control {
 public:
  BitBtn(Form& form, const ControlResource& res, const Font& font, Control* parent);

  ButtonKind GetKind() const { return kind_; }
  ModalResult GetModalResult() const { return modalResult_; }
  bool IsDefault() const { return default_; }  // pressed by Enter unless a button has the focus
  bool IsCancel() const { return cancel_; }    // pressed by Escape
  const Picture& Glyph() const { return glyph_; }
  int NumGlyphs() const { return numGlyphs_; }  // 2: enabled and disabled image side by side

  // What pressing the button does: a Close-kind button closes its form and
  // nothing else; any other kind hands its modal result to the form (unless
  // none) and then runs the click handler.
  void Click();
  // A user's click: only when the button is enabled and showing. Returns
  // whether it was taken.
  bool ClickByUser();

 private:
  ButtonKind kind_;
  ModalResult modalResult_;
  bool default_;
  bool cancel_;
  Picture glyph_;
  int numGlyphs_;
};

// The caption a kind brings when the design gives none, and its glyph.
std::string_view KindCaption(ButtonKind kind);
Picture StockGlyph(ButtonKind kind);
std::string_view ButtonKindName(ButtonKind kind);  // "custom", "ok", ...

}  // namespace tarvo::toolkit
