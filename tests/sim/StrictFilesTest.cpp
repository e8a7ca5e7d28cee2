// The simulator's files refuse what would otherwise be read wrongly without a
// word: a key given twice (the last one would win), a number beyond the
// signed 64-bit range (it would wrap into the allowed one), a time too long
// for the clock (its conversion would overflow and a hung drive answer at
// once) and two drives at one root (the second would be unreachable). Each
// refusal is one line naming the file, the place and the problem.
#include <gtest/gtest.h>

#include <string>

#include "DrivesFile.h"
#include "ScenarioScript.h"

namespace tarvo::sim {
namespace {

struct Refusal {
  const char* name;
  bool script;  // a script, else a drives file
  const char* json;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

const Refusal kRefusals[] = {
    {"DuplicateTopLevelKey", false, R"({"drives": [], "drives": [{"root": "E:\\"}]})",
     "drives file: top level: duplicate key \"drives\""},
    {"DuplicateDriveKey", false,
     R"({"drives": [{"root": "E:\\", "medium": true, "medium": false}]})",
     "drives file: drives[0]: duplicate key \"medium\""},
    {"DuplicateFaultKey", false,
     R"({"drives": [{"root": "E:\\"}, {"root": "F:\\", "faults": {"reject_commit": true,
        "reject_commit": false}}]})",
     "drives file: drives[1].faults: duplicate key \"reject_commit\""},
    {"SameRootTwice", false,
     R"({"drives": [{"root": "E:\\"}, {"root": "e:\\", "revision": "B1A0"}]})",
     "drives file: drives[1].root: \"e:\\\" is already the root of drives[0]"},
    {"NumberWrapsIntoRange", false,
     R"({"drives": [{"root": "E:\\", "ready_after_polls": 18446744073709551615}]})",
     "drives[0].ready_after_polls: must lie between -1 and 1073741824"},
    {"HungDriveTooLong", false,
     R"({"drives": [{"root": "E:\\", "faults": {"slow_command_seconds": 1e10}}]})",
     "drives[0].faults.slow_command_seconds: expected a number from 0 to 1000000"},
    {"ResetTooLong", false, R"({"drives": [{"root": "E:\\", "reset_seconds": 9.3e9}]})",
     "drives[0].reset_seconds: expected a number from 0 to 1000000"},
    {"CommandTimeTooLong", false, R"({"drives": [{"root": "E:\\", "command_ms": 1e300}]})",
     "drives[0].command_ms: expected a number from 0 to 1000000000"},
    // Found by fuzzing: a number too large for a double escaped as another
    // kind of exception, and ended tarvo-sim scan without a message.
    {"NumberTooLargeForAnyType", false, R"({"drives": [{"root": "E:\\", "command_ms": 7E777}]})",
     "drives file: [json.exception.out_of_range.406] number overflow parsing '7E777'"},
    {"ScriptNumberTooLargeForAnyType", true, R"({"actions": [{"select": 1e999}]})",
     "script: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
    {"DuplicateScriptKey", true, R"({"actions": [], "actions": [{"answer": "OK"}]})",
     "script: top level: duplicate key \"actions\""},
    {"DuplicateStepKey", true,
     R"({"actions": [{"answer": "OK"}, {"click": "cmdUpdate", "click": "cmdClose"}]})",
     "script: actions[1]: duplicate key \"click\""},
    {"DuplicateDriveChangeKey", true,
     R"({"actions": [{"answer": "OK", "drive": [{"name": "E:"}, {"name": "E:", "medium": false,
        "medium": true}]}]})",
     "script: actions[0].drive[1]: duplicate key \"medium\""},
};

class StrictFiles : public ::testing::TestWithParam<Refusal> {};

TEST_P(StrictFiles, RefusesWithOneLineNamingThePlace) {
  const Refusal& r = GetParam();
  std::string message;
  try {
    if (r.script)
      ParseScript(r.json);
    else
      ParseDrivesJson(r.json);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_NE(message.find(r.message), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Files, StrictFiles, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                           return std::string(info.param.name);
                         });

// The largest time still accepted converts to nanoseconds without overflow.
TEST(StrictFilesLimits, LongestTimesAreAccepted) {
  const BusConfig bus = ParseDrivesJson(
      R"({"drives": [{"root": "E:\\", "reset_seconds": 1e6, "command_ms": 1e9,
          "faults": {"slow_command_seconds": 1e6}}]})");
  EXPECT_EQ(bus.drives[0].resetSeconds, 1e6);
}

}  // namespace
}  // namespace tarvo::sim
