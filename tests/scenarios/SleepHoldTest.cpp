// Sleep and shutdown are held off while firmware is written: taken before the
// first write of the first job, given back once the completion has
// re-identified the drives and before it reports or offers a restart, also
// when the update fails or the run ends while a drive is being written; and
// not taken when nothing is written. The scenario runner records the hold as
// "inhibit" events among the drive commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenarios/ScenarioSupport.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

struct Case {
  const char* name;
  Settings settings;
  std::string image = ImageFor();
  std::string drives;
  std::string script;
  bool holds = true;       // firmware is written: the hold is taken once
  bool endsEarly = false;  // the run fails while a drive is being written
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

bool IsWrite(const json& e) {
  if (e.at("ev") != "cdb") return false;
  const std::string cdb = e.at("cdb");
  return cdb.rfind("3B", 0) == 0 || cdb.rfind("F2", 0) == 0;
}

const Case kCases[] = {
    {.name = "ManualUpdateThenRestart",
     .settings = {.REBOOT = '1'},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
     .script = R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"},
                               {"answer": "cmdRebootNow"}]})"},
    {.name = "VendorDownload",
     .settings = {},
     .image = ImageFor("B1ZZ", 131072),
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
     .script = R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})"},
    {.name = "FailedDownload",
     .settings = {},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100",
                               "faults": {"write_fail": {"block": 3, "passes": 3}}}]})",
     .script = R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})"},
    {.name = "TwoDrivesAtOnce",
     .settings = {.AUTOMODE = '1', .WARNING = '3'},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"},
                              {"root": "F:\\", "revision": "B120"}]})",
     .script = R"({"actions": [{"answer": "OK"}]})"},
    // The front-end fails while drive E is written (drive F's disc dialog
    // finds nobody to answer it): the hold ends after the write, with the
    // window.
    {.name = "RunEndsWhileWriting",
     .settings = {.CHKDISC = '1', .AUTOMODE = '1', .WARNING = '3'},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100", "command_ms": 20},
                              {"root": "F:\\", "revision": "B100", "medium": true}]})",
     .script = R"({"actions": []})",
     .endsEarly = true},
    {.name = "NothingWritten",
     .settings = {},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
     .script = R"({"actions": []})",
     .holds = false},
    {.name = "DeclinedBeforeAnyWrite",
     .settings = {.VISUAL_STYLE = '1'},
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
     .script =
         R"({"actions": [{"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdCancel"}]})",
     .holds = false},
};

class SleepHold : public ::testing::TestWithParam<Case> {};

TEST_P(SleepHold, IsHeldFromTheFirstWriteUntilTheDrivesHaveAnswered) {
  const Case& c = GetParam();
  InstallPackage(PackageJson(c.settings, '[' + c.image + ']'));
  const Transcript t = RunScenario(c.drives, c.script);
  EXPECT_EQ(t.failure.empty(), !c.endsEarly) << t.failure;

  std::vector<std::size_t> taken;
  std::vector<std::size_t> released;
  std::size_t lastCommand = 0;
  for (std::size_t i = 0; i < t.events.size(); ++i) {
    const json& e = t.events[i];
    if (e.at("ev") == "inhibit") {
      (e.at("held").get<bool>() ? taken : released).push_back(i);
      if (e.at("held").get<bool>()) {
        EXPECT_EQ(e.at("why"), "Firmware is being written to a CD/DVD drive.");
      }
    }
    if (e.at("ev") == "cdb") lastCommand = i;
  }
  const std::size_t firstWrite = t.Find(IsWrite);
  if (!c.holds) {
    EXPECT_EQ(firstWrite, t.events.size()) << "nothing may have been written";
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(released.empty());
    return;
  }
  ASSERT_EQ(taken.size(), 1u);
  ASSERT_EQ(released.size(), 1u);
  ASSERT_LT(firstWrite, t.events.size());
  EXPECT_LT(taken[0], firstWrite);
  // After every command: the last writes and the re-identification.
  EXPECT_GT(released[0], lastCommand);
  if (c.endsEarly) return;
  // Before the report and the restart.
  const std::size_t report = t.Find(
      [](const json& e) {
        return e.at("ev") == "dialog" || e.at("ev") == "form" || e.at("ev") == "reboot";
      },
      taken[0]);
  EXPECT_LT(released[0], report);
}

INSTANTIATE_TEST_SUITE_P(Runs, SleepHold, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::test
