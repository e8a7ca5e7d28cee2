/*
 * Builds a fixed-size dialog. The constructor wraps the text, measures the icon, the text and the
 * button row, then sizes and centres the window and adds each widget itself. Button callbacks and
 * the window's key handling record the chosen button's index in answer_, which Answer reports.
 * Nothing here hides the window.
 */
#include "toolkit/desktop/MessageWindow.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cstdint>

#include "toolkit/TextMetric.h"
#include "toolkit/desktop/ButtonWidget.h"
#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/PictureImages.h"
#include "toolkit/desktop/PictureWidget.h"
#include "toolkit/desktop/TextWidget.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {

// Margins and sizes in pixels for the 8-point dialog font.
constexpr int kHorzMargin = 12;
constexpr int kVertMargin = 13;
constexpr int kHorzSpacing = 15;
constexpr int kVertSpacing = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonSpacing = 6;
constexpr int kIconSize = 32;

}  // namespace

Font MessageWindow::MessageFont() {
  return Font{};
}

MessageWindow::MessageWindow(const MessageContent& content, PictureImages& images, int screenWidth,
                             int screenHeight)
    : Fl_Double_Window(100, 100), cancel_(content.cancelButton), caption_(content.caption) {
  // end() and the later current(nullptr) keep new widgets from joining any open group, so each
  // widget is added exactly once, by add().
  end();
  color(ButtonFace());
  copy_label(caption_.c_str());
  // Replacing FLTK's default callback means the close box records the cancel answer instead of
  // hiding the window.
  callback(OnClose);

  const Font font = MessageFont();
  std::vector<std::string> lines = WrapText(content.text, screenWidth / 2,
                                            [&](std::string_view l) { return TextWidth(font, l); });
  // Empty text still takes one line's height.
  Size textSize{0, static_cast<int>(std::max<std::size_t>(lines.size(), 1)) * LineHeight(font)};
  for (const std::string& l : lines) textSize.width = std::max(textSize.width, TextWidth(font, l));

  Fl_RGB_Image* icon = images.Get(content.icon);
  int iconWidth = icon ? kIconSize + kHorzSpacing : 0;
  int iconTextWidth = iconWidth + textSize.width;
  int iconTextHeight = std::max(icon ? kIconSize : 0, textSize.height);
  int n = static_cast<int>(content.buttons.size());
  int buttonsWidth = n * kButtonWidth + (n > 0 ? (n - 1) * kButtonSpacing : 0);
  // With an icon, 200-pixel text and three buttons, the icon and text need 47 + 200 = 247 and the
  // buttons 3*75 + 2*6 = 237, so the client is 247 + 24 = 271 wide.
  int clientWidth = std::max(iconTextWidth, buttonsWidth) + 2 * kHorzMargin;
  int clientHeight = iconTextHeight + kVertSpacing + 2 * kVertMargin + kButtonHeight;
  size(clientWidth, clientHeight);
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  size_range(clientWidth, clientHeight, clientWidth, clientHeight);

  Fl_Group::current(nullptr);
  if (icon) {
    auto* picture = new PictureWidget(kHorzMargin, kVertMargin, kIconSize, kIconSize);
    picture->SetPicture(icon);
    add(picture);
  }
  text_ = new TextWidget(kHorzMargin + iconWidth, kVertMargin, textSize.width, textSize.height);
  text_->SetFont(font);
  text_->SetLines(lines);
  add(text_);
  int left = (clientWidth - buttonsWidth) / 2;
  int top = iconTextHeight + kVertMargin + kVertSpacing;
  for (int i = 0; i < n; ++i) {
    auto* b = new ButtonWidget(left + i * (kButtonWidth + kButtonSpacing), top, kButtonWidth,
                               kButtonHeight);
    b->SetFont(font);
    b->SetCaption(content.buttons[static_cast<std::size_t>(i)]);
    b->SetDefault(i == content.defaultButton);
    // The button's index travels as the callback's data pointer and comes back in OnButton.
    b->callback(OnButton, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    add(b);
    buttons_.push_back(b);
  }
  position((screenWidth - clientWidth) / 2, (screenHeight - clientHeight) / 2);
}

std::optional<int> MessageWindow::FocusedButton() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (Fl::focus() == buttons_[i]) return static_cast<int>(i);
  return std::nullopt;
}

void MessageWindow::OnButton(Fl_Widget* widget, void* index) {
  // The button's window is this dialog, since the constructor adds the buttons to it directly.
  auto* window = static_cast<MessageWindow*>(widget->window());
  window->answer_ = static_cast<int>(reinterpret_cast<std::intptr_t>(index));
}

void MessageWindow::OnClose(Fl_Widget* window, void*) {
  auto* self = static_cast<MessageWindow*>(window);
  if (self->cancel_ >= 0) self->answer_ = self->cancel_;
}

int MessageWindow::handle(int event) {
  if (event == FL_SHORTCUT) {
    int key = Fl::event_key();
    // Enter is consumed even when no button is focused or default, so it goes no further.
    if (key == FL_Enter || key == FL_KP_Enter) {
      if (std::optional<int> focused = FocusedButton()) {
        Button(*focused)->do_callback();
        return 1;
      }
      for (ButtonWidget* b : buttons_) {
        if (b->IsDefault()) {
          b->do_callback();
          return 1;
        }
      }
      return 1;
    }
    if (key == FL_Escape) {
      // Escape is consumed with or without a cancel button.
      if (cancel_ >= 0) answer_ = cancel_;
      return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

}  // namespace tarvo::toolkit::desktop
