// A standard message dialog or plain message box on the terminal: a window
// with the kind's caption in its title bar, the kind's sign ("/!\" warning,
// "(X)" error, "(i)" information, "(?)" confirmation) left of the text, the
// text word-wrapped to fit the screen by display columns, and a row of
// buttons. It is centred on the screen; a text taller than the screen scrolls
// with Up, Down and the page keys. Focus starts on the default button; Left,
// Right, Tab and Shift-Tab move it, Enter or Space press the focused button,
// a letter the button it marks ("&Yes": Y), and Escape the cancel button
// when the dialog has one. The default button reads "[[ Yes ]]" while the
// focus is on another button.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/CellGeometry.h"
#include "toolkit/terminal/KeyDecoder.h"
#include "toolkit/terminal/Theme.h"

namespace tarvo::toolkit::terminal {

enum class DialogSign { kNone, kWarning, kError, kInformation, kConfirmation };

struct DialogLayout {
  CellRect outer;
  std::vector<std::string> lines;  // the whole text, wrapped
  int textCol = 0;                 // where the text lines start
  int textRow = 0;
  int visibleLines = 0;  // fewer than lines.size() when the text scrolls
  int buttonsRow = 0;
  std::vector<CellRect> buttons;
};

class MessageDialogView {
 public:
  // buttons: captions in order (with '&' marks); cancel -1 for none.
  MessageDialogView(std::string caption, std::string text, DialogSign sign,
                    std::vector<std::string> buttons, int defaultButton, int cancelButton);

  // Where everything goes on a screen area of this size.
  DialogLayout Layout(const CellRect& area) const;
  void Paint(Canvas& canvas, const Theme& theme, const CellRect& area);

  // The button the key presses, if it presses one.
  std::optional<int> HandleKey(const Key& key);
  int Focus() const { return focus_; }
  bool HasCancel() const { return cancel_ >= 0; }
  int Scroll() const { return scroll_; }

 private:
  std::string caption_;
  std::string text_;
  DialogSign sign_;
  std::vector<std::string> buttons_;
  int cancel_;
  int default_;
  int focus_;
  int scroll_ = 0;
  int maxScroll_ = 0;  // from the last layout painted
};

}  // namespace tarvo::toolkit::terminal
