// The flash worker's two paths, chosen by the image size, and what follows
// each: the verified path pauses a second after success, the vendor path not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/scenarios/ScenarioSupport.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

// One row of the suite: the image size and BOOTCODE pick the flash worker's path, and the last
// three fields give the command that must close the download and the window its pause must fall
// in.
struct PathCase {
  const char* name;
  std::int32_t imageSize;
  char bootCode;
  const char* lastCommand;  // the download's closing command block
  double pauseAtLeast;      // seconds between it and the completion
  // Exclusive upper bound in seconds, so the vendor path must finish within 0.0 to 0.1 s and the
  // verified path within 1.0 to 1.1 s.
  double pauseBelow;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class FlashWorkerPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(FlashWorkerPath, ClosesTheDownloadAndPausesOnlyAfterAVerifiedOne) {
  const PathCase& c = GetParam();
  InstallPackage(PackageJson({.VISUAL_STYLE = '2', .BOOTCODE = c.bootCode},
                             '[' + ImageFor("B1ZZ", c.imageSize) + ']'));
  const Transcript t = RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
                                   R"({"actions": [{"click": "cmdUpdate"}]})");
  ASSERT_EQ(t.failure, "");
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{"B1ZZ"});
  // The closing command must be sent to E: exactly once, so the Find below can only land on that
  // one block.
  ASSERT_EQ(t.Commands("E:", c.lastCommand), 1);
  const std::size_t closing = t.Find([&](const json& e) {
    // rfind(prefix, 0) == 0 tests only whether the CDB text starts with the command, so any bytes
    // after it do not matter.
    return e.at("ev") == "cdb" && e.at("cdb").get<std::string>().rfind(c.lastCommand, 0) == 0;
  });
  const std::size_t inquiry = t.Find([](const json& e) {
    return e.at("ev") == "control" && e.value("text", "") == "Inquiry ...";
  });
  // The completion's "Inquiry ..." text must come after the closing command, or the measured pause
  // would be negative.
  ASSERT_LT(closing, inquiry);
  // The pause is the time between the two events. For Verified524288 it must satisfy 1.0 <= pause
  // < 1.1.
  const double pause = Transcript::Time(t.events[inquiry]) - Transcript::Time(t.events[closing]);
  EXPECT_GE(pause, c.pauseAtLeast);
  EXPECT_LT(pause, c.pauseBelow);
}

// A 131072-byte image takes the vendor path and closes with F2 04. A 524288-byte image takes the
// verified path and closes with a 3B block ending in 80. BOOTCODE '1' with 65536 bytes closes with
// the same block ending in A0.
INSTANTIATE_TEST_SUITE_P(Paths, FlashWorkerPath,
                         ::testing::Values(PathCase{"Vendor131072", 131072, '0', "F2 04", 0.0, 0.1},
                                           PathCase{"Verified524288", 524288, '0',
                                                    "3B 05 01 00 00 00 00 00 00 80", 1.0, 1.1},
                                           PathCase{"VerifiedWithBootCode", 65536, '1',
                                                    "3B 05 01 00 00 00 00 00 00 A0", 1.0, 1.1}),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                           // The case's name becomes the generated test's suffix, as in
                           // Paths/FlashWorkerPath.X/Vendor131072.
                           return info.param.name;
                         });

}  // namespace
}  // namespace tarvo::test
