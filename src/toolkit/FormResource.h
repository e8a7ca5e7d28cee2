// A form resource: the design of a form kept as data. A form class is built
// from one (Form's constructor) and binds the named handlers of the event
// table to its own member functions (Form::Connect).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/Color.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit {

enum class ControlKind {
  kLabel,
  kComboBox,
  kProgressBar,
  kBevel,
  kGroupBox,
  kImage,
  kBitBtn,
  kTimer,
};

enum class Alignment { kLeft, kRight, kCenter };

// Bitmap-button kinds. Each brings a stock glyph and a modal result; OK and
// Yes make the button the default (Enter, while the focus is on no other
// button), Cancel the cancel button (Escape), and Close closes the form
// instead of running the click handler.
enum class ButtonKind { kCustom, kOk, kCancel, kClose, kYes, kNo };

enum class ComboStyle { kDropDown, kDropDownList };
enum class BevelShape { kBox, kFrame };
enum class BevelStyle { kLowered, kRaised };

enum class EventKind { kClick, kChange, kTimer, kShow, kDestroy };

enum class FormPosition { kDesigned, kScreenCenter, kOwnerFormCenter };
enum class BorderStyle { kSizeable, kSingle, kDialog, kNone };

// Which boxes the title bar carries. The close box belongs to the window menu:
// without the menu there is none.
struct BorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
};

struct ControlResource {
  ControlKind kind = ControlKind::kLabel;
  std::string_view name{};
  std::string_view parent{};  // empty: the form itself
  Rect bounds{};              // relative to the parent's client area
  std::string_view caption{};
  std::optional<Font> font{};  // none: the form's font
  Alignment alignment = Alignment::kLeft;
  bool autoSize = true;  // labels
  bool wordWrap = false;
  bool visible = true;
  bool enabled = true;
  std::string_view hint{};  // tooltip
  bool showHint = false;
  int tabOrder = -1;  // -1: declared order
  // Bitmap buttons.
  ButtonKind buttonKind = ButtonKind::kCustom;
  Picture glyph{};  // empty: the kind's stock glyph
  int numGlyphs = 1;
  // Pictures.
  Picture picture{};
  // Timers.
  int interval = 1000;
  bool timerEnabled = true;
  // Progress bars.
  int min = 0;
  int max = 100;
  int step = 10;
  bool smooth = false;
  // Drop-down lists.
  ComboStyle comboStyle = ComboStyle::kDropDown;
  int itemHeight = 16;
  // Bevels.
  BevelShape bevelShape = BevelShape::kBox;
  BevelStyle bevelStyle = BevelStyle::kLowered;
};

struct EventBinding {
  std::string_view control{};  // empty: the form's own event
  EventKind event = EventKind::kClick;
  std::string_view handler{};  // name of the form class's member function
};

struct FormResource {
  std::string_view className{};  // "TUpdateCfm"
  std::string_view name{};       // form object name, "UpdateCfm"
  std::string_view caption{};
  Size size{};  // outer size, or client size when clientSize
  bool clientSize = false;
  Rect designedBounds{};  // left and top used with FormPosition::kDesigned
  FormPosition position = FormPosition::kDesigned;
  BorderStyle borderStyle = BorderStyle::kSizeable;
  BorderIcons borderIcons{};
  Color color = kButtonFace;
  Font font{};
  Picture icon{};
  std::vector<ControlResource> controls{};  // declared order; parents before children
  std::vector<EventBinding> events{};
};

// Window frame convention shared by every front-end, so that client areas are
// the same everywhere: a caption bar of 19 pixels unless the border style is
// none, and a frame of 4 pixels (sizeable), 3 (single, dialog) or 0 (none).
inline constexpr int kCaptionBarHeight = 19;
int FrameWidth(BorderStyle style);

}  // namespace tarvo::toolkit
