// The progress display: driven by the 100 ms timer alone, whatever the
// download's real progress.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/scenarios/ScenarioSupport.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

struct Tick {
  std::string percent;
  std::string message;
};

// What the percentage and the message show after each timer tick, by bar
// position; the ticks at a full bar, which change only the message, come
// under the key -1.
std::map<int, Tick> Ticks(const Transcript& t) {
  std::map<int, Tick> ticks;
  std::string percent, message;
  int position = -1;
  bool full = false;
  for (const json& e : t.events) {
    if (e.at("ev") != "control" || e.value("form", "") != "TTarvoMain") continue;
    const std::string name = e.at("name");
    if (name == "pbar") {
      position = e.at("position");
    } else if (name == "lblPercent") {
      percent = e.at("text");
    } else if (name == "lblMsg") {
      message = e.at("text");
      if (message == "Inquiry ...") break;
      full = full || (position == 360 && message == "Programming ..........");
    }
    if (position >= 0) ticks[full ? -1 : position] = {percent, message};
  }
  return ticks;
}

TEST(Progress, AdvancesByTimeAndStaysFullUntilTheCompletion) {
  InstallPackage(PackageJson({.VISUAL_STYLE = '2'}, '[' + ImageFor() + ']'));
  // Read-backs of 1.5 s make the download outlast the bar's 36 s.
  const Transcript t = RunScenario(
      R"({"drives": [{"root": "E:\\", "revision": "B100",
          "faults": {"slow_command_seconds": 1.5, "slow_commands": ["3C"]}}]})",
      R"({"actions": [{"click": "cmdUpdate"}]})");
  ASSERT_EQ(t.failure, "");
  const std::map<int, Tick> ticks = Ticks(t);
  const struct {
    int position;
    const char* percent;
    const char* message;
  } expected[] = {
      {1, "0 %", "Programming ."},
      {4, "1 %", "Programming ...."},
      {10, "2 %", "Programming "},
      {37, "10 %", "Programming ......."},
      {359, "99 %", "Programming ........."},
      {360, "100 %", "Programming "},
      {-1, "100 %", "Programming .........."},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.position);
    ASSERT_TRUE(ticks.count(e.position));
    EXPECT_EQ(ticks.at(e.position).percent, e.percent);
    EXPECT_EQ(ticks.at(e.position).message, e.message);
  }
  // The completion leaves the bar full, "100 %" and "Done." in visual style 2.
  EXPECT_EQ(t.TextsOf("lblPercent").back(), "100 %");
  EXPECT_EQ(t.TextsOf("lblMsg").back(), "Done.");
}

TEST(Progress, ADownloadShorterThanTheBarEndsWithAFullBar) {
  InstallPackage(PackageJson({.VISUAL_STYLE = '2'}, '[' + ImageFor() + ']'));
  const Transcript t = RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
                                   R"({"actions": [{"click": "cmdUpdate"}]})");
  ASSERT_EQ(t.failure, "");
  const std::size_t inquiry = t.Find([](const json& e) {
    return e.at("ev") == "control" && e.value("text", "") == "Inquiry ...";
  });
  ASSERT_LT(inquiry, t.events.size());
  // The ticks before the completion's own paint.
  int lastPosition = -1;
  for (std::size_t i = 0; i < inquiry; ++i)
    if (t.events[i].at("ev") == "control" && t.events[i].at("name") == "pbar" &&
        Transcript::Time(t.events[i]) < Transcript::Time(t.events[inquiry]))
      lastPosition = t.events[i].at("position");
  EXPECT_LT(lastPosition, 360) << "the download ended before the bar was full";
  json bar;
  for (const json& e : t.Of("control"))
    if (e.at("name") == "pbar") bar = e;
  EXPECT_EQ(bar.at("position"), 360);
  EXPECT_EQ(t.TextsOf("lblPercent").back(), "100 %");
}

}  // namespace
}  // namespace tarvo::test
