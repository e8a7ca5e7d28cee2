// The parts of the Windows front-end that need no screen: text conversion,
// fonts by design name, the standard dialogs as message boxes, and the
// window menu's commands.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/Font.h"
#include "toolkit/win32/GdiFonts.h"
#include "toolkit/win32/StandardDialogs.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/WindowMenuSync.h"

namespace tarvo::toolkit::win32 {
namespace {

// Each case must convert both ways unchanged. The last case includes a four-byte UTF-8 sequence,
// which becomes a surrogate pair of two UTF-16 units.
TEST(WideText, CatalogueTextsSurviveTheRoundTrip) {
  struct Case {
    const char* utf8;
    std::wstring utf16;
  } cases[] = {
      {"", L""},
      {"Update", L"Update"},
      {"\xE7\xB6\x99\xE7\xB6\x9A\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F ?",
       L"\u7D99\u7D9A\u3057\u307E\u3059\u304B\uFF1F ?"},
      {"\xE3\x80\x80\xE3\x80\x80\n", L"\u3000\u3000\n"},  // two ideographic spaces
      {"a\xF0\x9F\x98\x80z", L"a\U0001F600z"},            // outside the basic plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.utf8;
  }
  // A lone byte that is not valid UTF-8 turns into the replacement character, rather than being
  // dropped or failing the conversion.
  EXPECT_EQ(Widen("\xFF"), L"\uFFFD");
}

// The font's size becomes a negative lfHeight, which GDI reads as the character height rather than
// the cell height: 11 gives -11. Of the three style flags, the first gives FW_BOLD and the third
// gives lfUnderline 1.
TEST(GdiFonts, DesignFontsBecomeLogicalFonts) {
  struct Case {
    Font font;
    const wchar_t* face;
    LONG height;
    LONG weight;
    BYTE underline;
    BYTE charset;
    BYTE pitch;
  } cases[] = {
      {{"Tahoma", 11, {true, false, false}, kDefaultCharset},
       L"Tahoma",
       -11,
       FW_BOLD,
       0,
       DEFAULT_CHARSET,
       DEFAULT_PITCH},
      {{"MS Gothic", 12, {}, kShiftJisCharset},
       L"MS Gothic",
       -12,
       FW_NORMAL,
       0,
       SHIFTJIS_CHARSET,
       DEFAULT_PITCH},
      {{"Tahoma", 11, {true, false, true}, kDefaultCharset},
       L"Tahoma",
       -11,
       FW_BOLD,
       1,
       DEFAULT_CHARSET,
       DEFAULT_PITCH},
      {{"Courier New", 13, {}, kAnsiCharset, kWindowText, Pitch::kFixed},
       L"Courier New",
       -13,
       FW_NORMAL,
       0,
       ANSI_CHARSET,
       FIXED_PITCH},
      {{"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", 12, {}, kShiftJisCharset},
       L"\uFF2D\uFF33 \u660E\u671D",
       -12,
       FW_NORMAL,
       0,
       SHIFTJIS_CHARSET,
       DEFAULT_PITCH},
  };
  for (const Case& c : cases) {
    const LOGFONTW lf = LogFontOf(c.font);
    EXPECT_STREQ(lf.lfFaceName, c.face) << c.font.name;
    EXPECT_EQ(lf.lfHeight, c.height) << c.font.name;
    EXPECT_EQ(lf.lfWeight, c.weight) << c.font.name;
    EXPECT_EQ(lf.lfUnderline, c.underline) << c.font.name;
    EXPECT_EQ(lf.lfCharSet, c.charset) << c.font.name;
    // Only the low two bits of lfPitchAndFamily hold the pitch; the family bits above them are not
    // compared.
    EXPECT_EQ(lf.lfPitchAndFamily & 0x3, c.pitch) << c.font.name;
  }
  // Checked at compile time: the toolkit's charset constants equal GDI's values, so the table's
  // expected charsets are the same numbers on both sides.
  static_assert(kShiftJisCharset == SHIFTJIS_CHARSET &&
                kChineseBig5Charset == CHINESEBIG5_CHARSET && kDefaultCharset == DEFAULT_CHARSET &&
                kAnsiCharset == ANSI_CHARSET);
}

// lfFaceName holds 32 wide characters including its terminator, so a 40-character name keeps 31.
TEST(GdiFonts, ALongFaceNameIsCutToTheSystemsLimit) {
  Font font;
  font.name = std::string(40, 'x');
  const LOGFONTW lf = LogFontOf(font);
  EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(31, L'x'));
}

using B = MsgDlgButton;

// The style combines the icon for the type (none for kCustom), the box whose buttons match the
// set, and the position of the default button. MB_DEFBUTTON1 is zero, so the last case, which
// omits it, still makes the first button the default.
TEST(StandardDialogs, EachButtonSetIsAMessageBoxStyle) {
  struct Case {
    MsgDlgType type;
    std::initializer_list<MsgDlgButton> buttons;
    UINT style;
  } cases[] = {
      {MsgDlgType::kWarning, {B::kYes, B::kNo}, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON1},
      {MsgDlgType::kError, {B::kOk}, MB_ICONERROR | MB_OK | MB_DEFBUTTON1},
      {MsgDlgType::kInformation, {B::kOk}, MB_ICONINFORMATION | MB_OK | MB_DEFBUTTON1},
      {MsgDlgType::kWarning, {B::kOk, B::kCancel}, MB_ICONWARNING | MB_OKCANCEL | MB_DEFBUTTON1},
      {MsgDlgType::kConfirmation,
       {B::kYes, B::kNo, B::kCancel},
       MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON1},
      // The dialog's default is its first button in its own order, Cancel,
      // which the box shows second.
      {MsgDlgType::kCustom, {B::kRetry, B::kCancel}, MB_RETRYCANCEL | MB_DEFBUTTON2},
      {MsgDlgType::kError,
       {B::kAbort, B::kRetry, B::kIgnore},
       MB_ICONERROR | MB_ABORTRETRYIGNORE | MB_DEFBUTTON1},
      // No message box has these: OK alone.
      {MsgDlgType::kWarning, {B::kNo}, MB_ICONWARNING | MB_OK},
  };
  for (const Case& c : cases) {
    const MessageDialogRequest r = MakeMessageDialog("text", c.type, c.buttons);
    EXPECT_EQ(MessageBoxStyle(r), c.style) << DialogTypeName(c.type) << " " << c.buttons.size();
  }
}

// The default is found by its position in the box. No is second of Yes/No, giving MB_DEFBUTTON2,
// and Cancel is third of Yes/No/Cancel, giving MB_DEFBUTTON3.
TEST(StandardDialogs, TheDefaultButtonIsTheBoxsDefault) {
  MessageDialogRequest r = MakeMessageDialog("text", MsgDlgType::kWarning, {B::kYes, B::kNo});
  r.defaultButton = B::kNo;
  EXPECT_EQ(MessageBoxStyle(r) & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  r = MakeMessageDialog("text", MsgDlgType::kWarning, {B::kYes, B::kNo, B::kCancel});
  r.defaultButton = B::kCancel;
  EXPECT_EQ(MessageBoxStyle(r) & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON3));
}

// Results map back through the request: the No-only request, shown as an OK box, turns IDOK into
// No. The cases hold references, so the three requests must outlive the table.
TEST(StandardDialogs, ResultsAreTheButtonsPressed) {
  const MessageDialogRequest yesNo =
      MakeMessageDialog("text", MsgDlgType::kWarning, {B::kYes, B::kNo});
  const MessageDialogRequest okCancel =
      MakeMessageDialog("text", MsgDlgType::kWarning, {B::kOk, B::kCancel});
  const MessageDialogRequest odd = MakeMessageDialog("text", MsgDlgType::kWarning, {B::kNo});
  struct Case {
    const MessageDialogRequest& request;
    int result;
    MsgDlgButton button;
  } cases[] = {
      {yesNo, IDYES, B::kYes},   {yesNo, IDNO, B::kNo},
      {okCancel, IDOK, B::kOk},  {okCancel, IDCANCEL, B::kCancel},
      {okCancel, 0, B::kCancel},  // the box could not be shown: as if closed
      {odd, IDOK, B::kNo},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonOfResult(c.request, c.result), c.button) << c.result;
}

// Each position is counted in the menu as it stands after the earlier removals. Taking the
// separator and Close from seven entries is therefore 5, then 5 again, and emptying two entries is
// 0, then 0.
TEST(WindowMenuSync, EachLostEntryGoesAtItsPosition) {
  using M = MenuCommand;
  const std::vector<M> standard = {M::kRestore,  M::kMove,      M::kSize, M::kMinimize,
                                   M::kMaximize, M::kSeparator, M::kClose};
  struct Case {
    const char* name;
    std::vector<M> shown;
    std::vector<M> model;
    std::vector<int> removed;
  } cases[] = {
      // The main window's start-up: position 5 twice, separator and Close.
      {"separator and close",
       standard,
       {M::kRestore, M::kMove, M::kSize, M::kMinimize, M::kMaximize},
       {5, 5}},
      {"nothing", standard, standard, {}},
      {"close alone",
       standard,
       {M::kRestore, M::kMove, M::kSize, M::kMinimize, M::kMaximize, M::kSeparator},
       {6}},
      {"first",
       standard,
       {M::kMove, M::kSize, M::kMinimize, M::kMaximize, M::kSeparator, M::kClose},
       {0}},
      {"later removal",
       {M::kRestore, M::kMove, M::kSize, M::kMinimize, M::kMaximize},
       {M::kRestore, M::kMove, M::kSize, M::kMinimize},
       {4}},
      {"everything", {M::kRestore, M::kMove}, {}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(RemovedPositions(c.shown, c.model), c.removed) << c.name;
}

}  // namespace
}  // namespace tarvo::toolkit::win32
