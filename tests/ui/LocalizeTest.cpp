// Localisation of the main window and the three dialogs: which control gets
// which text, and which fonts change for Japanese (and that no other does).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "ui/Catalogue.h"
#include "ui/MainWindowTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"

namespace tarvo {
namespace {

using toolkit::Control;
using toolkit::Font;
using toolkit::Form;

// One window's expected localisation: how to build it fresh, how to localise it, and, by control
// name, the catalogue text and Japanese font it must end with; controls absent from the maps must
// keep their design values.
struct WindowUnderTest {
  const char* name;
  std::function<std::unique_ptr<Form>()> make;
  std::function<void(Form&, int)> localize;
  TextId caption;  // kCount: the caption does not change
  // Control name to the catalogue entry its caption must show after localising; a control not
  // listed must keep its design caption in every language.
  std::map<std::string, TextId> texts;
  // Japanese font of each changed control: height in pixels and whether the
  // style stays (otherwise it is cleared).
  std::map<std::string, std::pair<int, bool>> japaneseFonts;
};

// Built anew on each call, so each test gets its own factories and maps; the names must match
// those the layouts give, since an unlisted name is only checked for staying unchanged.
std::vector<WindowUnderTest> Windows() {
  return {
      {"TTarvoMain",
       [] { return std::make_unique<Form>(nullptr, TarvoMainLayout()); },
       [](Form& f, int lang) { LocalizeMainWindow(f, lang); },
       TextId::kCount,
       {{"Label1", TextId::kSelectDrive},
        {"lblUpdateMsg", TextId::kUpdateFromStartup},
        {"lblTo", TextId::kTo},
        {"lblMsg", TextId::kMessage},
        {"cmdUpdate", TextId::kUpdateButton},
        {"cmdClose", TextId::kCloseButton}},
       {{"Label1", {11, true}},
        {"lblUpdateMsg", {11, true}},
        {"lblTo", {11, true}},
        {"lblMsg", {11, false}},
        {"cmdUpdate", {11, false}},
        {"cmdClose", {11, false}}}},
      {"TUpdateCfm",
       [] { return std::make_unique<TUpdateCfm>(nullptr); },
       [](Form& f, int lang) { static_cast<TUpdateCfm&>(f).Localize(lang); },
       TextId::kConfirmCaption,
       {{"Label1", TextId::kConfirmExplanation},
        {"Label2", TextId::kConfirmHeading},
        {"Label3", TextId::kConfirmCurrent},
        {"Label4", TextId::kConfirmAfterUpdating},
        {"Label5", TextId::kConfirmVersion},
        {"cmdOK", TextId::kConfirmOk},
        {"cmdCancel", TextId::kConfirmCancel}},
       {{"Label1", {12, false}},
        {"Label2", {12, false}},
        {"Label3", {12, false}},
        {"Label4", {12, false}},
        {"Label5", {12, false}},
        {"cmdOK", {11, false}},
        {"cmdCancel", {11, false}}}},
      {"TReboot",
       [] { return std::make_unique<TReboot>(nullptr); },
       [](Form& f, int lang) { static_cast<TReboot&>(f).Localize(lang); },
       TextId::kRebootCaption,
       {{"Label1", TextId::kRebootNeeded},
        {"cmdRebootLater", TextId::kRebootLater},
        {"cmdRebootNow", TextId::kRebootNow}},
       {{"Label1", {12, false}}, {"cmdRebootLater", {11, false}}, {"cmdRebootNow", {11, false}}}},
      {"TRebootZEMO",
       [] { return std::make_unique<TRebootZEMO>(nullptr); },
       [](Form& f, int lang) { static_cast<TRebootZEMO&>(f).Localize(lang); },
       TextId::kRestartCaption,
       {{"Label1", TextId::kUpdateComplete},
        {"Label2", TextId::kRestartExplanation},
        {"cmdRebootZEMONow", TextId::kRestartButton}},
       {{"Label1", {12, false}}, {"Label2", {12, false}}, {"cmdRebootZEMONow", {11, false}}}},
  };
}

TEST(Localize, TextsOfEveryWindowInEveryLanguage) {
  for (const WindowUnderTest& w : Windows()) {
    // Languages 3 and 9 lie past the three the font test uses; the expectations still come from
    // Text for the same index, so whatever Text gives there, the window must show.
    for (int lang : {0, 1, 2, 3, 9}) {
      // Two forms from the same factory: design is never localised and is the reference for every
      // value expected to stay as designed.
      std::unique_ptr<Form> design = w.make();
      std::unique_ptr<Form> form = w.make();
      w.localize(*form, lang);
      std::string where = std::string(w.name) + " LANGUAGE " + std::to_string(lang);
      // Example: TTarvoMain has kCount, so its caption must equal the unlocalised design caption;
      // TReboot must show Text(kRebootCaption, lang).
      EXPECT_EQ(form->Caption(), w.caption == TextId::kCount ? design->Caption()
                                                             : std::string(Text(w.caption, lang)))
          << where;
      for (toolkit::Component* c : form->Components()) {
        auto* control = dynamic_cast<Control*>(c);
        // Components that are not controls carry no caption, hint or font to check.
        if (!control) continue;
        auto it = w.texts.find(c->Name());
        std::string expected = it == w.texts.end() ? design->Get<Control>(c->Name()).Caption()
                                                   : std::string(Text(it->second, lang));
        EXPECT_EQ(control->Caption(), expected) << where << " " << c->Name();
        // Tooltips are never localised.
        EXPECT_EQ(control->Hint(), design->Get<Control>(c->Name()).Hint()) << where;
      }
    }
  }
}

TEST(Localize, OnlyJapaneseChangesFontsAndOnlyOfTheListedControls) {
  for (const WindowUnderTest& w : Windows()) {
    for (int lang : {0, 1, 2}) {
      std::unique_ptr<Form> design = w.make();
      std::unique_ptr<Form> form = w.make();
      w.localize(*form, lang);
      for (toolkit::Component* c : form->Components()) {
        auto* control = dynamic_cast<Control*>(c);
        if (!control) continue;
        std::string where =
            std::string(w.name) + " LANGUAGE " + std::to_string(lang) + " " + c->Name();
        const Font& before = design->Get<Control>(c->Name()).GetFont();
        const Font& after = control->GetFont();
        auto change = w.japaneseFonts.find(c->Name());
        // For languages 0 and 1, and for any control not in japaneseFonts under language 2, the
        // whole font must compare equal to the design one.
        if (lang != 2 || change == w.japaneseFonts.end()) {
          EXPECT_EQ(after, before) << where;
          continue;
        }
        EXPECT_EQ(after.name, "MS Gothic") << where;
        EXPECT_EQ(after.charset, 128) << where;
        EXPECT_EQ(after.height, change->second.first) << where;
        // Example: TTarvoMain's Label1 is {11, true}, so it keeps its design style at 11 pixels;
        // its lblMsg is {11, false}, so its style must be the default FontStyle.
        bool keepsStyle = change->second.second;
        EXPECT_EQ(after.style, keepsStyle ? before.style : toolkit::FontStyle{}) << where;
        EXPECT_EQ(after.color, before.color) << where;
      }
    }
  }
}

TEST(Localize, DetailsThatMatterToTheUser) {
  // The Update button loses the accelerator of its design caption.
  Form main(nullptr, TarvoMainLayout());
  // The design caption carries the accelerator marker that localising in language 0 must remove.
  EXPECT_EQ(main.Get<Control>("cmdUpdate").Caption(), "&Update");
  LocalizeMainWindow(main, 0);
  EXPECT_EQ(main.Get<Control>("cmdUpdate").Caption(), "Update");

  // Japanese confirmation: two lines in 9-point "MS Gothic", buttons "OK" and
  // the Japanese word for cancel in 8 points; the arrow and revisions stay navy
  // bold "Tahoma".
  TUpdateCfm cfm(nullptr);
  cfm.Localize(2);
  EXPECT_EQ(cfm.Label1->Caption(),
            "ファームウェアのアップデートを行います。\n"
            "[OK]ボタンをクリックすると、対象ドライブがイジェクトされアップデートが開始されます。");
  // The table gives Label1 a height of 12 pixels and the buttons 11; read in points these are the
  // 9 and 8 the checks here expect.
  EXPECT_EQ(cfm.Label1->GetFont().SizePoints(), 9);
  EXPECT_EQ(cfm.cmdOK->Caption(), "OK");
  EXPECT_EQ(cfm.cmdCancel->Caption(), "キャンセル");
  EXPECT_EQ(cfm.cmdCancel->GetFont().SizePoints(), 8);
  // In Japanese the window caption and the heading label carry the same text.
  EXPECT_EQ(cfm.Caption(), cfm.Label2->Caption());
  // These three labels are not in the japaneseFonts table, so the font test requires them to keep
  // their design font; this pins what that font is.
  for (toolkit::Label* l : {cfm.Label8, cfm.lblOldFW, cfm.lblNewFW}) {
    EXPECT_EQ(l->GetFont().name, "Tahoma");
    EXPECT_TRUE(l->GetFont().style.bold);
    EXPECT_EQ(l->GetFont().color, toolkit::kNavy);
  }
  EXPECT_EQ(cfm.Label8->Caption(), "-->");

  // The restart dialogs: no accelerators after any Localize, tooltips stay.
  for (int lang : {0, 1, 2}) {
    // A fresh dialog per language, so no Localize call sees a form already localised in another
    // language.
    TReboot reboot(nullptr);
    reboot.Localize(lang);
    // npos means no ampersand is left, so no letter of the caption is an accelerator.
    EXPECT_EQ(reboot.cmdRebootLater->Caption().find('&'), std::string::npos) << lang;
    EXPECT_EQ(reboot.cmdRebootNow->Caption().find('&'), std::string::npos) << lang;
    EXPECT_EQ(reboot.cmdRebootLater->Hint(), "Reboot Later");
    EXPECT_EQ(reboot.cmdRebootNow->Hint(), "Reboot Now");
  }
  TRebootZEMO zemo(nullptr);
  zemo.Localize(2);
  EXPECT_EQ(zemo.Label2->Caption(),
            "更新された内容は、コンピュータの再起動後有効になります。\n"
            "Windowsを終了し、コンピュータを再起動してください。");
  // Label2 is listed as {12, false}, so its style is cleared; this shows it on the dialog itself.
  EXPECT_FALSE(zemo.Label2->GetFont().style.bold);
  EXPECT_EQ(zemo.cmdRebootZEMONow->Hint(), "RebootZEMO Now");
}

}  // namespace
}  // namespace tarvo
