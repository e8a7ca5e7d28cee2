// The Windows front-end on a screen (under wine, an X server such as Xvfb):
// the windows a form gets, their texts and fonts from the UTF-8 model, the
// user's clicks and choices through the window system's own messages, the
// window menu, the message boxes of the standard dialogs, and a modal form.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/ExecutionStateInhibitor.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Backend.h"

// After <windows.h>, which it needs.
#include <commctrl.h>

namespace tarvo::toolkit::win32 {
namespace {

// "Update and restart?" in Japanese, as the catalogue stores it.
constexpr const char* kJapanese =
    "\xE6\x9B\xB4\xE6\x96\xB0\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F";

// These colours and sizes are checked on the real windows. kMaroon must arrive as text colour
// RGB(128, 0, 0) and size 11 as a LOGFONT height of -11. kGothic must give navy, the Shift-JIS
// charset and -12.
const Font kTahoma{"Tahoma", 11, {true, false, false}, kDefaultCharset, kMaroon};
const Font kGothic{"MS Gothic", 12, {}, kShiftJisCharset, kNavy};

// Because clientSize is set, the size is the client area, which the first test compares with
// ClientWidth and ClientHeight. The labels are only 10 wide here because they size themselves to
// their text.
FormResource SampleResource() {
  FormResource f{
      .className = "TSample",
      .name = "Sample",
      .caption = "Sample",
      .size = {320, 200},
      .clientSize = true,
      .designedBounds = {40, 40, 0, 0},
      .borderStyle = BorderStyle::kSizeable,
      .borderIcons = {.systemMenu = true, .minimize = false, .maximize = false},
  };
  // cmdCancel has no caption, so its window text "Cancel" comes from its button kind. cmdOK's
  // caption "Update" is what its window shows instead.
  f.controls = {
      {.kind = ControlKind::kLabel,
       .name = "lblEnglish",
       .bounds = {8, 8, 10, 13},
       .caption = "Detected drives :",
       .font = kTahoma},
      {.kind = ControlKind::kLabel,
       .name = "lblJapanese",
       .bounds = {8, 28, 10, 13},
       .caption = kJapanese,
       .font = kGothic},
      {.kind = ControlKind::kComboBox,
       .name = "cboList",
       .bounds = {8, 48, 200, 21},
       .comboStyle = ComboStyle::kDropDownList},
      {.kind = ControlKind::kProgressBar, .name = "pgbBar", .bounds = {8, 76, 200, 16}},
      {.kind = ControlKind::kGroupBox, .name = "grpBox", .bounds = {220, 8, 90, 80}},
      {.kind = ControlKind::kLabel,
       .name = "lblInside",
       .parent = "grpBox",
       .bounds = {6, 16, 10, 13},
       .caption = "inside"},
      {.kind = ControlKind::kBevel, .name = "bvlLine", .bounds = {8, 100, 300, 2}},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdOK",
       .bounds = {8, 160, 90, 25},
       .caption = "Update",
       .buttonKind = ButtonKind::kOk},
      {.kind = ControlKind::kBitBtn,
       .name = "cmdCancel",
       .bounds = {110, 160, 90, 25},
       .buttonKind = ButtonKind::kCancel},
      {.kind = ControlKind::kTimer, .name = "tmrTimer", .interval = 100, .timerEnabled = false},
  };
  // Each event names its handler by a string. These strings must match the ones SampleForm's
  // Connect binds to member functions.
  f.events = {{"cmdOK", EventKind::kClick, "OkClick"},
              {"cmdCancel", EventKind::kClick, "CancelClick"},
              {"cboList", EventKind::kChange, "ListChange"}};
  return f;
}

class SampleForm : public Form {
 public:
  explicit SampleForm(Object* owner) : Form(owner, Resource()) {
    Connect<SampleForm>({{"OkClick", &SampleForm::OkClick},
                         {"CancelClick", &SampleForm::CancelClick},
                         {"ListChange", &SampleForm::ListChange}});
  }
  // The handlers only record what happened, so a test can check which events ran and when. changes
  // keeps the list's ItemIndex as it was at each change.
  void OkClick(Object*) { clicks.push_back("ok"); }
  void CancelClick(Object*) { clicks.push_back("cancel"); }
  void ListChange(Object*) { changes.push_back(Get<ComboBox>("cboList").ItemIndex()); }

