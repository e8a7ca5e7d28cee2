/*
 * Checks what the terminal front-end paints for the program's forms by drawing each one alone onto
 * a Canvas with PaintAlone and reading back glyphs, row text and styles. The FormKeyboard passed
 * with each form supplies the focus and the open list that the painting shows, so key presses
 * between paints change the picture. The MainWindowPicture fixture sets up the main window as it
 * looks mid-update. DialogPicture checks every dialog text in three languages on an 80 by 24
 * screen, and the last test paints with no colour and ASCII only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/TerminalTestSupport.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/WindowMenu.h"
#include "toolkit/terminal/FormPainter.h"
#include "ui/MainWindowTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"

namespace tarvo::toolkit::terminal {
namespace {

using testing::Find;
using testing::PaintAlone;
using testing::ScreenText;

// Counts the cells of one canvas row whose glyph is exactly the given string, such as the bar's
// filled cells or the list's arrow.
int CountGlyph(const Canvas& canvas, int row, std::string_view glyph) {
  int n = 0;
  for (int col = 0; col < canvas.Cols(); ++col) n += canvas.At(col, row).glyph == glyph;
  return n;
}

// The main window as the program shows it while a drive is being updated.
class MainWindowPicture : public ::testing::Test {
 protected:
  // Fills the window as it looks during an update: one drive line chosen, the old and new
  // revisions, the bar at half, and a title naming the drive.
  MainWindowPicture() {
    LocalizeMainWindow(main_, 0);
    main_.Get<ComboBox>("cboDrives").AddItem(" 0-0-2-0 F:ORVA    CD-RW  QMZ418T   B100");
    main_.Get<ComboBox>("cboDrives").SetItemIndex(0);
    Label& from = main_.Get<Label>("lblUpdateMsg");
    from.SetCaption("It will be updated from");
    Label& oldFw = main_.Get<Label>("lblOldFW");
    Label& to = main_.Get<Label>("lblTo");
    Label& newFw = main_.Get<Label>("lblNewFW");
    oldFw.SetCaption("B100");
    newFw.SetCaption("B1ZZ");
    // Placed one after the other as the window does when it is shown.
    oldFw.SetLeft(from.Left() + from.Width() + 10);
    to.SetLeft(oldFw.Left() + oldFw.Width() + 10);
    newFw.SetLeft(to.Left() + to.Width() + 10);
    // Centres each label on lblUpdateMsg's middle; with integer halves an odd height leaves the
    // extra pixel below.
    for (Label* l : {&oldFw, &to, &newFw})
      l->SetTop(from.Top() + from.Height() / 2 - l->Height() / 2);
    ProgressBar& bar = main_.Get<ProgressBar>("pbar");
    // Position 180 of 0 to 360 is half, which on the 66-column bar is 33 full and 33 empty cells.
    bar.SetRange(0, 360);
    bar.SetPosition(180);
    main_.Get<Label>("lblPercent").SetCaption("50 %");
    main_.Get<Label>("lblMsg").SetCaption("Programming ....");
    main_.SetCaption("Flash Program for ORVA CD-RW  QMZ418T");
  }

  // Declaration order matters: app_ takes backend_, main_ takes app_ and keys_ takes main_, each
  // already built.
  testing::CellMeasuringBackend backend_;
  Application app_{backend_};
  Form main_{&app_, TarvoMainLayout()};
  FormKeyboard keys_{main_};
  Canvas canvas_{100, 30};
};

TEST_F(MainWindowPicture, ShowsTheWindowCentredWithItsTitle) {
  const FormPlacement place = PaintAlone(canvas_, main_, &keys_);
  // Column 10 and row 7 are where CentreIn puts an 80 by 14 box on a 100 by 29 screen.
  EXPECT_EQ(place.outer, (CellRect{10, 7, 80, 14}));
  const std::string title = canvas_.RowText(7);
  EXPECT_NE(title.find("Flash Program for ORVA CD-RW  QMZ418T"), std::string::npos) << title;
  EXPECT_NE(title.find("[x]"), std::string::npos) << title;
  // Row 20 is 7 + 14 - 1, the window's last row; columns 10 and 89 are the first and last of its
  // 80.
  EXPECT_EQ(canvas_.RowText(20).substr(0, 10), "          ");
  EXPECT_EQ(canvas_.At(10, 20).glyph, "└");
  EXPECT_EQ(canvas_.At(89, 20).glyph, "┘");
}

TEST_F(MainWindowPicture, GreysTheCloseBoxOnceCloseLeavesTheWindowMenu) {
  PaintAlone(canvas_, main_, &keys_);
  const std::optional<testing::Found> box = Find(canvas_, "[x]");
  ASSERT_TRUE(box);
  // box->col + 1 is the x inside the brackets, whose colour is compared.
  const Ink before = canvas_.At(box->col + 1, box->row).style.fg;
  main_.GetSystemMenu(false)->RemoveByPosition(5);
  main_.GetSystemMenu(false)->RemoveByPosition(5);
  // A fresh canvas, so nothing of the first painting remains.
  Canvas after(100, 30);
  PaintAlone(after, main_, &keys_);
  EXPECT_NE(after.At(box->col + 1, box->row).style.fg, before);
  EXPECT_EQ(after.At(box->col + 1, box->row).style.fg, Ink::kSilver);
}

TEST_F(MainWindowPicture, LaysOutTheListTheVersionsAndTheProgress) {
  PaintAlone(canvas_, main_, &keys_);
  const std::string screen = ScreenText(canvas_);
  const auto label = Find(canvas_, "Please select target drive");
  const auto line = Find(canvas_, "0-0-2-0 F:ORVA    CD-RW  QMZ418T   B100");
  const auto update = Find(canvas_, "Update");
  const auto close = Find(canvas_, "Close");
  ASSERT_TRUE(label && line && update && close) << screen;
  EXPECT_LT(label->row, line->row) << screen;
  EXPECT_EQ(update->row, line->row) << screen;  // the button beside the list
  EXPECT_GT(update->col, line->col + 40) << screen;
  EXPECT_GT(close->row, update->row) << screen;
  EXPECT_EQ(CountGlyph(canvas_, line->row, "▼"), 1) << screen;

  // "It will be updated from", the old revision, "To", the new one: one row, in order, apart.
  const auto from = Find(canvas_, "It will be updated from");
  ASSERT_TRUE(from) << screen;
  const std::string row = canvas_.RowText(from->row);
  // These are byte offsets in the row text; all these captions are ASCII, so they equal columns,
  // and each word must start past the previous one's end with blanks between.
  const std::size_t f = row.find("from"), o = row.find("B100"), t = row.find(" To "),
                    n = row.find("B1ZZ");
  ASSERT_TRUE(o != std::string::npos && t != std::string::npos && n != std::string::npos) << row;
  EXPECT_LT(f + 5, o) << row;
  EXPECT_LT(o + 4, t + 1) << row;
  EXPECT_LT(t + 3, n) << row;

  // The message, then the bar half full beside "50 %", inside the frame.
  const auto msg = Find(canvas_, "Programming ....");
  const auto percent = Find(canvas_, "50 %");
  ASSERT_TRUE(msg && percent) << screen;
  EXPECT_EQ(percent->row, msg->row + 1) << screen;
  // 33 + 33 fills the 66 bar columns.
  EXPECT_EQ(CountGlyph(canvas_, percent->row, "█"), 33) << screen;
  EXPECT_EQ(CountGlyph(canvas_, percent->row, "░"), 33) << screen;
  // Column 12 above the message and below the bar holds Bevel1's corners, so both lines sit inside
  // the frame.
  EXPECT_EQ(canvas_.At(12, msg->row - 1).glyph, "┌") << screen;
  EXPECT_EQ(canvas_.At(12, percent->row + 1).glyph, "└") << screen;
}

TEST_F(MainWindowPicture, DrawsTheProgressBarSmoothlyByEighths) {
  ProgressBar& bar = main_.Get<ProgressBar>("pbar");
  // The bar row is taken once at position 180; the percent caption stays "50 %", so that row holds
  // for every case.
  const auto barRow = [&] {
    Canvas c(100, 30);
    PaintAlone(c, main_, &keys_);
    return Find(c, "50 %")->row;
  };
  const int row = barRow();
  struct Case {
    int position;
    int full;
    const char* part;
  };
  // 66 columns: one is 360 / 66 positions; an eighth is 0.68 of a position.
  for (const Case& c : std::vector<Case>{{0, 0, ""}, {1, 0, "▏"}, {6, 1, "▏"}, {360, 66, ""}}) {
    // Position 1 is 1 × 66 × 8 / 360 ≈ 1.5 eighths and shows a one-eighth sliver; position 6 is ≈
    // 8.8 eighths, one full cell and a sliver; 360 fills all 66.
    bar.SetPosition(c.position);
    Canvas canvas(100, 30);
    PaintAlone(canvas, main_, &keys_);
    EXPECT_EQ(CountGlyph(canvas, row, "█"), c.full) << c.position;
    // An empty part means only the full cells are checked.
    if (*c.part) {
      EXPECT_EQ(CountGlyph(canvas, row, c.part), 1) << c.position;
    }
  }
}

TEST_F(MainWindowPicture, ShowsColoursFocusAndTheDisabledLook) {
  // A drive that may not be updated, as the window shows it.
  Label& from = main_.Get<Label>("lblUpdateMsg");
  from.SetCaption("This drive is not allowed to be updated.");
  from.SetFontColor(kMaroon);
  // With the revision labels hidden, B1ZZ must not appear.
  for (const char* name : {"lblOldFW", "lblTo", "lblNewFW"})
    main_.Get<Label>(name).SetVisible(false);
  BitBtn& update = main_.Get<BitBtn>("cmdUpdate");
  update.SetEnabled(false);
  PaintAlone(canvas_, main_, &keys_);
  const auto msg = Find(canvas_, "This drive is not allowed to be updated.");
  ASSERT_TRUE(msg) << ScreenText(canvas_);
  EXPECT_EQ(canvas_.At(msg->col, msg->row).style.fg, Ink::kMaroon);
  EXPECT_FALSE(Find(canvas_, "B1ZZ").has_value());
  // lblPercent is painted navy and bold.
  const auto navy = Find(canvas_, "50 %");
  ASSERT_TRUE(navy);
  EXPECT_EQ(canvas_.At(navy->col, navy->row).style.fg, Ink::kNavy);
  EXPECT_TRUE(canvas_.At(navy->col, navy->row).style.bold);

  // Disabled: grey, in brackets. The list has the focus: its line is highlighted.
  const auto button = Find(canvas_, "Update");
  ASSERT_TRUE(button);
  EXPECT_EQ(canvas_.At(button->col, button->row).style.fg, Ink::kGrey);
  // The list holds the focus from the start, so its chosen line has a navy background.
  const auto line = Find(canvas_, "0-0-2-0");
  EXPECT_EQ(canvas_.At(line->col, line->row).style.bg, Ink::kNavy);

  // Focus on Close: angle brackets instead of square ones.
  keys_.HandleKey({KeyCode::kTab});
  Canvas focused(100, 30);
  PaintAlone(focused, main_, &keys_);
  const auto closeBtn = Find(focused, "Close");
  const std::string row = focused.RowText(closeBtn->row);
  EXPECT_NE(row.find("<"), std::string::npos) << row;
  EXPECT_NE(row.find(">"), std::string::npos) << row;
  const auto updateBtn = Find(focused, "Update");
  EXPECT_NE(focused.RowText(updateBtn->row).find("["), std::string::npos);
}

TEST(DialogButtons, TheFocusedAndTheDefaultButtonAreToldApart) {
  testing::CellMeasuringBackend backend;
  Application app(backend);
  TReboot reboot(&app);
  reboot.Localize(0);
  FormKeyboard keys(reboot);
  Canvas canvas(80, 24);
  PaintAlone(canvas, reboot, &keys);
  const auto later = Find(canvas, "Later");
  ASSERT_TRUE(later) << ScreenText(canvas);
  // Later has the focus; Now, the default button, has double brackets.
  EXPECT_NE(canvas.RowText(later->row).find("<   Later   >  [[   Now   ]]"), std::string::npos)
      << canvas.RowText(later->row);
  // After Tab the marks swap; each button keeps its 13-column width whichever marks it has, so the
  // row found in the first painting still holds both.
  keys.HandleKey({KeyCode::kTab});
  Canvas moved(80, 24);
  PaintAlone(moved, reboot, &keys);
  EXPECT_NE(moved.RowText(later->row).find("[   Later   ]  <    Now    >"), std::string::npos)
      << moved.RowText(later->row);
}

TEST_F(MainWindowPicture, OpensTheListBelowOrAboveWhereThereIsRoom) {
  ComboBox& list = main_.Get<ComboBox>("cboDrives");
  list.AddItem(" 0-0-0-0 D:second line");
  list.AddItem(" 0-0-1-0 E:third line");
  // Enter opens the list's pop-up and Down moves its highlight to the second line.
  keys_.HandleKey({KeyCode::kEnter});
  keys_.HandleKey({KeyCode::kDown});
  PaintAlone(canvas_, main_, &keys_);
  const auto field = Find(canvas_, "QMZ418T   B100");
  const auto second = Find(canvas_, "second line");
  const auto third = Find(canvas_, "third line");
  ASSERT_TRUE(field && second && third) << ScreenText(canvas_);
  EXPECT_GT(second->row, field->row + 1);  // below the field, under the pop-up's top line
  EXPECT_EQ(third->row, second->row + 1);
  EXPECT_EQ(canvas_.At(second->col, second->row).style.bg, Ink::kNavy);  // highlighted
  EXPECT_EQ(canvas_.At(third->col, third->row).style.bg, Ink::kWhite);

  // On a screen that ends just below the list the pop-up opens upwards.
  Canvas low(80, 6);
  // Six rows leave no room below the list: the window goes to row 0 and the pop-up opens above the
  // field.
  const FormPlacement place = PaintAlone(low, main_, &keys_);
  const auto fieldLow = Find(low, "QMZ418T   B100");
  const auto secondLow = Find(low, "second line");
  ASSERT_TRUE(fieldLow && secondLow) << ScreenText(low);
  EXPECT_EQ(place.outer.row, 0);
  EXPECT_LT(secondLow->row, fieldLow->row);
}

// Every dialog in every language: each text the dialog shows is on the screen
// whole, wrapped where its label wraps, on an 80 x 24 terminal.
class DialogPicture : public ::testing::TestWithParam<int> {
 protected:
  // Paints the form on an 80 by 24 canvas and looks for its caption, every wrapped line of each
  // showing label, and each showing button's caption without its accelerator mark.
  void ExpectAllTextsShown(Form& form) {
    Canvas canvas(80, 24);
    FormKeyboard keys(form);
    PaintAlone(canvas, form, &keys);
    const std::string screen = ScreenText(canvas);
    EXPECT_NE(screen.find(form.Caption()), std::string::npos) << screen;
    for (Component* c : form.Components()) {
      if (auto* label = dynamic_cast<Label*>(c); label && label->Showing()) {
        for (const std::string& line : label->Lines())
          EXPECT_NE(screen.find(line), std::string::npos)
              << form.ClassName() << "." << c->Name() << " \"" << line << "\"\n"
              << screen;
      }
      if (auto* button = dynamic_cast<BitBtn*>(c); button && button->Showing()) {
        const std::string text = StripAccelerator(button->Caption()).text;
        EXPECT_NE(screen.find(text), std::string::npos) << c->Name() << "\n" << screen;
      }
    }
  }

  // backend_ comes first because app_ is built from it.
  testing::CellMeasuringBackend backend_;
  Application app_{backend_};
};

TEST_P(DialogPicture, UpdateConfirmationShowsEveryText) {
  TUpdateCfm cfm(&app_);
  cfm.lblOldFW->SetCaption("B100");
  cfm.lblNewFW->SetCaption("B1ZZ");
  cfm.Localize(GetParam());
  ExpectAllTextsShown(cfm);
}

TEST_P(DialogPicture, RestartWarningShowsEveryText) {
  TReboot reboot(&app_);
  reboot.Localize(GetParam());
  ExpectAllTextsShown(reboot);
}

TEST_P(DialogPicture, RestartDialogShowsEveryText) {
  TRebootZEMO zemo(&app_);
  zemo.Localize(GetParam());
  ExpectAllTextsShown(zemo);
}

// Runs each DialogPicture test for languages 0, 1 and 2, named by language.
INSTANTIATE_TEST_SUITE_P(Languages, DialogPicture, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1   ? "Chinese"
                                              : info.param == 2 ? "Japanese"
                                                                : "English");
                         });

TEST(FormPicture, DrawsWithoutColoursOrUnicodeWhereTheTerminalHasNone) {
  testing::CellMeasuringBackend backend;
  Application app(backend);
  TUpdateCfm cfm(&app);
  cfm.Localize(0);
  FormKeyboard keys(cfm);
  Canvas canvas(80, 24);
  // Colours off and the second flag false; every cell must then keep default inks and hold only
  // ASCII bytes.
  const Theme plain{ColourMode::kNone, false};
  const FormPlacement place = PaintAlone(canvas, cfm, &keys, plain);
  for (int row = 0; row < canvas.Rows(); ++row)
    for (int col = 0; col < canvas.Cols(); ++col) {
      const Cell& cell = canvas.At(col, row);
      EXPECT_EQ(cell.style.fg, Ink::kDefault);
      EXPECT_EQ(cell.style.bg, Ink::kDefault);
      // Bytes of non-ASCII UTF-8 have the high bit set, so they read as negative where char is
      // signed.
      for (char ch : cell.glyph) EXPECT_GE(ch, 0) << "non-ASCII at " << col << "," << row;
    }
  // The focused button (the default one, Update) stands out in reverse video.
  const auto cancel = Find(canvas, "Cancel");
  ASSERT_TRUE(cancel) << ScreenText(canvas);
  // Update is searched for from Cancel's row and must lie on that same row.
  const auto ok = Find(canvas, "Update", cancel->row);
  ASSERT_TRUE(ok && ok->row == cancel->row) << ScreenText(canvas);
  EXPECT_TRUE(canvas.At(ok->col, ok->row).style.reverse);
  EXPECT_FALSE(canvas.At(cancel->col, cancel->row).style.reverse);
  // Bottom() - 1 is the frame's last row, whose left corner is drawn as the ASCII +.
  EXPECT_EQ(canvas.At(place.outer.col, place.outer.Bottom() - 1).glyph, "+");
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
