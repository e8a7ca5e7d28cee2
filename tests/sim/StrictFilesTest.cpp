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
#include "StrictJson.h"

namespace tarvo::sim {
namespace {

// `depth` levels of arrays as the value of `key`; the first bracket deeper
// than 64 levels stands at column 69 + the key's length.
std::string Deep(const std::string& key, std::size_t depth) {
  return "{\"" + key + "\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// A drives file with many drives, the last of which gives a key twice.
std::string LongListWithDuplicateAtEnd() {
  std::string text = R"({"drives": [)";
  for (int i = 0; i < 100000; ++i) text += R"({"type": "fixed"},)";
  return text + R"({"type": "fixed", "type": "fixed"}]})";
}

const std::string kDeepDrives = Deep("drives", 100000);
const std::string kDeepScript = Deep("actions", 100000);
const std::string kLongList = LongListWithDuplicateAtEnd();
// Levels 1 to 4 on lines 1 to 4, then 61 more from column 28 of line 4.
const std::string kDeepOnLaterLine =
    "{\n\"drives\":\n[\n {\"faults\": {\"open_error\": " + std::string(61, '[') +
    std::string(61, ']') + "}}]}";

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
    // Once minutes and gigabytes to read, or the end of tarvo-sim by
    // std::bad_alloc: refused before any parsing.
    {"NestedTooDeep", false, kDeepDrives.c_str(),
     "drives file: nested deeper than 64 levels at line 1, column 75"},
    {"ScriptNestedTooDeep", true, kDeepScript.c_str(),
     "script: nested deeper than 64 levels at line 1, column 76"},
    {"NestedTooDeepOnLaterLine", false, kDeepOnLaterLine.c_str(),
     "drives file: nested deeper than 64 levels at line 4, column 88"},
    {"DuplicateAtTheEndOfALongList", false, kLongList.c_str(),
     "drives file: drives[100000]: duplicate key \"type\""},
    {"DuplicateDeepInside", false,
     R"({"drives": [{"root": "E:\\", "faults": {"write_fail": {"block": 1, "passes": 2,
        "block": 3}}}]})",
     "drives file: drives[0].faults.write_fail: duplicate key \"block\""},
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

// The parser itself: 64 levels are read, 65 refused; brackets inside a text
// are no nesting, whether the text holds an escaped quote or ends with an
// escaped backslash.
TEST(StrictFilesLimits, NestingUpTo64LevelsIsRead) {
  auto parse = [](const std::string& text) {
    std::string refused;
    try {
      json_check::ParseStrictJson(
          text, [](const std::string&, const std::string&) { throw std::runtime_error("dup"); },
          [&](const std::string& place) {
            refused = place;
            throw std::runtime_error("deep");
          });
    } catch (const std::runtime_error&) {
    }
    return refused;
  };
  EXPECT_EQ(parse(std::string(64, '[') + std::string(64, ']')), "");
  EXPECT_EQ(parse(std::string(65, '[') + std::string(65, ']')), "line 1, column 65");
  EXPECT_EQ(parse("[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]"), "");
  EXPECT_EQ(parse("[\"\\\\\", " + std::string(64, '[') + std::string(64, ']') + "]"),
            "line 1, column 71");
}

// The largest time still accepted converts to nanoseconds without overflow.
TEST(StrictFilesLimits, LongestTimesAreAccepted) {
  const BusConfig bus = ParseDrivesJson(
      R"({"drives": [{"root": "E:\\", "reset_seconds": 1e6, "command_ms": 1e9,
          "faults": {"slow_command_seconds": 1e6}}]})");
  EXPECT_EQ(bus.drives[0].resetSeconds, 1e6);
}

}  // namespace
}  // namespace tarvo::sim
