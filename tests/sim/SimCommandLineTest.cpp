// The command lines of tarvo-sim: --version, the usage of each subcommand,
// "--opt=value", and one status for every wrong use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Each argument is wrapped in single quotes, so an argument such as "--drives=path" reaches the
// program as one word. With 2>&1, stderr is merged into out.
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

// This makes gtest name a failing case by its name field instead of dumping the struct.
void PrintTo(const SimCommandLine& c, std::ostream* os) {
  *os << c.name;
}

class SimCommandLines : public ::testing::TestWithParam<SimCommandLine> {
 protected:
  void SetUp() override {
    drives_ = std::filesystem::temp_directory_path() /
              ("tarvo-sim-cli-" + std::to_string(::getpid()) + ".json");
    // The single drive sits at address 0-0-1-0, which the "List" and "OptionWithEquals" cases
    // expect to see at the start of the output.
    std::ofstream(drives_) << R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0]}]})";
  }
  void TearDown() override { std::filesystem::remove(drives_); }
  std::filesystem::path drives_;
};

// In each argument only the first "DRIVES" is replaced, which covers both a lone DRIVES and
// "--drives=DRIVES".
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
  // rfind at position 0 tests that the output begins with outStart; anything may follow it.
  EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
}

// Some cases go beyond the obvious. "-h" placed after other options still prints the subcommand's
// usage with status 0. A --drives with no value is reported as an unexpected argument. Through
// aspi, the line has no root letter and starts " 0-0-1-0 ORVA".
INSTANTIATE_TEST_SUITE_P(
    TarvoSim, SimCommandLines,
    ::testing::Values(
        SimCommandLine{"Help", {"--help"}, 0, "usage:\ntarvo-sim cli --drives "},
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

// Every subcommand that reads a file answers a hostile one with one line and
// status 1, never an abort: nesting far too deep (once minutes and gigabytes,
// or std::bad_alloc), and a file too large for the memory the process may
// have.
TEST(SimFileRefusals, OneLineAndStatusOneFromEverySubcommand) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("tarvo-sim-refusals-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string deep = (folder / "deep.json").string();
  const std::string deepScript = (folder / "deep-script.json").string();
  const std::string large = (folder / "large.json").string();
  const std::string drives = (folder / "drives.json").string();
  const std::string script = (folder / "script.json").string();
  const std::string image = (folder / "image.bin").string();
  // The file holds 100000 opening brackets followed by 100000 closing ones, far past the 64 levels
  // the files may nest.
  const std::string levels = std::string(100000, '[') + std::string(100000, ']');
  std::ofstream(deep) << "{\"drives\": " << levels << "}";
  std::ofstream(deepScript) << "{\"actions\": " << levels << "}";
  {
    // A million drives, 17 MB: several hundred MB once read.
    std::ofstream out(large);
    out << "{\"drives\": [{\"type\": \"fixed\"}";
    // One entry plus 999999 more makes a million fixed drives.
    for (int i = 1; i < 1000000; ++i) out << ",{\"type\":\"fixed\"}";
    out << "]}";
  }
  std::ofstream(drives) << R"({"drives": [{"root": "E:\\"}]})";
  std::ofstream(script) << R"({"actions": [{"answer": "OK"}]})";
  std::ofstream(image) << std::string(4096, 'x');

  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
    bool limitMemory;  // to 200 MB of address space
  } cases[] = {
      {"scan", {"scan", "--drives", deep}, "nested deeper than 64 levels", false},
      {"flash",
       {"flash", "--drives", deep, "--drive", "0", "--image", image},
       "nested deeper than 64 levels",
       false},
      {"run", {"run", "--drives", deep, "--script", script}, "nested deeper than 64 levels", false},
      {"run",
       {"run", "--drives", drives, "--script", deepScript},
       "nested deeper than 64 levels",
       false},
      {"scan", {"scan", "--drives", large}, "not enough memory", true},
      {"flash",
       {"flash", "--drives", large, "--drive", "0", "--image", image},
       "not enough memory",
       true},
      {"run", {"run", "--drives", large, "--script", script}, "not enough memory", true},
  };
  for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers reserve far more address space than the limit allows.
    if (c.limitMemory) continue;
#endif
    // ulimit -v counts kilobytes, so 200000 caps the shell that popen starts, and tarvo-sim under
    // it, at about 200 MB of virtual memory.
    std::string command = c.limitMemory ? "ulimit -v 200000; " : "";
    command += std::string(TARVO_SIM_EXE);
    for (const std::string& a : c.args) command += " '" + a + "'";
    command += " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int rc = pclose(p);
    // pclose returns a wait status, which must show a normal exit with code 1; an abort by a
    // signal fails.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << c.what << ": " << rc << " " << out;
    // The output begins with the subcommand's name, as in "tarvo-sim scan: ".
    EXPECT_EQ(out.rfind("tarvo-sim " + std::string(c.what) + ": ", 0), 0u) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    // Exactly one newline means one line in all, across standard output and error together.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": " << out;
  }
  fs::remove_all(folder);
}

}  // namespace
