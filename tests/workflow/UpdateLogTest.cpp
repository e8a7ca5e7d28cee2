// The system log's record of an update: one line when a job's download
// starts and one with its outcome, read from the log's test double.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/RecordingSystemLog.h"
#include "tests/scenarios/ScenarioSupport.h"

namespace tarvo::test {
namespace {

using platform::LogSeverity;

struct LogCase {
  const char* name;
  std::int32_t imageSize;
  const char* faults;  // the drive's "faults" object
  const char* script;
  const char* result;  // how the outcome line's result begins
  LogSeverity severity;
};

void PrintTo(const LogCase& c, std::ostream* os) {
  *os << c.name;
}

class UpdateLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(UpdateLog, OneLineAtTheStartAndOneWithTheOutcome) {
  const LogCase& c = GetParam();
  InstallPackage(PackageJson({.VISUAL_STYLE = '2'}, "[" + ImageFor("B1ZZ", c.imageSize) + "]"));
  platform::RecordingSystemLog log;
  const Transcript t =
      RunScenario(std::string(R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0],
                                                  "revision": "B100", "faults": )") +
                      c.faults + "}]}",
                  c.script);
  ASSERT_EQ(t.failure, "");
  const std::vector<platform::RecordingSystemLog::Line> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string job =
      "device=E: address=0:0:1:0 vendor=\"ORVA\" product=\"CD-RW  QMZ418T\" revision=\"B100\" "
      "image_sha256=";
  EXPECT_EQ(lines[0].severity, LogSeverity::kInfo);
  EXPECT_EQ(lines[0].text.rfind("firmware download started: " + job, 0), 0u) << lines[0].text;
  EXPECT_NE(lines[0].text.find(" new_revision=\"B1ZZ\""), std::string::npos) << lines[0].text;
  EXPECT_EQ(lines[1].severity, c.severity);
  EXPECT_EQ(lines[1].text.rfind("firmware download ended: " + job, 0), 0u) << lines[1].text;
  EXPECT_NE(lines[1].text.find(std::string(" new_revision=\"B1ZZ\" result=\"") + c.result),
            std::string::npos)
      << lines[1].text;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateLog,
    ::testing::Values(
        LogCase{"Success", 65536, "{}", R"({"actions": [{"click": "cmdUpdate"}]})", "success\"",
                LogSeverity::kInfo},
        LogCase{"VendorPathSuccess", 131072, "{}", R"({"actions": [{"click": "cmdUpdate"}]})",
                "success\"", LogSeverity::kInfo},
        LogCase{"BlockWriteRefused", 65536, R"({"write_fail": {"block": 3, "passes": 3}})",
                R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})",
                "failed at WRITE BUFFER of the block at offset 6144 (sense ", LogSeverity::kError},
        LogCase{"ReadBackDiffers", 65536, R"({"readback_mismatch": {"block": 2, "passes": 3}})",
                R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})",
                "failed at the read-back compare of the block at offset 4096\"",
                LogSeverity::kError},
        LogCase{"DriveFallsSilent", 65536, R"({"stop_answering_after": 60})",
                R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})", "drive silent at ",
                LogSeverity::kError}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::test
