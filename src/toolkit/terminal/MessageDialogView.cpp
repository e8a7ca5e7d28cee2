/*
 * Lays out, paints and drives a message dialog on a grid of character cells. Layout works out, for
 * a given screen area, where the frame, the wrapped text, the sign and each button go. Paint draws
 * from that layout and also records how far the text can scroll, and HandleKey uses that record to
 * bound the scrolling keys. HandleKey only moves focus or scroll and returns the index of a
 * pressed button; closing the dialog is left to the caller. Until the first Paint, maxScroll_ is
 * 0, so Down, PageDown and End cannot move the text.
 */
#include "toolkit/terminal/MessageDialogView.h"

#include <algorithm>
#include <cctype>

#include "toolkit/Color.h"
#include "toolkit/terminal/CellWidth.h"
#include "toolkit/terminal/FormKeyboard.h"

namespace tarvo::toolkit::terminal {

namespace {

// The text is never wrapped wider than this, even on a wide screen.
constexpr int kWidestText = 80;  // columns of text: a notice line of the catalogue whole
// A caption gets 4 extra cells and is never narrower than this: "&Yes" strips to "Yes", 3 + 4 = 7,
// so the button is 10 cells.
constexpr int kButtonMin = 10;   // "[   OK   ]"
constexpr int kButtonGap = 2;

// The return after the switch covers values outside the enumeration.
std::string_view SignText(DialogSign sign) {
  switch (sign) {
    case DialogSign::kWarning:
      return "/!\\";
    case DialogSign::kError:
      return "(X)";
    case DialogSign::kInformation:
      return "(i)";
    case DialogSign::kConfirmation:
      return "(?)";
    case DialogSign::kNone:
      return "";
  }
  return "";
}

// Information, confirmation and no sign all share the white-on-blue style.
Style SignStyle(const Theme& theme, DialogSign sign) {
  switch (sign) {
    case DialogSign::kWarning:
      return theme.Icon(Ink::kBlack, Ink::kYellow);
    case DialogSign::kError:
      return theme.Icon(Ink::kWhite, Ink::kRed);
    default:
      return theme.Icon(Ink::kWhite, Ink::kBlue);
  }
}

int ButtonWidth(const std::string& caption) {
  return std::max(kButtonMin, TextCells(StripAccelerator(caption).text) + 4);
}

}  // namespace

// focus_ is clamped into the button range, while default_ keeps the value as given. For example,
// default 5 with 3 buttons puts the focus on button 2, and with no buttons the focus is 0.
MessageDialogView::MessageDialogView(std::string caption, std::string text, DialogSign sign,
                                     std::vector<std::string> buttons, int defaultButton,
                                     int cancelButton)
    : caption_(std::move(caption)),
      text_(std::move(text)),
      sign_(sign),
      buttons_(std::move(buttons)),
      cancel_(cancelButton),
      default_(defaultButton),
      focus_(std::clamp(defaultButton, 0, std::max(0, static_cast<int>(buttons_.size()) - 1))) {}

DialogLayout MessageDialogView::Layout(const CellRect& area) const {
  DialogLayout l;
  // The sign takes its own cells plus 2 of gap: "/!\" gives 3 + 2 = 5.
  const int signCells = sign_ == DialogSign::kNone ? 0 : TextCells(SignText(sign_)) + 2;
  // 4 columns go to the frame and margins. With 60 columns and a warning sign, that is min(80, 60
  // - 4 - 5) = 51, and never less than 8.
  const int maxText = std::max(8, std::min(kWidestText, area.cols - 4 - signCells));
  l.lines = WrapToCells(text_, maxText);
  // Starts at 1 so that an empty text still has a width.
  int textWidth = 1;
  for (const std::string& line : l.lines) textWidth = std::max(textWidth, TextCells(line));

  int buttonsWidth = 0;
  // A gap is added after every button and the last one is then taken away. Buttons of 10 and 12
  // cells give 10 + 2 + 12 + 2 - 2 = 24; no buttons give 0.
  for (const std::string& b : buttons_) buttonsWidth += ButtonWidth(b) + kButtonGap;
  buttonsWidth = std::max(0, buttonsWidth - kButtonGap);

  // The window is as wide as the widest of: sign plus text, the button row, and the caption with 6
  // cells for its spaces and the title bar's corners.
  const int inner = std::max({signCells + textWidth, buttonsWidth, TextCells(caption_) + 6});
  const int cols = std::min(area.cols, inner + 4);
  // 5 rows are not text. On 24 rows with 30 wrapped lines, 19 lines show, the window is 24 rows
  // high, and the rest scrolls.
  const int maxVisible = std::max(1, area.rows - 5);
  l.visibleLines = std::min(static_cast<int>(l.lines.size()), maxVisible);
  const int rows = std::min(area.rows, l.visibleLines + 5);
  l.outer = CentreIn({cols, rows}, area, area);
  l.textCol = l.outer.col + 2 + signCells;
  l.textRow = l.outer.row + 2;
  l.buttonsRow = l.outer.Bottom() - 2;
  // Centres the row of buttons. With outer.col 10, 40 columns and buttons 24 wide, the first
  // button starts at column 18.
  int x = l.outer.col + (l.outer.cols - buttonsWidth) / 2;
  for (const std::string& b : buttons_) {
    const int w = ButtonWidth(b);
    l.buttons.push_back({x, l.buttonsRow, w, 1});
    x += w + kButtonGap;
  }
  return l;
}

void MessageDialogView::Paint(Canvas& canvas, const Theme& theme, const CellRect& area) {
  const DialogLayout l = Layout(area);
  // Recomputed on every paint, so a resize that shows more lines pulls scroll_ back into range.
  maxScroll_ = static_cast<int>(l.lines.size()) - l.visibleLines;
  scroll_ = std::clamp(scroll_, 0, maxScroll_);

  const Style face = theme.Face(kButtonFace);
  canvas.Fill(l.outer, face);
  canvas.Box(l.outer, theme.Box(), theme.FrameLine(kButtonFace), canvas.Bounds());
  // The title bar is drawn over the box's top edge: a fill, then horizontal lines, then corners,
  // then the caption clipped to 4 cells less than the bar.
  const CellRect bar{l.outer.col, l.outer.row, l.outer.cols, 1};
  const Style title = theme.Caption(true);
  const BoxChars box = theme.Box();
  canvas.Fill(bar, title);
  for (int col = bar.col + 1; col < bar.Right() - 1; ++col)
    canvas.Text(col, bar.row, box.horizontal, title, bar);
  canvas.Text(bar.col, bar.row, box.topLeft, title, bar);
  canvas.Text(bar.Right() - 1, bar.row, box.topRight, title, bar);
  canvas.Text(bar.col + 2, bar.row, " " + caption_ + " ", title,
              {bar.col + 2, bar.row, bar.cols - 4, 1});

  // The inside of the frame. Text and buttons are clipped to it so that on a narrow screen they
  // never overwrite the frame.
  const CellRect inside{l.outer.col + 1, l.outer.row + 1, l.outer.cols - 2, l.outer.rows - 2};
  if (sign_ != DialogSign::kNone)
    canvas.Text(l.outer.col + 2, l.textRow, SignText(sign_), SignStyle(theme, sign_), inside);
  const Style text = theme.Text(Font{}, kButtonFace, true);
  for (int i = 0; i < l.visibleLines; ++i)
    canvas.Text(l.textCol, l.textRow + i, l.lines[static_cast<std::size_t>(scroll_ + i)], text,
                inside);
  // The arrows sit in the right frame column, beside the first or last visible line, when more
  // text lies above or below.
  if (scroll_ > 0) canvas.Text(l.outer.Right() - 1, l.textRow, theme.unicode ? "▲" : "^", face);
  if (scroll_ < maxScroll_)
    canvas.Text(l.outer.Right() - 1, l.textRow + l.visibleLines - 1, theme.unicode ? "▼" : "v",
                face);

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const CellRect& r = l.buttons[i];
    const bool focused = static_cast<int>(i) == focus_;
    const Style s = theme.Button(Font{}, kButtonFace, true, focused);
    const CellRect clip = Intersect(inside, r);
    canvas.Fill(clip, s);
    const ButtonText t = StripAccelerator(buttons_[i]);
    const int cells = TextCells(t.text);
    const int textCol = r.col + (r.cols - cells) / 2;
    // If the button cannot hold its caption plus the default-button edges on both sides, it falls
    // back to the plain edges.
    ButtonEdges edges = ButtonEdgesOf(focused, static_cast<int>(i) == default_);
    if (r.cols < cells + 2 * static_cast<int>(edges.left.size()))
      edges = ButtonEdgesOf(focused, false);
    canvas.Text(r.col, r.row, edges.left, s, clip);
    // The right edge is placed so that it ends at the button's right side.
    canvas.Text(r.Right() - static_cast<int>(edges.right.size()), r.row, edges.right, s, clip);
    canvas.Text(textCol, r.row, t.text, s, clip);
    // The accelerator letter is underlined, at the column after the cells of the text before it.
    if (t.mark >= 0) {
      Style marked = s;
      marked.underline = true;
      const int markCol = textCol + TextCells(std::string_view(t.text).substr(0, t.mark));
      canvas.Restyle(Intersect(clip, {markCol, r.row, 1, 1}), marked);
    }
  }
}

