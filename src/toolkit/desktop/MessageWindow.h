// The standard message dialog and the plain message box: an icon of the
// dialog's kind, the text broken to at most half the screen's width, and a
// centred row of buttons. Enter presses the focused button (at first the
// default one), Escape and the close box the cancel button, if there is one.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit::desktop {

class ButtonWidget;
class PictureImages;
class TextWidget;

struct MessageContent {
  std::string caption;
  std::string text;
  Picture icon;
  std::vector<std::string> buttons;  // captions, "&" marking accelerators
  int defaultButton = 0;
  int cancelButton = -1;  // -1: none; Escape and the close box do nothing
};

class MessageWindow : public Fl_Double_Window {
 public:
  MessageWindow(const MessageContent& content, PictureImages& images, int screenWidth,
                int screenHeight);

  // The button pressed so far, if any.
  std::optional<int> Answer() const { return answer_; }
  ButtonWidget* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  // The button that has the focus, if one has.
  std::optional<int> FocusedButton() const;
  TextWidget* Text() const { return text_; }

  // The font of the text and the buttons.
  static Font MessageFont();

  int handle(int event) override;

 private:
  static void OnButton(Fl_Widget* widget, void* index);
  static void OnClose(Fl_Widget* window, void*);

  std::vector<ButtonWidget*> buttons_;
  TextWidget* text_ = nullptr;
  int cancel_;
  std::optional<int> answer_;
  std::string caption_;
};

}  // namespace tarvo::toolkit::desktop
