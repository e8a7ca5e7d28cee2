// The drive list, the selected drive's labels and their arrangement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DriveReportLine.h"
#include "DrivesFile.h"
#include "VirtualBus.h"
#include "platform/simulated/VirtualScheduler.h"
#include "records/DriveRecord.h"
#include "records/DriveRecordText.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "toolkit/Application.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "workflow/TTarvoMain.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

// The last state of a main-window control recorded before event `upTo`.
json ControlBefore(const Transcript& t, const std::string& name, std::size_t upTo) {
  json last;
  for (std::size_t i = 0; i < upTo && i < t.events.size(); ++i) {
    const json& e = t.events[i];
    if (e.at("ev") == "control" && e.value("form", "") == "TTarvoMain" &&
        e.value("name", "") == name)
      last = e;
  }
  return last;
}

std::size_t UserAction(const Transcript& t, int nth) {
  std::size_t at = 0;
  for (int n = 0; n <= nth; ++n)
    at = t.Find([](const json& e) { return e.at("ev") == "user"; }, n == 0 ? 0 : at + 1);
  return at;
}

DriveRecord Record(int adapter, int target, const char* root, const char* name,
                   const char* revision) {
  DriveRecord r{};
  r.adapter = static_cast<std::int16_t>(adapter);
  r.target = static_cast<std::int16_t>(target);
  std::strcpy(r.rootPath, root);
  std::strcpy(r.displayName, name);
  // The inquiry texts the name is made of: 8 vendor, 16 product characters.
  const std::size_t length = std::strlen(name);
  std::memcpy(r.vendor, name, std::min<std::size_t>(length, 8));
  if (length > 8) std::memcpy(r.product, name + 8, std::min<std::size_t>(length - 8, 16));
  std::strcpy(r.revision, revision);
  return r;
}

TEST(DriveListLine, FormatsAddressRootNameAndRevisionInColumns) {
  const struct {
    DriveRecord record;
    const char* line;
  } cases[] = {
      {Record(3, 1, "E:\\", "ORVA    CD-RW  QMZ418T  ", "B100"),
       " 3-0-1-0 E:ORVA    CD-RW  QMZ418T   B100"},
      {Record(12, 0, "E:\\", "ORVA    CD-RW  QMZ418T  ", "B100"),
       "12-0-0-0 E:ORVA    CD-RW  QMZ418T   B100"},
      // A drive found through ASPI has no root: nothing between LUN and name.
      {Record(1, 2, "", "ORVA    CD-RW  QMZ418T  ", "B100"),
       " 1-0-2-0 ORVA    CD-RW  QMZ418T   B100"},
      {Record(0, 0, "F:\\", "SHORT", "1"), " 0-0-0-0 F:                   SHORT    1"},
      // Linux names the device, so that two drives of one model differ.
      {Record(0, 0, "sr0", "ORVA    CD-RW  QMZ418T  ", "B100"),
       " 0-0-0-0 sr0:ORVA    CD-RW  QMZ418T   B100"},
      {Record(7, 3, "s10", "ORVA    CD-RW  QMZ418T  ", "B100"),
       " 7-0-3-0 sr10:ORVA    CD-RW  QMZ418T   B100"},
      // A drive that did not say what it is: no answer, or blank texts.
      {Record(0, 1, "E:\\", "", ""), " 0-0-1-0 E:not identified               "},
      {Record(0, 1, "E:\\", "                        ", "B300"),
       " 0-0-1-0 E:not identified           B300"},
  };
  for (const auto& c : cases) {
    char line[kDriveListLineSize];
    FormatDriveListLine(c.record, line);
    EXPECT_STREQ(line, c.line);
  }
}

// Texts that fill their fields without a terminating zero end at the field's
// end; nothing beyond the record is read.
TEST(DriveListLine, EndsTextsThatFillTheirFieldAtTheFieldsEnd) {
  DriveRecord r = Record(0, 1, "", "ORVA", "");
  std::memcpy(r.rootPath, "E:\\X", sizeof r.rootPath);
  std::memset(r.displayName, 'N', sizeof r.displayName);
  std::memcpy(r.revision, "B1ZZ!", sizeof r.revision);
  char line[kDriveListLineSize];
  FormatDriveListLine(r, line);
  EXPECT_EQ(std::string(line), " 0-0-1-0 E:" + std::string(sizeof r.displayName, 'N') + " B1ZZ!");
}

// The simulator's scan report begins with the program's own line.
TEST(DriveListLine, BeginsTheSimulatorsReportLine) {
  DriveRecord r = Record(0, 1, "sr0", "ORVA    CD-RW  QMZ418T  ", "B100");
  r.present = 1;
  char line[kDriveListLineSize];
  FormatDriveListLine(r, line);
  EXPECT_EQ(sim::DriveReportLine(r),
            std::string(line) + "  flash 00 00 00 00  present 1  aspi 0  root sr0");
}

class DriveList : public ::testing::Test {
 protected:
  void SetUp() override { InstallPackage(PackageJson({}, '[' + ImageFor() + ']')); }
};

