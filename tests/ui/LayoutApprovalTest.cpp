// Each window's model as text, compared with the approved copy in
// tests/ui/approved, so that a change of layout shows up in review. After an
// intended change, regenerate the copies with
//   TARVO_APPROVE=1 ctest -R LayoutApproval
// and review the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "toolkit/FormDump.h"
#include "ui/MainWindowTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"

namespace tarvo {
namespace {

using toolkit::Form;

// The design, then the window after localising for each language.
std::string DumpAllLanguages(const std::function<std::unique_ptr<Form>()>& make,
                             const std::function<void(Form&, int)>& localize) {
  std::string out = "== design ==\n" + toolkit::DumpForm(*make());
  for (int lang : {0, 1, 2}) {
    std::unique_ptr<Form> form = make();
    localize(*form, lang);
    out += "== LANGUAGE " + std::to_string(lang) + " ==\n" + toolkit::DumpForm(*form);
  }
  return out;
}

void CompareWithApproved(const std::string& name, const std::string& dump) {
  std::string path = std::string(TARVO_APPROVED_DIR) + "/" + name + ".txt";
  const char* approve = std::getenv("TARVO_APPROVE");
  if (approve && std::string(approve) == "1") {
    std::ofstream(path, std::ios::binary) << dump;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no approved copy " << path << "; run with TARVO_APPROVE=1";
  std::stringstream approved;
  approved << in.rdbuf();
  EXPECT_EQ(dump, approved.str()) << "layout of " << name << " differs from " << path;
}

TEST(LayoutApproval, TTarvoMain) {
  CompareWithApproved(
      "TTarvoMain",
      DumpAllLanguages([] { return std::make_unique<Form>(nullptr, TarvoMainLayout()); },
                       [](Form& f, int lang) { LocalizeMainWindow(f, lang); }));
}

TEST(LayoutApproval, TUpdateCfm) {
  CompareWithApproved(
      "TUpdateCfm",
      DumpAllLanguages([] { return std::make_unique<TUpdateCfm>(nullptr); },
                       [](Form& f, int lang) { static_cast<TUpdateCfm&>(f).Localize(lang); }));
}

TEST(LayoutApproval, TReboot) {
  CompareWithApproved("TReboot", DumpAllLanguages([] { return std::make_unique<TReboot>(nullptr); },
                                                  [](Form& f, int lang) {
                                                    static_cast<TReboot&>(f).Localize(lang);
                                                  }));
}

TEST(LayoutApproval, TRebootZEMO) {
  CompareWithApproved(
      "TRebootZEMO",
      DumpAllLanguages([] { return std::make_unique<TRebootZEMO>(nullptr); },
                       [](Form& f, int lang) { static_cast<TRebootZEMO&>(f).Localize(lang); }));
}

}  // namespace
}  // namespace tarvo
