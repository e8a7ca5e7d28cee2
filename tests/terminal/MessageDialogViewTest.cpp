/*
 * Tests MessageDialogView in three ways. Layout places the frame, wrapped text lines, visible line
 * count, text position and button rects inside an area. Paint draws that layout into a Canvas with
 * the test colour theme. HandleKey moves focus or scrolls, and returns the index of a pressed
 * button as an optional. The constructor takes a caption, text, sign, button captions, the default
 * button index and the cancel button index, where -1 means no cancel button. Tests check geometry
 * against the area, look for painted text with testing::Find, inspect cell styles, and replay key
 * sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/TerminalTestSupport.h"
#include "toolkit/terminal/CellWidth.h"
#include "toolkit/terminal/MessageDialogView.h"
#include "ui/CompositeTexts.h"

namespace tarvo::toolkit::terminal {
namespace {

using testing::Find;
using testing::ScreenText;

Key K(KeyCode code) {
  return {code, 0, false};
}
Key C(char32_t ch) {
  return {KeyCode::kChar, ch, false};
}

// The & marks the letter that presses each button (Y and N). Button 0 is the default and button 1
// is what Escape presses.
MessageDialogView YesNo(std::string text) {
  return MessageDialogView("Warning", std::move(text), DialogSign::kWarning, {"&Yes", "&No"}, 0, 1);
}

// True when inner lies within outer, with shared edges allowed, comparing Right and Bottom as well
// as the origin.
bool Inside(const CellRect& inner, const CellRect& outer) {
  return inner.col >= outer.col && inner.row >= outer.row && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// The long checklist in each language on the smallest usual terminal.
class LongNotice : public ::testing::TestWithParam<int> {};

// Run once per language. The frame must fit the area, and each wrapped line, measured in display
// cells rather than bytes, must end at least two cells inside the frame's right edge. Both buttons
// must sit on buttonsRow inside the frame, with the second starting right of the first.
TEST_P(LongNotice, FitsTheScreenWithEveryLineInsideTheDialog) {
  const CellRect area{0, 0, 80, 23};
  MessageDialogView view("Warning", StartupNoticeLong(GetParam()), DialogSign::kWarning,
                         {"OK", "Cancel"}, 0, 1);
  const DialogLayout l = view.Layout(area);
  EXPECT_TRUE(Inside(l.outer, area));
  const int textRight = l.outer.Right() - 2;
  for (const std::string& line : l.lines) EXPECT_LE(l.textCol + TextCells(line), textRight) << line;
  ASSERT_EQ(l.buttons.size(), 2u);
  for (const CellRect& b : l.buttons) {
    EXPECT_TRUE(Inside(b, l.outer));
    EXPECT_EQ(b.row, l.buttonsRow);
  }
  EXPECT_GT(l.buttons[1].col, l.buttons[0].Right());
  EXPECT_GE(l.buttonsRow, l.textRow + l.visibleLines + 1);  // a blank row between
}

// Each value is passed to StartupNoticeLong to pick the language of the notice.
INSTANTIATE_TEST_SUITE_P(Languages, LongNotice, ::testing::Values(0, 1, 2));

// Only seven of the text's lines fit in 12 rows, so the view scrolls. At offset 0, ▼ shows that
// more lies below and no ▲ is drawn. At the end the two marks swap.
TEST(MessageDialogView, ScrollsATextTallerThanTheScreen) {
  MessageDialogView view = YesNo(StartupNoticeLong(0));
  const CellRect area{0, 0, 80, 12};
  const DialogLayout l = view.Layout(area);
  EXPECT_EQ(l.visibleLines, 7);
  EXPECT_GT(static_cast<int>(l.lines.size()), l.visibleLines);

  Canvas canvas(80, 13);
  view.Paint(canvas, testing::ColourTheme(), area);
  EXPECT_TRUE(Find(canvas, "Please update FW")) << ScreenText(canvas);
  EXPECT_TRUE(Find(canvas, "▼"));
  EXPECT_FALSE(Find(canvas, "▲"));

  // End sets Scroll to the largest offset, lines.size() - visibleLines. For example, 20 lines with
  // 7 visible would give 13.
  view.HandleKey(K(KeyCode::kEnd));
  Canvas end(80, 13);
  view.Paint(end, testing::ColourTheme(), area);
  EXPECT_EQ(view.Scroll(), static_cast<int>(l.lines.size()) - l.visibleLines);
  EXPECT_TRUE(Find(end, "new account with half size")) << ScreenText(end);
  EXPECT_FALSE(Find(end, "Please update FW"));
  EXPECT_TRUE(Find(end, "▲"));
  EXPECT_FALSE(Find(end, "▼"));

  // Down at the last offset leaves Scroll where it is, Up lowers it by exactly one, and Home
  // returns it to 0.
  view.HandleKey(K(KeyCode::kDown));  // already at the end
  EXPECT_EQ(view.Scroll(), static_cast<int>(l.lines.size()) - l.visibleLines);
  view.HandleKey(K(KeyCode::kUp));
  EXPECT_EQ(view.Scroll(), static_cast<int>(l.lines.size()) - l.visibleLines - 1);
  view.HandleKey(K(KeyCode::kHome));
  EXPECT_EQ(view.Scroll(), 0);
}

struct KeyCase {
  const char* what;
  std::vector<Key> keys;
  // Index of the first button that any key in the list presses.
  int pressed;  // -1: none
};

TEST(MessageDialogView, KeysMoveTheFocusAndPressButtons) {
  const std::vector<KeyCase> cases = {
      {"Enter presses the default", {K(KeyCode::kEnter)}, 0},
      {"Space too", {C(U' ')}, 0},
      {"Tab then Enter", {K(KeyCode::kTab), K(KeyCode::kEnter)}, 1},
      {"Right then Enter", {K(KeyCode::kRight), K(KeyCode::kEnter)}, 1},
      {"round and back", {K(KeyCode::kTab), K(KeyCode::kTab), K(KeyCode::kEnter)}, 0},
      {"Left wraps", {K(KeyCode::kLeft), K(KeyCode::kEnter)}, 1},
      {"Escape presses the cancel button", {K(KeyCode::kEscape)}, 1},
      {"the marked letter", {C(U'n')}, 1},
      {"the marked letter in capitals", {C(U'Y')}, 0},
      {"other letters do nothing", {C(U'x'), C(U'請')}, -1},
  };
  // A fresh view per case puts focus back on the default button 0. The inner loop stops at the
  // first key that returns a value, so any keys after it are not sent. Focus wraps both ways: Left
  // from Yes reaches No, and Tab twice returns to Yes. Marked letters match in either case.
  for (const KeyCase& c : cases) {
    MessageDialogView view = YesNo("Do you wish to continue ?");
    int pressed = -1;
    for (const Key& k : c.keys)
      if (std::optional<int> p = view.HandleKey(k)) {
        pressed = *p;
        break;
      }
    EXPECT_EQ(pressed, c.pressed) << c.what;
  }
}

// With the cancel index -1, Escape returns an empty optional, but Enter still presses the default
// button 0.
TEST(MessageDialogView, EscapeDoesNothingWithoutACancelButton) {
  MessageDialogView view("Error", "Unable to flash firmware.", DialogSign::kError, {"OK"}, 0, -1);
  EXPECT_FALSE(view.HandleKey(K(KeyCode::kEscape)));
  EXPECT_FALSE(view.HasCancel());
  EXPECT_EQ(view.HandleKey(K(KeyCode::kEnter)), 0);
}

// The sign is painted left of the text on the same row, and the buttons sit more than one row
// below the text.
TEST(MessageDialogView, ShowsCaptionSignTextAndButtons) {
  MessageDialogView view = YesNo("您確定要繼續嗎 ?");
  const CellRect area{0, 0, 100, 29};
  Canvas canvas(100, 30);
  view.Paint(canvas, testing::ColourTheme(), area);
  const std::string screen = ScreenText(canvas);
  const auto caption = Find(canvas, "Warning");
  const auto sign = Find(canvas, "/!\\");
  const auto text = Find(canvas, "您確定要繼續嗎 ?");
  const auto yes = Find(canvas, "Yes");
  const auto no = Find(canvas, "No");
  ASSERT_TRUE(caption && sign && text && yes && no) << screen;
  EXPECT_EQ(sign->row, text->row);
  EXPECT_LT(sign->col, text->col);
  EXPECT_GT(yes->row, text->row + 1);
  EXPECT_EQ(yes->row, no->row);
  // Focus on Yes, its letter underlined; No in square brackets.
  const std::string buttons = canvas.RowText(yes->row);
  EXPECT_NE(buttons.find("<"), std::string::npos) << buttons;
  EXPECT_TRUE(canvas.At(yes->col, yes->row).style.underline);
  EXPECT_FALSE(canvas.At(yes->col + 1, yes->row).style.underline);
  EXPECT_EQ(canvas.At(yes->col, yes->row).style.bg, Ink::kNavy);
  EXPECT_EQ(canvas.At(no->col, no->row).style.bg, Ink::kSilver);
  // Focus moved to No: No in angle brackets, the default button Yes in double
  // square ones.
  view.HandleKey(K(KeyCode::kTab));
  Canvas moved(100, 30);
  view.Paint(moved, testing::ColourTheme(), area);
  // The layout does not change with focus, so the buttons are still on the row found before Tab.
  const std::string row = moved.RowText(yes->row);
  EXPECT_NE(row.find("[[ Yes  ]]"), std::string::npos) << row;
  EXPECT_NE(row.find("<   No   >"), std::string::npos) << row;
  // Centred on the screen.
  const DialogLayout l = view.Layout(area);
  // The space left of the frame and the space right of it may differ by at most one cell, which
  // allows for an odd leftover width.
  EXPECT_LE(std::abs((l.outer.col) - (area.Right() - l.outer.Right())), 1);
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
