#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/terminal/TerminalTestSupport.h"
#include "tests/ui/FormKeyRows.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/terminal/FormKeyboard.h"
#include "ui/TReboot.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"

namespace tarvo::toolkit::terminal {
namespace {

Key K(KeyCode code, bool alt = false) {
  return {code, 0, alt};
}
Key C(char32_t ch) {
  return {KeyCode::kChar, ch, false};
}

class FormKeyboardTest : public ::testing::Test {
 protected:
  FormKeyboardTest() {
    list_ = &main_.Get<ComboBox>("cboDrives");
    for (const char* line : {" 0-0-0-0 D:first", " 0-0-1-0 E:second", " 0-0-2-0 F:third"})
      list_->AddItem(line);
    list_->SetItemIndex(0);
    update_ = &main_.Get<BitBtn>("cmdUpdate");
    close_ = &main_.Get<BitBtn>("cmdClose");
  }

  std::string FocusName() {
    Control* c = keys_.Focused();
    return c ? c->Name() : "(none)";
  }

  testing::CellMeasuringBackend backend_;
  Application app_{backend_};
  Form main_{&app_, TarvoMainLayout()};
  FormKeyboard keys_{main_};
  ComboBox* list_;
  BitBtn* update_;
  BitBtn* close_;
};

TEST_F(FormKeyboardTest, TabGoesRoundTheListAndButtonsInTabOrder) {
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(FocusName());
    EXPECT_EQ(keys_.HandleKey(K(KeyCode::kTab)).kind, FormCommand::Kind::kRedraw);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"cboDrives", "cmdUpdate", "cmdClose", "cboDrives"}));
  keys_.HandleKey(K(KeyCode::kBackTab));
  keys_.HandleKey(K(KeyCode::kBackTab));
  EXPECT_EQ(FocusName(), "cmdClose");
  keys_.HandleKey(K(KeyCode::kLeft));  // between buttons the arrows move too
  EXPECT_EQ(FocusName(), "cmdUpdate");
}

TEST_F(FormKeyboardTest, SkipsAndLeavesControlsThatCannotTakeTheFocus) {
  update_->SetEnabled(false);
  keys_.HandleKey(K(KeyCode::kTab));
  EXPECT_EQ(FocusName(), "cmdClose");
  update_->SetEnabled(true);
  keys_.HandleKey(K(KeyCode::kBackTab));
  EXPECT_EQ(FocusName(), "cmdUpdate");
  // The focused button is disabled (an update starts): the next one takes over.
  update_->SetEnabled(false);
  EXPECT_EQ(FocusName(), "cmdClose");
  close_->SetEnabled(false);
  EXPECT_EQ(FocusName(), "cboDrives");
  list_->SetVisible(false);
  EXPECT_EQ(keys_.Focused(), nullptr);
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kEnter)).kind, FormCommand::Kind::kEnter);
}

TEST_F(FormKeyboardTest, ArrowsOnTheClosedListChooseTheNextLineAtOnce) {
  FormCommand down = keys_.HandleKey(K(KeyCode::kDown));
  EXPECT_EQ(down.kind, FormCommand::Kind::kSelect);
  EXPECT_EQ(down.control, list_);
  EXPECT_EQ(down.index, 1);
  // At the first line Up has nowhere to go; a list with no choice starts at 0.
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kUp)).kind, FormCommand::Kind::kNone);
  list_->SetItemIndex(-1);
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kDown)).index, 0);
  list_->SetItemIndex(2);
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kDown)).kind, FormCommand::Kind::kNone);
}

TEST_F(FormKeyboardTest, ThePopupMovesChoosesAndCancels) {
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kEnter)).kind, FormCommand::Kind::kRedraw);
  ASSERT_TRUE(keys_.PopupOpen());
  EXPECT_EQ(keys_.Highlight(), 0);
  keys_.HandleKey(K(KeyCode::kDown));
  keys_.HandleKey(K(KeyCode::kDown));
  keys_.HandleKey(K(KeyCode::kDown));  // stays on the last line
  EXPECT_EQ(keys_.Highlight(), 2);
  FormCommand chosen = keys_.HandleKey(K(KeyCode::kEnter));
  EXPECT_EQ(chosen.kind, FormCommand::Kind::kSelect);
  EXPECT_EQ(chosen.index, 2);
  EXPECT_FALSE(keys_.PopupOpen());

  // Escape closes it without a choice; choosing the line already chosen changes nothing.
  keys_.HandleKey(C(U' '));
  keys_.HandleKey(K(KeyCode::kEnd));
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kEscape)).kind, FormCommand::Kind::kRedraw);
  EXPECT_FALSE(keys_.PopupOpen());
  keys_.HandleKey(K(KeyCode::kDown, true));  // Alt-Down opens it as well
  ASSERT_TRUE(keys_.PopupOpen());
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kEnter)).kind, FormCommand::Kind::kRedraw);

  // Tab closes it and moves on.
  keys_.HandleKey(K(KeyCode::kF4));
  keys_.HandleKey(K(KeyCode::kTab));
  EXPECT_FALSE(keys_.PopupOpen());
  EXPECT_EQ(FocusName(), "cmdUpdate");
}

