// Controls on a form without an application: the model alone.
#include <gtest/gtest.h>

#include "tests/toolkit/SampleForm.h"
#include "toolkit/GroupBox.h"

namespace tarvo::toolkit {
namespace {

using testing::SampleForm;
using testing::SampleLayout;

// Each case rebuilds the layout and the form, so one case's alignment and caption never reach the
// next. The design box is 10,10 40x13 and "Longer" measures 36 wide. Right alignment keeps the
// right edge at 10 + 40 = 50, so the new left is 50 - 36 = 14. Centring keeps the centre at 10 +
// 40 / 2 = 30, so the new left is 30 - 36 / 2 = 12. Without auto-size the box keeps its width of
// 40.
TEST(Label, SizesItselfToItsTextByAlignment) {
  struct Case {
    const char* name;
    Alignment alignment;
    bool autoSize;
    Rect expected;  // design 10,10 40x13; new text "Longer" of 36 x 13 pixels
  } cases[] = {
      {"left keeps its left edge", Alignment::kLeft, true, {10, 10, 36, 13}},
      {"right keeps its right edge", Alignment::kRight, true, {14, 10, 36, 13}},
      {"centred keeps its centre", Alignment::kCenter, true, {12, 10, 36, 13}},
      {"no auto-size keeps its box", Alignment::kLeft, false, {10, 10, 40, 13}},
  };
  for (const Case& c : cases) {
    FormResource layout = SampleLayout();
    // Index 0 is the label in the sample layout, which is the control that form.label() returns.
    layout.controls[0].alignment = c.alignment;
    layout.controls[0].autoSize = c.autoSize;
    SampleForm form(nullptr, layout);
    // The design size stands until the text or the font changes.
    EXPECT_EQ(form.label().Bounds(), (Rect{10, 10, 40, 13})) << c.name;
    // Setting the caption is what triggers the resize. Before this call the label still has its
    // design box.
    form.label().SetCaption("Longer");
    EXPECT_EQ(form.label().Bounds(), c.expected) << c.name;
  }
}

// The font change alone resizes the label to the bold width of "Text". Word wrap then keeps that
// width of 28 and grows the label downwards.
TEST(Label, FontChangeResizesAndWordWrapGrowsDownwards) {
  SampleForm form(nullptr);
  Label& l = form.label();
  Font bold = l.GetFont();
  bold.style.bold = true;
  l.SetFont(bold);
  EXPECT_EQ(l.Width(), 28);  // "Text": 4 x (6 + 1)
  l.SetWordWrap(true);
  // At 7 pixels a character even "one two" needs 49 pixels, more than 28, so each word gets a line
  // of its own. "three" needs 35 pixels and still stays whole, so four lines of 13 give a height
  // of 52.
  l.SetCaption("one two three four");
  EXPECT_EQ(l.Width(), 28);  // keeps its width
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(l.Height(), 4 * 13);
}

// Only SelectByUser fires the change event. SetItemIndex sets the index quietly and turns any
// index outside the items into -1, while SelectByUser throws out_of_range for such an index.
TEST(ComboBox, OnlyAUsersChoiceFiresTheChangeEvent) {
  SampleForm form(nullptr);
  ComboBox& list = form.list();
  list.AddItem("a");
  list.AddItem("b");
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(1);
  list.SetItemIndex(0);
  EXPECT_EQ(list.ItemIndex(), 0);
  // gtest evaluates the streamed message only when the check fails, so calls[0] is read only when
  // calls holds an entry.
  EXPECT_TRUE(form.calls.empty()) << "a selection made in code fired " << form.calls[0];
  list.SelectByUser(1);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"listChange(list)"}));
  EXPECT_THROW(list.SelectByUser(2), std::out_of_range);
  list.SetItemIndex(5);
  EXPECT_EQ(list.ItemIndex(), -1);  // out of range selects nothing
  list.SetItemIndex(1);
  // Clearing the items also resets the selection of 1 back to -1.
  list.ClearItems();
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(list.ItemIndex(), -1);
}

