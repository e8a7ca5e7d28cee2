// A push button with a glyph and a caption side by side, centred, as the
// window system's bitmap buttons draw them; the button Enter presses (the
// focused one, else the default one) carries a dark outline; a disabled one
// shows its disabled glyph and embossed grey text.
// Alt and the caption's accelerator key press it, as do a click and the space
// bar when it has the focus.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Image.H>

#include <string_view>

#include "toolkit/Font.h"
#include "toolkit/desktop/AcceleratorCaption.h"

namespace tarvo::toolkit::desktop {

class ButtonWidget : public Fl_Button {
 public:
  ButtonWidget(int x, int y, int w, int h);

  void SetCaption(std::string_view caption);
  const AcceleratorCaption& Caption() const { return caption_; }
  void SetFont(const Font& font);
  // The disabled image may be none: the enabled one is then drawn.
  void SetGlyphs(Fl_Image* enabled, Fl_Image* disabled);
  // Whether Enter presses this button now: the dark outline.
  void SetDefault(bool isDefault);
  bool IsDefault() const { return default_; }

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  AcceleratorCaption caption_;
  Font font_;
  Fl_Image* glyph_ = nullptr;
  Fl_Image* disabledGlyph_ = nullptr;
  bool default_ = false;
};

}  // namespace tarvo::toolkit::desktop