TEST_F(FormKeyboardTest, AListThatEmptiesWhileOpenKeepsItsHighlightInRange) {
  keys_.HandleKey(K(KeyCode::kEnter));
  keys_.HandleKey(K(KeyCode::kEnd));
  list_->ClearItems();
  list_->AddItem("only");
  EXPECT_EQ(keys_.Highlight(), 0);
  FormCommand chosen = keys_.HandleKey(K(KeyCode::kEnter));
  EXPECT_EQ(chosen.kind, FormCommand::Kind::kSelect);
  EXPECT_EQ(chosen.index, 0);
}

TEST_F(FormKeyboardTest, EnterAndSpacePressTheFocusedButtonEscapeIsForTheCaller) {
  keys_.HandleKey(K(KeyCode::kTab));
  FormCommand enter = keys_.HandleKey(K(KeyCode::kEnter));
  EXPECT_EQ(enter.kind, FormCommand::Kind::kClick);
  EXPECT_EQ(enter.control, update_);
  keys_.HandleKey(K(KeyCode::kTab));
  EXPECT_EQ(keys_.HandleKey(C(U' ')).control, close_);
  EXPECT_EQ(keys_.HandleKey(K(KeyCode::kEscape)).kind, FormCommand::Kind::kEscape);
  // The design captions mark their letters: C presses Close.
  FormCommand letter = keys_.HandleKey(C(U'c'));
  EXPECT_EQ(letter.kind, FormCommand::Kind::kClick);
  EXPECT_EQ(letter.control, close_);
}

TEST(FormKeyboardDialogs, StartOnTheFirstControlInTabOrder) {
  testing::CellMeasuringBackend backend;
  Application app(backend);
  TUpdateCfm cfm(&app);
  cfm.Localize(0);
  FormKeyboard cfmKeys(cfm);
  EXPECT_EQ(cfmKeys.Focused(), cfm.cmdOK);

  // The restart warning: Later comes first in tab order and has the focus,
  // although Now is the default button; after the design captions, L and N
  // press their buttons.
  TReboot reboot(&app);
  FormKeyboard rebootKeys(reboot);
  EXPECT_EQ(rebootKeys.Focused()->Name(), "cmdRebootLater");
  EXPECT_EQ(rebootKeys.HandleKey(K(KeyCode::kTab)).kind, FormCommand::Kind::kRedraw);
  EXPECT_EQ(rebootKeys.Focused()->Name(), "cmdRebootNow");
  EXPECT_EQ(rebootKeys.HandleKey(C(U'L')).control->Name(), "cmdRebootLater");
  EXPECT_EQ(rebootKeys.Focused()->Name(), "cmdRebootLater");
  EXPECT_EQ(rebootKeys.HandleKey(C(U'n')).control->Name(), "cmdRebootNow");
  EXPECT_EQ(rebootKeys.HandleKey(C(U'q')).kind, FormCommand::Kind::kNone);
}

// What the terminal makes of Enter and Escape in every window and dialog of
// the program: the button the key presses through the front-end.
TEST(FormKeyboardDialogs, EnterAndEscapeOnEveryFormFollowTheRule) {
  testing::CellMeasuringBackend backend;
  Application app(backend);
  for (const test::FormKeyRow& row : test::FormKeyRows()) {
    SCOPED_TRACE(row.form);
    std::uint8_t proceed = test::kProceedBefore;
    std::unique_ptr<Form> form = test::MakeRowForm(row.form, &app, &proceed);
    FormKeyboard keys(*form);
    ASSERT_NE(keys.Focused(), nullptr);
    EXPECT_EQ(keys.Focused()->Name(), row.focus);
    // Enter: a click of the focused button, or the form's Enter (the default
    // button; on a list of a form without one, the list opens instead).
    const FormCommand enter = keys.HandleKey(K(KeyCode::kEnter));
    std::string pressed;
    if (enter.kind == FormCommand::Kind::kClick) pressed = enter.control->Name();
    if (enter.kind == FormCommand::Kind::kEnter && form->EnterButton())
      pressed = form->EnterButton()->Name();
    EXPECT_EQ(pressed, row.enter.button);
    if (keys.PopupOpen()) keys.HandleKey(K(KeyCode::kEscape));
    // Escape: the cancel button, which the front-end presses.
    EXPECT_EQ(keys.HandleKey(K(KeyCode::kEscape)).kind, FormCommand::Kind::kEscape);
    const BitBtn* cancel = form->CancelButton();
    EXPECT_EQ(cancel ? cancel->Name() : std::string(), row.escape.button);
  }
}

struct AcceleratorCase {
  const char* caption;
  const char* text;
  int mark;
};

TEST(FormKeyboardCaptions, StripAcceleratorMarks) {
  const std::vector<AcceleratorCase> cases = {
      {"&Yes", "Yes", 0},   {"Update", "Update", -1}, {"Disc && Tray", "Disc & Tray", -1},
      {"a&", "a", -1},      {"&&&x", "&x", 1},        {"Re&boot &Now", "Reboot Now", 2},
      {"&更新", "更新", 0},
  };
  for (const AcceleratorCase& c : cases) {
    const ButtonText t = StripAccelerator(c.caption);
    EXPECT_EQ(t.text, c.text) << c.caption;
    EXPECT_EQ(t.mark, c.mark) << c.caption;
  }
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