// The position is clamped to the range: 400 becomes 360 and -5 becomes 0. StepIt at the maximum
// wraps to the minimum, 0, rather than stopping there. Lowering the maximum below the position, as
// with 300 against 100, pulls the position down to the new maximum.
TEST(ProgressBar, StaysInRangeAndStartsOverPastTheMaximum) {
  SampleForm form(nullptr);
  ProgressBar& bar = form.bar();
  bar.SetRange(0, 360);
  bar.SetStep(1);
  bar.SetPosition(400);
  EXPECT_EQ(bar.Position(), 360);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 0);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 1);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(300);
  bar.SetMax(100);
  EXPECT_EQ(bar.Position(), 100);
}

// The button kind sets the default and cancel roles and the modal result the form receives. It
// also sets the caption when the design gives none and whether a glyph is drawn, which is only
// when the kind is not custom. A Close-kind button runs no handler and hides the form instead.
TEST(BitBtn, KindsDecideResultRoleAndWhetherTheHandlerRuns) {
  struct Case {
    const char* button;
    ModalResult result;  // handed to the form before the handler runs
    bool isDefault;
    bool isCancel;
    const char* handler;  // empty: none runs
    const char* caption;  // the kind's own when the design gives none
    bool closesForm;
  } cases[] = {
      {"ok", ModalResult::kOk, true, false, "okClick(ok)", "OK", false},
      {"cancel", ModalResult::kCancel, false, true, "cancelClick(cancel)", "Cancel", false},
      {"yes", ModalResult::kYes, true, false, "yesClick(yes)", "&Yes", false},
      {"close", ModalResult::kNone, false, false, "", "&Close", true},
      {"custom", ModalResult::kNone, false, false, "customClick(custom)", "Go", false},
  };
  for (const Case& c : cases) {
    SampleForm form(nullptr);
    // The form is shown first so that "shown(Sample)" heads every call list, and so that a Close
    // button has a visible form to hide.
    form.Show();
    BitBtn& b = form.button(c.button);
    EXPECT_EQ(b.IsDefault(), c.isDefault) << c.button;
    EXPECT_EQ(b.IsCancel(), c.isCancel) << c.button;
    EXPECT_EQ(b.Caption(), c.caption) << c.button;
    EXPECT_EQ(b.Glyph().Empty(), b.GetKind() == ButtonKind::kCustom) << c.button;
    b.Click();
    std::vector<std::string> expected = {"shown(Sample)"};
    // An empty handler string starts with its terminating zero, so no handler call is expected.
    if (*c.handler) expected.push_back(c.handler);
    EXPECT_EQ(form.calls, expected) << c.button;
    EXPECT_EQ(form.GetModalResult(), c.result) << c.button;
    EXPECT_EQ(form.Visible(), !c.closesForm) << c.button;
  }
}

// ClickByUser returns false and runs no handler while the button is disabled or hidden. Clearing
// the calls after Show drops the "shown" entry.
TEST(BitBtn, UserClicksOnlyReachEnabledShowingButtons) {
  SampleForm form(nullptr);
  form.Show();
  form.calls.clear();
  BitBtn& b = form.button("custom");
  b.SetEnabled(false);
  EXPECT_FALSE(b.ClickByUser());
  b.SetEnabled(true);
  b.SetVisible(false);
  EXPECT_FALSE(b.ClickByUser());
  b.SetVisible(true);
  EXPECT_TRUE(b.ClickByUser());
  EXPECT_EQ(form.calls, (std::vector<std::string>{"customClick(custom)"}));
}

// The form is never shown here, yet Enter and Escape still press the buttons. Both ok and yes are
// default buttons, so disabling ok hands Enter to yes. Once yes is hidden and cancel disabled,
// neither key finds a button and both return false.
TEST(Form, EnterAndEscapePressTheDefaultAndCancelButtons) {
  SampleForm form(nullptr);
  EXPECT_TRUE(form.PressEnter());  // the first enabled default button: ok
  EXPECT_TRUE(form.PressEscape());
  EXPECT_EQ(form.calls, (std::vector<std::string>{"okClick(ok)", "cancelClick(cancel)"}));
  form.button("ok").SetEnabled(false);
  form.calls.clear();
  EXPECT_TRUE(form.PressEnter());  // now yes
  EXPECT_EQ(form.calls, (std::vector<std::string>{"yesClick(yes)"}));
  form.button("yes").SetVisible(false);
  form.button("cancel").SetEnabled(false);
  EXPECT_FALSE(form.PressEnter());
  EXPECT_FALSE(form.PressEscape());
}