// With no buttons every key is ignored. Otherwise the key returns a button index only for Enter,
// Space, Escape with a cancel button, or a matching accelerator letter.
std::optional<int> MessageDialogView::HandleKey(const Key& key) {
  const int n = static_cast<int>(buttons_.size());
  if (n == 0) return std::nullopt;
  switch (key.code) {
    case KeyCode::kLeft:
    case KeyCode::kBackTab:
      // Adding n - 1 wraps backwards: focus 0 with 3 buttons becomes 2.
      focus_ = (focus_ + n - 1) % n;
      return std::nullopt;
    case KeyCode::kRight:
    case KeyCode::kTab:
      focus_ = (focus_ + 1) % n;
      return std::nullopt;
    case KeyCode::kEnter:
      return focus_;
    case KeyCode::kEscape:
      if (cancel_ >= 0) return cancel_;
      return std::nullopt;
    case KeyCode::kUp:
      scroll_ = std::max(0, scroll_ - 1);
      return std::nullopt;
    case KeyCode::kDown:
      scroll_ = std::min(maxScroll_, scroll_ + 1);
      return std::nullopt;
    case KeyCode::kPageUp:
      // The page keys move by 8 lines, bounded by 0 and maxScroll_.
      scroll_ = std::max(0, scroll_ - 8);
      return std::nullopt;
    case KeyCode::kPageDown:
      scroll_ = std::min(maxScroll_, scroll_ + 8);
      return std::nullopt;
    case KeyCode::kHome:
      scroll_ = 0;
      return std::nullopt;
    case KeyCode::kEnd:
      scroll_ = maxScroll_;
      return std::nullopt;
    case KeyCode::kChar: {
      if (key.ch == U' ') return focus_;
      // Only ASCII characters can match an accelerator.
      if (key.ch >= 0x80) return std::nullopt;
      const int wanted = std::tolower(static_cast<int>(key.ch));
      // Letters compare without case, and the first button in order whose marked letter matches
      // wins; it also gets the focus.
      for (int i = 0; i < n; ++i) {
        const ButtonText t = StripAccelerator(buttons_[static_cast<std::size_t>(i)]);
        if (t.mark >= 0 && std::tolower(static_cast<unsigned char>(
                               t.text[static_cast<std::size_t>(t.mark)])) == wanted) {
          focus_ = i;
          return i;
        }
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tarvo::toolkit::terminal