  std::vector<std::string> clicks;
  std::vector<int> changes;

 private:
  // The resource is built once on first use and shared by every SampleForm, so it outlives any
  // form made from it.
  static const FormResource& Resource() {
    static const FormResource r = SampleResource();
    return r;
  }
};

// This is a fixed-border dialog with no window-menu icons and a single Yes button. The modal test
// finds that button by its caption "&Yes" and clicks it.
FormResource DialogResource() {
  FormResource f{
      .className = "TDialog",
      .name = "Dialog",
      .caption = "Dialog",
      .size = {200, 80},
      .clientSize = true,
      .position = FormPosition::kScreenCenter,
      .borderStyle = BorderStyle::kDialog,
      .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
  };
  f.controls = {{.kind = ControlKind::kBitBtn,
                 .name = "cmdYes",
                 .bounds = {8, 40, 90, 25},
                 .buttonKind = ButtonKind::kYes}};
  return f;
}

class DialogForm : public Form {
 public:
  explicit DialogForm(Object* owner) : Form(owner, Resource()) {}

 private:
  static const FormResource& Resource() {
    static const FormResource r = DialogResource();
    return r;
  }
};

// Class names longer than 63 characters are cut off, which is enough for the classes compared
// here.
std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  ::GetClassNameW(w, name, 64);
  return name;
}

// Texts longer than 255 characters are cut off; every text these tests read is shorter.
std::wstring TextOf(HWND w) {
  wchar_t text[256] = {};
  ::GetWindowTextW(w, text, 256);
  return text;
}

// Waits (in real time) for a top-level window of a class and caption.
HWND AwaitWindow(const wchar_t* className, const wchar_t* caption) {
  // This tries 200 times at 25 ms intervals, about five seconds in all, and returns null if no
  // visible match appears. FindWindowW finds only top-level windows.
  for (int i = 0; i < 200; ++i) {
    HWND w = ::FindWindowW(className, caption);
    if (w && ::IsWindowVisible(w)) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return nullptr;
}

class Win32FrontEndTest : public ::testing::Test {
 protected:
  // Showing the form and running one message pass creates its system windows before WindowOf is
  // asked for them. The asserts stop any test whose form got no window.
  void SetUp() override {
    form_ = app_.CreateForm<SampleForm>();
    form_->Show();
    app_.ProcessMessages();
    window_ = backend_.WindowOf(*form_);
    ASSERT_NE(window_, nullptr);
    ASSERT_NE(window_->Handle(), nullptr);
  }

  // This gives null both for a control with no ControlWindow (the timer) and for one the form
  // draws itself without its own handle (the bevel).
  HWND Child(std::string_view name) const {
    ControlWindow* c = window_->ControlOf(name);
    return c ? c->Handle() : nullptr;
  }

  // backend_ is declared before app_, so it is built before app_ receives it and destroyed after
  // app_.
  Win32Backend backend_;
  Application app_{backend_};
  SampleForm* form_ = nullptr;
  FormWindow* window_ = nullptr;
};

TEST_F(Win32FrontEndTest, EachControlIsASystemWindowInItsPlace) {
  HWND form = window_->Handle();
  EXPECT_TRUE(::IsWindowVisible(form));
  EXPECT_EQ(TextOf(form), L"Sample");
  RECT client;
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, form_->ClientWidth());
  EXPECT_EQ(client.bottom, form_->ClientHeight());

  struct Case {
    const char* name;
    const wchar_t* className;
    LONG style;  // bits that must be set
  } cases[] = {
      {"lblEnglish", L"Static", SS_NOPREFIX},     {"lblJapanese", L"Static", SS_NOPREFIX},
      {"cboList", L"ComboBox", CBS_DROPDOWNLIST}, {"pgbBar", PROGRESS_CLASSW, 0},
      {"grpBox", L"Button", BS_GROUPBOX},         {"cmdOK", L"Button", BS_OWNERDRAW},
      {"cmdCancel", L"Button", BS_OWNERDRAW},
  };
  // The style is checked as a mask, so other bits may be set as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Child(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(::GetParent(w), form);
    // The comparison ignores case, as Windows does for class names, and prints the actual name on
    // failure.
    EXPECT_EQ(_wcsicmp(ClassOf(w).c_str(), c.className), 0) << Narrow(ClassOf(w));
    EXPECT_EQ(::GetWindowLongW(w, GWL_STYLE) & c.style, c.style);
    EXPECT_TRUE(::IsWindowVisible(w));
    // Where the model puts it, in the form's client area (a label inside the
    // group box too).
    const auto& model = form_->Get<Control>(c.name);
    RECT r;
    ::GetWindowRect(w, &r);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, model.ClientBounds().left);
    EXPECT_EQ(r.top, model.ClientBounds().top);
    EXPECT_EQ(r.right - r.left, model.Width());
  }
  EXPECT_EQ(window_->ControlOf("bvlLine")->Handle(), nullptr);  // drawn by the form
  EXPECT_EQ(window_->ControlOf("tmrTimer"), nullptr);
}