// Returns the name of the active control, or "(none)" when there is none, so that a focus can be
// compared as a string.
std::string Focused(const Form& form) {
  const Control* c = form.ActiveControl();
  return c ? c->Name() : "(none)";
}

TEST(Form, OpensWithTheFocusOnItsFirstControlInTabOrder) {
  // Declared order: the list first, then the buttons.
  SampleForm declared(nullptr);
  // The label is declared before the list but cannot take the focus, so the focus lands on the
  // list.
  declared.Show();
  EXPECT_EQ(Focused(declared), "list");
  // A tab order given in the design comes before the declared order.
  FormResource layout = SampleLayout();
  for (ControlResource& r : layout.controls) {
    if (r.name == "close") r.tabOrder = 0;
    if (r.name == "list") r.tabOrder = 1;
  }
  SampleForm ordered(nullptr, layout);
  // The focus is already set when the form is constructed, before any Show.
  EXPECT_EQ(Focused(ordered), "close");
  ordered.button("close").SetEnabled(false);
  // Show picks the focus again: close is disabled, so the next control in tab order, the list,
  // takes it.
  ordered.Show();  // opens on the first control that can take the focus
  EXPECT_EQ(Focused(ordered), "list");
}

// Enter goes to the focused button if there is one, and otherwise to the default button. A focused
// Close-kind button hides the form without adding a call, so the list stays at three entries.
TEST(Form, EnterPressesTheFocusedButtonElseTheDefaultOne) {
  SampleForm form(nullptr);
  form.Show();
  // The focus is on the list: Enter is the default button's.
  EXPECT_EQ(form.EnterButton(), &form.button("ok"));
  EXPECT_TRUE(form.SetActiveControl(&form.button("custom")));
  EXPECT_TRUE(form.PressEnter());
  EXPECT_TRUE(form.SetActiveControl(&form.button("cancel")));
  EXPECT_TRUE(form.PressEnter());
  EXPECT_EQ(form.calls, (std::vector<std::string>{"shown(Sample)", "customClick(custom)",
                                                  "cancelClick(cancel)"}));
  // A focused Close-kind button closes its form and runs no handler.
  EXPECT_TRUE(form.SetActiveControl(&form.button("close")));
  EXPECT_TRUE(form.PressEnter());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.calls.size(), 3u);
}