TEST_F(DriveList, SelectsTheOnlyMatchedDriveAndFollowsTheUsersChoice) {
  const Transcript t = RunScenario(R"({"drives": [
      {"root": "E:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"},
      {"root": "F:\\", "product": "DVD-ROM X", "revision": "B100"},
      {"root": "G:\\", "revision": "B120"}]})",
                                   R"({"actions": [{"select": 0}, {"select": 2}]})");
  ASSERT_EQ(t.failure, "");
  const std::size_t first = UserAction(t, 0), second = UserAction(t, 1);
  const json list = t.Of("list").front();
  EXPECT_EQ(list.at("lines").size(), 3u);
  EXPECT_EQ(list.at("selected"), 2);

  struct Expected {
    bool allowed;
    std::size_t at;
  } states[] = {{true, first}, {false, second}, {true, UserAction(t, 2)}};
  for (const Expected& s : states) {
    SCOPED_TRACE(s.at);
    const json msg = ControlBefore(t, "lblUpdateMsg", s.at);
    EXPECT_EQ(ControlBefore(t, "cmdUpdate", s.at).at("enabled"), s.allowed);
    for (const char* label : {"lblOldFW", "lblTo", "lblNewFW"})
      EXPECT_EQ(ControlBefore(t, label, s.at).at("visible"), s.allowed) << label;
    if (s.allowed) {
      EXPECT_EQ(msg.at("text"), "It will be updated from");
      EXPECT_EQ(msg.at("color"), "black");
      EXPECT_EQ(ControlBefore(t, "lblTo", s.at).at("color"), "black");
      EXPECT_EQ(ControlBefore(t, "lblOldFW", s.at).at("text"), "B120");
      EXPECT_EQ(ControlBefore(t, "lblNewFW", s.at).at("text"), "B1ZZ");
    } else {
      EXPECT_EQ(msg.at("text"), "This drive is not allowed to be updated.");
      EXPECT_EQ(msg.at("color"), "maroon");
    }
  }
}

TEST_F(DriveList, ArrangesTheVersionLabelsAfterTheMessageWhenShown) {
  const Transcript t =
      RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})", R"({"actions": []})");
  ASSERT_EQ(t.failure, "");
  const std::size_t idle = t.Find([](const json& e) { return e.at("ev") == "user"; });
  const json msg = ControlBefore(t, "lblUpdateMsg", idle);
  const json old = ControlBefore(t, "lblOldFW", idle);
  const json to = ControlBefore(t, "lblTo", idle);
  const json fresh = ControlBefore(t, "lblNewFW", idle);
  auto at = [](const json& c, const char* k) { return c.at(k).get<int>(); };
  EXPECT_EQ(at(old, "left"), at(msg, "left") + at(msg, "width") + 10);
  EXPECT_EQ(at(to, "left"), at(old, "left") + at(old, "width") + 10);
  EXPECT_EQ(at(fresh, "left"), at(to, "left") + at(to, "width") + 10);
  const int middle = at(msg, "top") + at(msg, "height") / 2;
  for (const json* c : {&old, &to, &fresh}) EXPECT_EQ(at(*c, "top"), middle - at(*c, "height") / 2);
}

// The window as start-up leaves it, measured by the headless front-end: the
// message in 11-pixel "Arial" is 14 pixels high, a revision in bold "Tahoma"
// 28 x 13. Narrowed to 118 pixels, the message at left 11 and top 56 puts the
// old revision at left 139 and, centred on the message, at top 57.
TEST_F(DriveList, FormShowCentresTheRevisionsOnTheMessage) {
  platform::VirtualScheduler clock;
  sim::VirtualBus bus(
      sim::ParseDrivesJson(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})"));
  bus.Install();
  {
    toolkit::HeadlessBackend headless;
    toolkit::Application app(headless);
    TTarvoMain* w = app.CreateForm<TTarvoMain>();
    ASSERT_FALSE(app.Terminated());
    ASSERT_EQ(w->lblUpdateMsg->Caption(), "It will be updated from");
    w->lblUpdateMsg->SetWidth(118);
    const auto bounds = [](const toolkit::Label* l) {
      return std::vector<int>{l->Left(), l->Top(), l->Width(), l->Height()};
    };
    ASSERT_EQ(bounds(w->lblUpdateMsg), (std::vector<int>{11, 56, 118, 14}));
    ASSERT_EQ(w->lblOldFW->Width(), 28);
    ASSERT_EQ(w->lblOldFW->Height(), 13);
    w->FormShow(nullptr);
    EXPECT_EQ(bounds(w->lblOldFW), (std::vector<int>{139, 57, 28, 13}));
    // "To" keeps its designed 9 x 14: its text never changed.
    EXPECT_EQ(bounds(w->lblTo), (std::vector<int>{177, 56, 9, 14}));
    EXPECT_EQ(bounds(w->lblNewFW), (std::vector<int>{196, 57, 28, 13}));
  }
  bus.WaitIdle();
}

TEST_F(DriveList, KeepsTheUpdatedDriveSelectedAfterTheListIsRebuilt) {
  const Transcript t = RunScenario(
      R"({"drives": [{"root": "E:\\", "revision": "B100"}, {"root": "F:\\", "revision": "B110"}]})",
      R"({"actions": [{"select": 1}, {"click": "cmdUpdate"}, {"answer": "OK"}]})");
  ASSERT_EQ(t.failure, "");
  const json list = t.Of("list").back();
  EXPECT_EQ(list.at("selected"), 1);
  EXPECT_EQ(list.at("lines")[0], " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B100");
  EXPECT_EQ(list.at("lines")[1], " 0-0-1-0 F:ORVA    CD-RW  QMZ418T   B1ZZ");
  EXPECT_EQ(t.Revisions(), (std::vector<std::string>{"B100", "B1ZZ"}));
  // The labels were refreshed for the selected, updated drive.
  EXPECT_EQ(t.TextsOf("lblOldFW").back(), "B1ZZ");
}

}  // namespace
}  // namespace tarvo::test
