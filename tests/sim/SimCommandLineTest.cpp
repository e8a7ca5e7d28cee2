// The command lines of tarvo-sim: --version, the usage of each subcommand,
// "--opt=value", and one status for every wrong use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SimRun {
  int status = -1;
  std::string out;
};

SimRun RunSim(const std::vector<std::string>& args) {
  std::string command = TARVO_SIM_EXE;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  SimRun run;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.out += buf;
  const int rc = pclose(p);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}

struct SimCommandLine {
  const char* name;
  std::vector<std::string> args;  // "DRIVES" stands for a drives file
  int status;
  const char* outStart;  // standard output and error together
};

void PrintTo(const SimCommandLine& c, std::ostream* os) {
  *os << c.name;
}

class SimCommandLines : public ::testing::TestWithParam<SimCommandLine> {
 protected:
  void SetUp() override {
    drives_ = std::filesystem::temp_directory_path() /
              ("tarvo-sim-cli-" + std::to_string(::getpid()) + ".json");
    std::ofstream(drives_) << R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0]}]})";
  }
  void TearDown() override { std::filesystem::remove(drives_); }
  std::filesystem::path drives_;
};

TEST_P(SimCommandLines, StatusAndOutput) {
  const SimCommandLine& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& a : c.args) {
    std::string w = a;
    if (const auto at = w.find("DRIVES"); at != std::string::npos)
      w.replace(at, 6, drives_.string());
    args.push_back(w);
  }
  const SimRun run = RunSim(args);
  EXPECT_EQ(run.status, c.status) << run.out;
  EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    TarvoSim, SimCommandLines,
    ::testing::Values(
        SimCommandLine{"Help", {"--help"}, 0, "usage:\ntarvo-sim flash "},
        SimCommandLine{"Version", {"--version"}, 0, "tarvo-sim 1."},
        SimCommandLine{"SubcommandHelp", {"scan", "--help"}, 0, "usage:\ntarvo-sim scan --drives"},
        SimCommandLine{"SubcommandHelpAfterOptions",
                       {"flash", "--drive", "0", "-h"},
                       0,
                       "usage:\ntarvo-sim flash --drives"},
        SimCommandLine{"List", {"scan", "--drives", "DRIVES"}, 0, " 0-0-1-0 E:ORVA"},
        SimCommandLine{"OptionWithEquals",
                       {"scan", "--drives=DRIVES", "--transport=aspi"},
                       0,
                       " 0-0-1-0 ORVA"},
        SimCommandLine{"UnknownOption",
                       {"scan", "--frobnicate"},
                       2,
                       "tarvo-sim scan: unexpected argument \"--frobnicate\""},
        SimCommandLine{"MissingValue",
                       {"scan", "--drives"},
                       2,
                       "tarvo-sim scan: unexpected argument \"--drives\""},
        SimCommandLine{"ExtraArgument",
                       {"scan", "--drives", "DRIVES", "more"},
                       2,
                       "tarvo-sim scan: unexpected argument \"more\""},
        SimCommandLine{"UnknownSubcommand", {"frob"}, 2, "tarvo-sim: unknown subcommand"},
        SimCommandLine{"NoSubcommand", {}, 2, "usage:\n"}),
    [](const ::testing::TestParamInfo<SimCommandLine>& info) { return info.param.name; });

}  // namespace