// Moving the window through the system and then changing the model must not put the window back
// where it was designed. The new caption arrives, but the position stays.
TEST_F(Win32FrontEndTest, TheWindowStaysWhereTheUserMovesIt) {
  HWND form = window_->Handle();
  RECT before;
  ::GetWindowRect(form, &before);
  ::SetWindowPos(form, nullptr, before.left + 37, before.top + 21, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  form_->SetCaption("Moved");
  form_->Get<Label>("lblEnglish").SetCaption("repainted");
  app_.ProcessMessages();
  RECT after;
  ::GetWindowRect(form, &after);
  EXPECT_EQ(after.left, before.left + 37);
  EXPECT_EQ(after.top, before.top + 21);
  EXPECT_EQ(TextOf(form), L"Moved");
}

TEST_F(Win32FrontEndTest, TextsAndFontsComeFromTheModel) {
  EXPECT_EQ(TextOf(Child("lblEnglish")), L"Detected drives :");
  EXPECT_EQ(TextOf(Child("lblJapanese")), Widen(kJapanese));
  EXPECT_EQ(TextOf(Child("cmdOK")), L"Update");
  EXPECT_EQ(TextOf(Child("cmdCancel")), L"Cancel");

  struct Case {
    const char* name;
    const wchar_t* face;
    BYTE charset;
    // A negative LOGFONT height gives the character height, so a font of size 11 should read back
    // as -11.
    LONG height;
  } cases[] = {{"lblEnglish", L"Tahoma", DEFAULT_CHARSET, -11},
               {"lblJapanese", L"MS Gothic", SHIFTJIS_CHARSET, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(Child(c.name), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW lf = {};
    ASSERT_GT(::GetObjectW(font, sizeof lf, &lf), 0);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfCharSet, c.charset);
    EXPECT_EQ(lf.lfHeight, c.height);
  }

  // A text changed in the model reaches the window when the application paints.
  form_->Get<Label>("lblEnglish").SetCaption("Firmware is up to date.");
  app_.ProcessMessages();
  EXPECT_EQ(TextOf(Child("lblEnglish")), L"Firmware is up to date.");
}

// MeasureText gives the width of the widest line and one line height per line. "WWWW\nWW" is as
// wide as "WWWW" and twice as tall, and an empty text still has one line's height.
TEST_F(Win32FrontEndTest, LabelsSizeThemselvesWithTheSystemsFonts) {
  auto& label = form_->Get<Label>("lblEnglish");
  const Size one = backend_.MeasureText("WWWW", kTahoma);
  const Size narrow = backend_.MeasureText("iiii", kTahoma);
  const Size two = backend_.MeasureText("WWWW\nWW", kTahoma);
  EXPECT_GT(one.width, narrow.width);
  EXPECT_EQ(two.width, one.width);
  EXPECT_EQ(two.height, 2 * one.height);
  EXPECT_GT(backend_.MeasureText("", kTahoma).height, 0);
  // The label takes the measured size at once, without a message pass.
  label.SetCaption("WWWW");
  EXPECT_EQ(label.Width(), one.width);
  EXPECT_EQ(label.Height(), one.height);
}

TEST_F(Win32FrontEndTest, LabelColoursReachTheSystemsDrawing) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  struct Case {
    const char* name;
    COLORREF text;
  } cases[] = {{"lblEnglish", RGB(128, 0, 0)}, {"lblJapanese", RGB(0, 0, 128)}};
  // The form answers WM_CTLCOLORSTATIC by setting the label's text colour and the button-face
  // background on the device context it is given. The test reads both back from a memory DC.
  for (const Case& c : cases) {
    ::SendMessageW(window_->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(Child(c.name)));
    EXPECT_EQ(::GetTextColor(dc), c.text) << c.name;
    EXPECT_EQ(::GetBkColor(dc), ::GetSysColor(COLOR_BTNFACE)) << c.name;
  }
  ::DeleteDC(dc);
}

// Items and a selection set through the model reach the combo box after a message pass. A
// selection set by the model raises no change event.
TEST_F(Win32FrontEndTest, ListLinesAndSelectionFollowTheModelWithoutAChangeEvent) {
  auto& list = form_->Get<ComboBox>("cboList");
  list.AddItem(" 0-0-1-0 E:ORVA    CD-RW  QMZ418T   B100");
  list.AddItem(" 1-0-0-0 F:OTHER   DVD-ROM X        1.00");
  list.SetItemIndex(1);
  app_.ProcessMessages();
  HWND combo = Child("cboList");
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  wchar_t line[64] = {};
  ::SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, L" 0-0-1-0 E:ORVA    CD-RW  QMZ418T   B100");
  EXPECT_TRUE(form_->changes.empty());

  // The user's choice: the list tells its form, and the change event runs in
  // the message loop.
  ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
  ::SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  // CB_SETCURSEL sends no notification by itself, so the test sends the CBN_SELCHANGE a user's
  // pick would send. The handler runs only in the next message pass, not inside SendMessage.
  EXPECT_TRUE(form_->changes.empty());
  app_.ProcessMessages();
  EXPECT_EQ(form_->changes, std::vector<int>{0});
  EXPECT_EQ(list.ItemIndex(), 0);

  // Clearing the model empties the system list after a message pass.
  list.ClearItems();
  app_.ProcessMessages();
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(Win32FrontEndTest, ButtonsClickOnlyWhileEnabled) {
  HWND ok = Child("cmdOK");
  ::SendMessageW(ok, BM_CLICK, 0, 0);
  app_.ProcessMessages();
  EXPECT_EQ(form_->clicks, std::vector<std::string>{"ok"});

  // A disabled button window ignores BM_CLICK, so the click count stays at one.
  form_->Get<BitBtn>("cmdOK").SetEnabled(false);
  app_.ProcessMessages();
  EXPECT_FALSE(::IsWindowEnabled(ok));
  ::SendMessageW(ok, BM_CLICK, 0, 0);
  app_.ProcessMessages();
  EXPECT_EQ(form_->clicks.size(), 1u);

  // Hiding the button in the model hides its system window after a message pass.
  form_->Get<BitBtn>("cmdCancel").SetVisible(false);
  app_.ProcessMessages();
  EXPECT_FALSE(::IsWindowVisible(Child("cmdCancel")));
}

TEST_F(Win32FrontEndTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
  // The keys go through the dialog-box handling of the form's window.
  ::SendMessageW(window_->Handle(), WM_COMMAND, IDOK, 0);
  ::SendMessageW(window_->Handle(), WM_COMMAND, IDCANCEL, 0);
  // cmdOK has kind kOk and cmdCancel has kind kCancel. Both handlers have run by the end of this
  // pass, in the order the commands were sent.
  app_.ProcessMessages();
  EXPECT_EQ(form_->clicks, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(Win32FrontEndTest, ProgressBarShowsRangeAndPosition) {
  auto& bar = form_->Get<ProgressBar>("pgbBar");
  bar.SetRange(0, 360);
  bar.SetPosition(90);
  app_.ProcessMessages();
  HWND w = Child("pgbBar");
  // PBM_GETRANGE returns the low end when given TRUE and the high end when given FALSE.
  EXPECT_EQ(::SendMessageW(w, PBM_GETRANGE, TRUE, 0), 0);     // low
  EXPECT_EQ(::SendMessageW(w, PBM_GETRANGE, FALSE, 0), 360);  // high
  EXPECT_EQ(::SendMessageW(w, PBM_GETPOS, 0, 0), 90);
  // StepBy adds to the current position: 90 + 10 = 100.
  bar.StepBy(10);
  app_.ProcessMessages();
  EXPECT_EQ(::SendMessageW(w, PBM_GETPOS, 0, 0), 100);
}

TEST_F(Win32FrontEndTest, WithoutItsCloseEntryTheWindowStaysOpen) {
  HWND form = window_->Handle();
  HMENU menu = ::GetSystemMenu(form, FALSE);
  ASSERT_NE(menu, nullptr);
  // The system may add entries of its own after the standard seven.
  const int entries = ::GetMenuItemCount(menu);
  ASSERT_GE(entries, 7);
  // In the standard menu, position 5 is the separator and position 6 is Close.
  EXPECT_EQ(::GetMenuItemID(menu, 5), 0u);  // separator
  EXPECT_EQ(::GetMenuItemID(menu, 6), static_cast<UINT>(SC_CLOSE));
  WindowMenu* model = form_->GetSystemMenu(false);
  ASSERT_NE(model, nullptr);
  // Removing position 5 twice takes out the separator and then Close, which has moved up to 5.
  // Afterwards GetMenuState returns -1 for SC_CLOSE while Move is still there.
  model->RemoveByPosition(5);
  model->RemoveByPosition(5);
  app_.ProcessMessages();
  menu = ::GetSystemMenu(form, FALSE);
  EXPECT_EQ(::GetMenuItemCount(menu), entries - 2);
  EXPECT_EQ(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(::GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));

  ::SendMessageW(form, WM_CLOSE, 0, 0);
  app_.ProcessMessages();
  // With Close gone from the menu, WM_CLOSE leaves the main form open and the application running.
  EXPECT_FALSE(app_.Terminated());
  EXPECT_TRUE(::IsWindowVisible(form));

  // Back to the standard menu: Close closes the main window again.
  form_->GetSystemMenu(true);
  app_.ProcessMessages();
  EXPECT_EQ(::GetMenuItemCount(::GetSystemMenu(form, FALSE)), entries);
  ::SendMessageW(form, WM_CLOSE, 0, 0);
  app_.ProcessMessages();
  // Closing the main form now ends the application.
  EXPECT_TRUE(app_.Terminated());
}

// While firmware is written the hold on sleep and shutdown finds the main
// window by its thread, not through the front-end, and marks it: the window
// then refuses to let the session end, so that Windows shows the reason.
TEST_F(Win32FrontEndTest, WhileFirmwareIsWrittenTheWindowRefusesTheEndOfTheSession) {
  HWND form = window_->Handle();
  auto* dialog = app_.CreateForm<DialogForm>();
  dialog->Show();  // an owned window of the same thread is not the main one
  app_.ProcessMessages();
  // ThreadMainWindow answers per thread: the main form on this thread, and null on a thread that
  // has no windows.
  EXPECT_EQ(platform::win32::ThreadMainWindow(), form);
  std::thread other([] { EXPECT_EQ(platform::win32::ThreadMainWindow(), nullptr); });
  other.join();

  // The form agrees to the end of the session until the property is set, and agrees again once it
  // is removed. The stored value 1 only needs to be non-null.
  EXPECT_TRUE(::SendMessageW(form, WM_QUERYENDSESSION, 0, 0));
  ::SetPropW(form, platform::win32::kShutdownBlockedProperty, reinterpret_cast<HANDLE>(1));
  EXPECT_FALSE(::SendMessageW(form, WM_QUERYENDSESSION, 0, 0));
  ::RemovePropW(form, platform::win32::kShutdownBlockedProperty);
  EXPECT_TRUE(::SendMessageW(form, WM_QUERYENDSESSION, 0, 0));
}

TEST_F(Win32FrontEndTest, StandardDialogIsAMessageBoxAndReturnsTheButtonPressed) {
  std::wstring seen;
  std::atomic<bool> posted{false};
  std::atomic<bool> ranDuringTheBox{false};
  // The box runs its own modal loop on this thread, so a second thread plays the user. It finds
  // the box by the caption kWarning gives, reads its static text (control 0xFFFF) and answers
  // IDNO.
  std::thread user([&] {
    HWND box = AwaitWindow(L"#32770", L"Warning");
    if (!box) return;
    wchar_t text[256] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 256);
    seen = text;
    // A message posted meanwhile (a worker's termination handler) still runs.
    app_.Post([&] { ranDuringTheBox = true; });
    posted = true;
    for (int i = 0; i < 200 && !ranDuringTheBox; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::PostMessageW(box, WM_COMMAND, IDNO, 0);
  });
  const ModalResult result =
      MessageDlg(kJapanese, MsgDlgType::kWarning, {MsgDlgButton::kYes, MsgDlgButton::kNo});
  user.join();
  // The IDNO command the thread posted comes back as kNo.
  EXPECT_EQ(result, ModalResult::kNo);
  EXPECT_EQ(seen, Widen(kJapanese));
  EXPECT_TRUE(posted);
  EXPECT_TRUE(ranDuringTheBox);
}

TEST_F(Win32FrontEndTest, PlainMessageBoxShowsCaptionAndText) {
  std::wstring seen;
  std::thread user([&] {
    HWND box = AwaitWindow(L"#32770", L"Error FS 002");
    if (!box) return;
    wchar_t text[256] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 256);
    seen = text;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  // The call returns the command the thread posted, IDOK, which is 1.
  EXPECT_EQ(app_.MessageBox("LoadLibrary:\nWNASPI32.DLL not found.", "Error FS 002", 0x10), 1);
  user.join();
  EXPECT_EQ(seen, L"LoadLibrary:\nWNASPI32.DLL not found.");
}

TEST_F(Win32FrontEndTest, ModalFormHoldsTheOtherWindowsUntilAnswered) {
  // The dialog is owned by the main form. While ShowModal runs, the main window must be disabled.
  DialogForm dialog(form_);
  std::atomic<bool> mainDisabled{false};
  std::thread user([&] {
    HWND w = AwaitWindow(FormWindow::ClassName(), L"Dialog");
    if (!w) return;
    // This polls up to 200 × 10 ms for the main window to become disabled, then clicks Yes whether
    // or not it did.
    for (int i = 0; i < 200 && !mainDisabled; ++i) {
      mainDisabled = !::IsWindowEnabled(window_->Handle());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    HWND yes = ::FindWindowExW(w, nullptr, L"Button", L"&Yes");
    ::PostMessageW(yes, BM_CLICK, 0, 0);
  });
  // This blocks in the modal loop until Yes is clicked. Afterwards the main window must be enabled
  // again and the dialog hidden.
  EXPECT_EQ(dialog.ShowModal(), ModalResult::kYes);
  user.join();
  EXPECT_TRUE(mainDisabled);
  EXPECT_TRUE(::IsWindowEnabled(window_->Handle()));
  EXPECT_FALSE(::IsWindowVisible(backend_.WindowOf(dialog)->Handle()));
}

}  // namespace
}  // namespace tarvo::toolkit::win32