TEST(Form, TheFocusGoesOnlyToEnabledShowingListsAndButtonsAndMovesOn) {
  SampleForm form(nullptr);
  form.Show();
  // Labels cannot take the focus, and neither can a disabled button. A refused request leaves the
  // focus where it was.
  EXPECT_FALSE(form.SetActiveControl(&form.label()));
  form.button("yes").SetEnabled(false);
  EXPECT_FALSE(form.SetActiveControl(&form.button("yes")));
  EXPECT_EQ(Focused(form), "list");
  // Tab order, round the end both ways, past the disabled button.
  std::vector<std::string> seen;
  // Starting from the list, six forward steps give ok, cancel, close, custom and the list, then ok
  // again. Yes is skipped because it is disabled.
  for (int i = 0; i < 6; ++i) {
    form.SelectNext(true);
    seen.push_back(Focused(form));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ok", "cancel", "close", "custom", "list", "ok"}));
  // Two steps backwards from ok go to the list and then wrap round to custom.
  form.SelectNext(false);
  form.SelectNext(false);
  EXPECT_EQ(Focused(form), "custom");
  // The focused button is disabled: the next one in tab order has the focus
  // at once, and keeps it when the first comes back.
  EXPECT_TRUE(form.SetActiveControl(&form.button("cancel")));
  // Hiding the focused cancel button moves the focus straight to close, the next control in tab
  // order.
  form.button("cancel").SetVisible(false);
  EXPECT_EQ(Focused(form), "close");
  form.button("cancel").SetVisible(true);
  EXPECT_EQ(Focused(form), "close");
  // Nothing can take it: none, and Enter is the default button's again.
  for (const char* b : {"ok", "cancel", "close", "custom"}) form.button(b).SetEnabled(false);
  // Once the list is disabled as well, no control can take the focus, and EnterButton returns null
  // even though a default button exists.
  form.list().SetEnabled(false);
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(form.EnterButton(), nullptr);
}

// A faulty resource makes the form constructor throw a logic_error whose message contains the
// cause. Index 4 is "inner", whose parent here becomes the label, which is not a group box.
// Renaming index 1 to "label" gives that name twice.
TEST(Form, ResourceErrorsNameTheirCause) {
  struct Case {
    const char* name;
    void (*spoil)(FormResource&);
    const char* message;
  } cases[] = {
      {"missing handler",
       [](FormResource& f) {
         f.events.push_back({"ok", EventKind::kClick, "nowhere"});
       },
       "no handler nowhere"},
      {"unknown control",
       [](FormResource& f) {
         f.events.push_back({"ghost", EventKind::kClick, "okClick"});
       },
       "unknown control ghost"},
      {"parent is no group box", [](FormResource& f) { f.controls[4].parent = "label"; },
       "parent label of inner"},
      {"name twice", [](FormResource& f) { f.controls[1].name = "label"; }, "label twice"},
  };
  for (const Case& c : cases) {
    FormResource layout = SampleLayout();
    c.spoil(layout);
    try {
      SampleForm form(nullptr, layout);
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  SampleForm form(nullptr);
  // Get throws for a name whose control is of another type, like the list, as well as for a name
  // that does not exist.
  EXPECT_THROW(form.Get<Label>("list"), std::logic_error);
  EXPECT_THROW(form.Get<Label>("nothing"), std::logic_error);
}

TEST(Form, NestedControlsAndFrameSizes) {
  FormResource layout = SampleLayout();
  SampleForm outer(nullptr, layout);
  // The inner label's parent is the group box, and its client bounds are given as 15,95.
  EXPECT_EQ(outer.Get<Label>("inner").Parent(), &outer.Get<GroupBox>("group"));
  EXPECT_EQ(outer.Get<Label>("inner").ClientBounds(), (Rect{15, 95, 30, 13}));
  // The design size of 300x200 is the frame. The default border takes 8 pixels across and 8 down,
  // and the caption takes 19 more, giving 292 by 173.
  EXPECT_EQ(outer.ClientWidth(), 300 - 8);
  EXPECT_EQ(outer.ClientHeight(), 200 - 8 - 19);
  layout.clientSize = true;
  layout.borderStyle = BorderStyle::kSingle;
  // With clientSize the design size becomes the client area instead. The single border adds 306 -
  // 300 = 6 across, and 225 - 200 = 25 down, which is the 6 of the border plus the 19 of the
  // caption.
  SampleForm client(nullptr, layout);
  EXPECT_EQ(client.Width(), 306);
  EXPECT_EQ(client.Height(), 225);
  EXPECT_EQ(client.ClientWidth(), 300);
  EXPECT_EQ(client.ClientHeight(), 200);
}

TEST(WindowMenu, RemovingCloseMakesTheFormIgnoreCloseRequests) {
  SampleForm form(nullptr);
  form.Show();
  WindowMenu* menu = form.GetSystemMenu(false);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Entries().size(), 7u);
  // Positions 5 and then 5 again: the separator, then Close.
  EXPECT_TRUE(menu->RemoveByPosition(5));
  EXPECT_TRUE(menu->RemoveByPosition(5));
  // After two removals five entries are left, at positions 0 to 4, so position 5 no longer exists
  // and the removal fails.
  EXPECT_FALSE(menu->RemoveByPosition(5));
  EXPECT_FALSE(menu->Has(MenuCommand::kClose));
  EXPECT_FALSE(menu->Has(MenuCommand::kSeparator));
  EXPECT_EQ(menu->Entries().size(), 5u);
  // Without a Close entry the request is refused and the form stays visible.
  EXPECT_FALSE(form.RequestClose());
  EXPECT_TRUE(form.Visible());
  // Reverting brings Close back, and the request is honoured.
  EXPECT_EQ(form.GetSystemMenu(true), nullptr);
  EXPECT_TRUE(form.RequestClose());
  EXPECT_FALSE(form.Visible());

  FormResource bare = SampleLayout();
  bare.borderIcons.systemMenu = false;
  // When the design has no system menu, there is no menu to get, and close requests are refused.
  SampleForm noMenu(nullptr, bare);
  noMenu.Show();
  EXPECT_EQ(noMenu.GetSystemMenu(false), nullptr);
  EXPECT_FALSE(noMenu.RequestClose());
}

}  // namespace
}  // namespace tarvo::toolkit
