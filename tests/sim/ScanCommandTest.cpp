// tarvo-sim scan as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ScanRun {
  int status;
  std::vector<std::string> lines;
};

// The executable runs through the shell with stderr discarded, so lines hold standard output only.
// The status is -1 when the shell cannot start or the program does not exit normally.
ScanRun Scan(const std::string& args) {
  std::string command = std::string(TARVO_SIM_EXE) + " scan " + args + " 2>/dev/null";
  ScanRun run{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[512];
  std::string text;
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  int rc = pclose(p);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::istringstream in(text);
  // The text is split at newlines, and a last line without a newline still counts.
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

class ScanCommandTest : public ::testing::Test {
 protected:
  // The file name includes the process id, so concurrent test processes write separate files. The
  // drive letters are deliberately given addresses out of letter order.
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() /
            ("tarvo-scan-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file_) << R"({"drives": [
      {"root": "A:\\", "type": "removable"}, {"root": "C:\\", "type": "fixed"},
      {"root": "E:\\", "address": [1, 0, 0, 0], "revision": "B100", "flash_id": "BF D8 00 05"},
      {"root": "F:\\", "address": [0, 0, 1, 0], "vendor": "OTHER", "product": "DVD-ROM X",
       "revision": "1.00", "faults": {"zero_flash_id": true, "inquiry_failures": 2}}]})";
  }
  void TearDown() override { std::filesystem::remove(file_); }
  std::string file_;
};

// Only the two CD/DVD drives are listed, ordered by address, so F: at 0-0-1-0 comes before E: at
// 1-0-0-0. F:'s zero flash id prints as 00 00 00 00, and it is listed despite its two failed
// inquiries.
TEST_F(ScanCommandTest, PrintsOneLinePerDrive) {
  ScanRun run = Scan("--drives " + file_);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0],
            " 0-0-1-0 F:OTHER   DVD-ROM X        1.00  flash 00 00 00 00  present 1  aspi 0  root "
            "F:\\");
  EXPECT_EQ(run.lines[1],
            " 1-0-0-0 E:ORVA    CD-RW  QMZ418T   B100  flash BF D8 00 05  present 1  aspi 0  root "
            "E:\\");
  // The summary line counts the listed drives and names the default transport, passthrough.
  EXPECT_EQ(run.lines[2], "drives 2  transport passthrough  last open error 0");
}

TEST_F(ScanCommandTest, BothTransportsListTheSameDrives) {
  ScanRun pass = Scan("--drives " + file_ + " --transport passthrough");
  ScanRun aspi = Scan("--drives " + file_ + " --transport aspi");
  ASSERT_EQ(pass.status, 0);
  ASSERT_EQ(aspi.status, 0);
  ASSERT_EQ(pass.lines.size(), aspi.lines.size());
  // The loop stops before the last line, the summary, which differs between the two transports.
  for (std::size_t i = 0; i + 1 < pass.lines.size(); ++i) {
    // Through ASPI the root is empty: the same line without "E:" and root.
    std::string p = pass.lines[i];
    // The two characters after the nine-character address column are removed, so " 0-0-1-0
    // F:OTHER" becomes " 0-0-1-0 OTHER".
    p.erase(9, 2);
    p = p.substr(0, p.find("  aspi"));
    std::string a = aspi.lines[i].substr(0, aspi.lines[i].find("  aspi"));
    EXPECT_EQ(a, p);
    EXPECT_NE(aspi.lines[i].find("aspi 1  root -"), std::string::npos);
  }
  EXPECT_EQ(aspi.lines.back(), "drives 2  transport aspi  last open error 0");
}

TEST_F(ScanCommandTest, LogGivesEveryCommandAsJson) {
  ScanRun run = Scan("--drives " + file_ + " --log");
  ASSERT_EQ(run.status, 0);
  ASSERT_GT(run.lines.size(), 3u);
  // The first logged command is an all-zero command to F:, which ends with status 2 and sense
  // data.
  EXPECT_EQ(run.lines[0],
            R"({"t":0.000,"ev":"cdb","drive":"F:","cdb":"00 00 00 00 00 00 00 00 00 00 00 00",)"
            R"("dir":"none","len":0,"status":2,"sk":2,"asc":58,"ascq":1})");
  int inquiries = 0;
  // The last three lines are the listing, so the loop stops before them; every earlier line must
  // be a command event.
  for (std::size_t i = 0; i + 3 < run.lines.size(); ++i) {
    auto j = nlohmann::json::parse(run.lines[i]);
    EXPECT_EQ(j["ev"], "cdb");
    if (j["cdb"].get<std::string>().rfind("12 ", 0) == 0) ++inquiries;
  }
  EXPECT_EQ(inquiries, 4);  // two failed and one answered for F:, one for E:
}

TEST_F(ScanCommandTest, LinuxRootsShowTheDeviceName) {
  std::ofstream(file_) << R"({"drives": [{"root": "sr0", "address": [0, 0, 0, 0]},
                                          {"root": "s10", "address": [2, 0, 1, 0]}]})";
  ScanRun run = Scan("--drives " + file_);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 3u);
  // The second root name is one character longer, so the compared prefix grows from 42 to 43
  // characters.
  EXPECT_EQ(run.lines[0].substr(0, 42), " 0-0-0-0 sr0:ORVA    CD-RW  QMZ418T   B100");
  EXPECT_EQ(run.lines[1].substr(0, 43), " 2-0-1-0 sr10:ORVA    CD-RW  QMZ418T   B100");
}

TEST_F(ScanCommandTest, UsageAndFileErrors) {
  // Wrong use exits with status 2: no arguments, an option scan does not take, or an unknown
  // transport. An unreadable drives file exits with status 1.
  EXPECT_EQ(Scan("").status, 2);
  EXPECT_EQ(Scan("--drives " + file_ + " --system-drives").status, 2);
  EXPECT_EQ(Scan("--drives " + file_ + " --transport scsi").status, 2);
  EXPECT_EQ(Scan("--drives /nonexistent.json").status, 1);
}

}  // namespace
