// The system log's record of an update: one line when a job's download
// starts and one with its outcome, and one more when the drive does not come
// back with the new firmware; read from the log's test double. The user's
// notice of the outcome holds the drive's last word.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "SimImage.h"
#include "package/Sha256.h"
#include "platform/OutcomeNotice.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "tests/scenarios/ScenarioSupport.h"

namespace tarvo::test {
namespace {

using platform::LogSeverity;

struct LogCase {
  const char* name;
  const char* imageFile;  // "REV-SIZE.bin" (or "unrunnable-SIZE.bin"), carrying NEW_FW B1ZZ
  const char* faults;     // the drive's "faults" object
  const char* script;
  const char* result;  // how the outcome line's result begins
  LogSeverity severity;
  const char* unconfirmed;  // how the result of a third line begins, if one is due
};

void PrintTo(const LogCase& c, std::ostream* os) {
  *os << c.name;
}

class UpdateLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(UpdateLog, OneLineAtTheStartAndOneWithTheOutcome) {
  const LogCase& c = GetParam();
  const std::string images = std::string(R"([{"file": ")") + c.imageFile +
                             R"(", "new_fw": "B1ZZ", "rules": [{"low": "B100", "high": "B1ZZ",)"
                             R"( "vendor": "ORVA    ", "product": "CD-RW  QMZ418T  "}]}])";
  InstallPackage(PackageJson({.VISUAL_STYLE = '2'}, images));
  platform::ClearOutcomeNotices();
  platform::RecordingSystemLog log;
  const Transcript t =
      RunScenario(std::string(R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0],
                                                  "revision": "B100", "faults": )") +
                      c.faults + "}]}",
                  c.script);
  ASSERT_EQ(t.failure, "");
  const std::vector<platform::RecordingSystemLog::Line> lines = log.Lines();
  ASSERT_EQ(lines.size(), c.unconfirmed ? 3u : 2u);
  const std::string job =
      "device=E: address=0:0:1:0 vendor=\"ORVA\" product=\"CD-RW  QMZ418T\" revision=\"B100\" "
      "image_sha256=";
  const std::regex digest("image_sha256=([0-9a-f]{64}) new_revision=\"B1ZZ\"");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(lines[0].text, first, digest)) << lines[0].text;
  const std::string sha = first[1];
  const std::string withDigest = job + sha + " new_revision=\"B1ZZ\"";
  EXPECT_EQ(lines[0].severity, LogSeverity::kInfo);
  EXPECT_EQ(lines[0].text, "firmware download started: " + withDigest);
  EXPECT_EQ(lines[1].severity, c.severity);
  EXPECT_EQ(
      lines[1].text.rfind("firmware download ended: " + withDigest + " result=\"" + c.result, 0),
      0u)
      << lines[1].text;
  if (c.unconfirmed) {
    EXPECT_EQ(lines[2].severity, LogSeverity::kError);
    EXPECT_EQ(lines[2].text.rfind(
                  "firmware update not confirmed: " + withDigest + " result=\"" + c.unconfirmed, 0),
              0u)
        << lines[2].text;
  }
  // The notice for the user says the last word about the drive, in one line:
  // a download it took counts once the drive reports the new revision.
  std::string word = c.unconfirmed                      ? c.unconfirmed
                     : c.severity == LogSeverity::kInfo ? "success, the drive reports B1ZZ"
                                                        : c.result;
  if (word.back() == '"') word.pop_back();
  const std::string notices = platform::OutcomeNotices();
  EXPECT_EQ(notices.rfind("Firmware update of E: (ORVA CD-RW  QMZ418T, B100 to B1ZZ): " + word, 0),
            0u)
      << notices;
  EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1) << notices;
}

// The digest is that of the image as packed and restored.
TEST(UpdateLogDigest, IsTheImagesSha256) {
  InstallPackage(PackageJson({.VISUAL_STYLE = '2'}, '[' + ImageFor("B1ZZ", 65536) + ']'));
  platform::RecordingSystemLog log;
  const Transcript t = RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
                                   R"({"actions": [{"click": "cmdUpdate"}]})");
  ASSERT_EQ(t.failure, "");
  const std::vector<std::uint8_t> image = sim::MakeSimImage("B1ZZ", 65536, 7);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(
      log.Lines()[0].text.find(" image_sha256=" + Sha256Hex(image.data(), image.size()) + " "),
      std::string::npos)
      << log.Lines()[0].text;
}

constexpr const char* kClick = R"({"actions": [{"click": "cmdUpdate"}]})";
constexpr const char* kClickAndOk = R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateLog,
    ::testing::Values(
        LogCase{"Success", "B1ZZ-65536.bin", "{}", kClick, "success\"", LogSeverity::kInfo,
                nullptr},
        LogCase{"VendorPathSuccess", "B1ZZ-131072.bin", "{}", kClick, "success\"",
                LogSeverity::kInfo, nullptr},
        LogCase{"BlockWriteRefused", "B1ZZ-65536.bin",
                R"({"write_fail": {"block": 3, "passes": 3}})", kClickAndOk,
                "failed at WRITE BUFFER of the block at offset 6144 (sense ", LogSeverity::kError,
                nullptr},
        LogCase{"ReadBackDiffers", "B1ZZ-65536.bin",
                R"({"readback_mismatch": {"block": 2, "passes": 3}})", kClickAndOk,
                "failed at the read-back compare of the block at offset 4096\"",
                LogSeverity::kError, nullptr},
        LogCase{"DriveFallsSilent", "B1ZZ-65536.bin", R"({"stop_answering_after": 60})",
                kClickAndOk, "drive silent at ", LogSeverity::kError, nullptr},
        // The drive takes the image, which carries B100 while NEW_FW says B1ZZ.
        LogCase{"DriveStillReportsItsOldRevision", "B100-65536.bin", "{}", kClickAndOk, "success\"",
                LogSeverity::kInfo,
                "failed: the drive still reports revision B100 after the download\""},
        // The drive runs its boot code: the log says what it reported.
        LogCase{"DriveComesBackAsBoot", "BOOT-65536.bin", "{}", kClickAndOk, "success\"",
                LogSeverity::kInfo,
                "failed: the drive reports revision BOOT after the download, not B1ZZ\""}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::test
