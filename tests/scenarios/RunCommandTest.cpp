// tarvo-sim run as a user runs it: a package written with tarvo-pack into a
// copy of tarvo-sim, the demo's drives and script, the transcript in a file
// or on standard output, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RunCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("tarvo-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
    for (const char* f : {"package.json", "drives.json", "script.json"})
      fs::copy_file(fs::path(TARVO_DEMO_DIR) / f, dir_ / f);
    ASSERT_EQ(Run(std::string(TARVO_SIM_EXE) + " make-image --revision B1ZZ --size 524288 " +
                  (dir_ / "fw-b1zz.bin").string())
                  .status,
              0);
    ASSERT_EQ(Run(std::string(TARVO_PACK_EXE) + " write " + TARVO_SIM_EXE + " " +
                  (dir_ / "package.json").string() + " " + (dir_ / "tarvo-sim").string())
                  .status,
              0);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static Output Run(const std::string& command) {
    const fs::path err = dir_ / "stderr.txt";
    Output o;
    FILE* p = popen((command + " 2>" + err.string()).c_str(), "r");
    if (!p) return o;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
    const int rc = pclose(p);
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.err = ReadFile(err);
    return o;
  }

  // The packed copy, run in the work folder.
  static Output Sim(const std::string& args) {
    return Run("cd " + dir_.string() + " && ./tarvo-sim run " + args);
  }

  static fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  static fs::path dir_;
};

fs::path RunCommand::dir_;

TEST_F(RunCommand, RunsTheDemoUpdateAndWritesTheSameTranscriptEveryTime) {
  const Output first = Sim("--drives drives.json --script script.json --transcript first.jsonl");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "");
  const std::vector<std::string> lines = Lines(ReadFile(dir_ / "first.jsonl"));
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    const json e = json::parse(line);
    EXPECT_TRUE(e.contains("t") && e.contains("ev")) << line;
  }
  const json end = json::parse(lines.back());
  ASSERT_EQ(end.at("ev"), "end");
  EXPECT_EQ(end.at("drives")[0].at("revision"), "1.02");
  EXPECT_EQ(end.at("drives")[1].at("revision"), "B1ZZ");
  EXPECT_EQ(json::parse(lines[lines.size() - 3]).at("ev"), "reboot");

  const Output second = Sim("--drives drives.json --script script.json");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Lines(second.out), lines) << "stdout carries the same transcript";
}

TEST_F(RunCommand, RunsInRealTimeWhenAsked) {
  // The vendor path has no pauses, so the real-time run stays short.
  ASSERT_EQ(Run(std::string(TARVO_SIM_EXE) + " make-image --revision B1ZZ --size 131072 " +
                (dir_ / "fw-vendor.bin").string())
                .status,
            0);
  std::string package = ReadFile(dir_ / "package.json");
  package.replace(package.find("fw-b1zz.bin"), 11, "fw-vendor.bin");
  Write("vendor.json", package);
  ASSERT_EQ(Run(std::string(TARVO_PACK_EXE) + " write " + TARVO_SIM_EXE + " " +
                (dir_ / "vendor.json").string() + " " + (dir_ / "tarvo-sim-vendor").string())
                .status,
            0);
  Write("quick.json", R"({"drives": [{"root": "E:\\", "revision": "B100", "command_ms": 0,
                                      "reset_seconds": 0}]})");
  Write("later.json", R"({"actions": [{"answer": "Yes"}, {"click": "cmdUpdate"},
                                       {"answer": "OK"}, {"answer": "cmdRebootLater"}]})");
  const Output o =
      Run("cd " + dir_.string() +
          " && ./tarvo-sim-vendor run --drives quick.json --script later.json --realtime");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(R"("revision":"B1ZZ")"), std::string::npos);
}

TEST_F(RunCommand, EndsWithAnErrorNamingAnUnexpectedDialog) {
  Write("silent.json", R"({"actions": []})");
  const Output o = Sim("--drives drives.json --script silent.json");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("unexpected Warning dialog"), std::string::npos) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines.back()).at("ev"), "end");
  bool error = false;
  for (const std::string& line : lines) error = error || json::parse(line).at("ev") == "error";
  EXPECT_TRUE(error);
}

TEST_F(RunCommand, RefusesWrongUsageAndBadFiles) {
  Write("badscript.json", R"({"actions": [{"answer": "OK", "wait": 3}]})");
  Write("nodrive.json",
        R"({"actions": [{"answer": "OK", "drive": {"name": "Z:", "medium": false}}]})");
  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--drives drives.json", 2, "--script is needed"},
      {"--script script.json", 2, "either --drives FILE or --system-drives"},
      {"--drives drives.json --system-drives --script script.json", 2, "either --drives"},
      {"--drives drives.json --script script.json --speed 2", 2, "unexpected argument"},
      {"--drives missing.json --script script.json", 1, "missing.json"},
      {"--drives drives.json --script badscript.json", 1, "actions[0]: unknown key \"wait\""},
      {"--drives drives.json --script nodrive.json", 1, "step 1 names no drive \"Z:\""},
  };
  for (const auto& c : cases) {
    const Output o = Sim(c.args);
    EXPECT_EQ(o.status, c.status) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << ": " << o.err;
  }
}

// tarvo-sim cli runs the program's command line on the demo's drives: the
// result on standard output, the progress on standard error, the transcript
// in its file, the program's exit status.
TEST_F(RunCommand, CliRunsTheProgramsCommandLine) {
  const Output o = Run("cd " + dir_.string() +
                       " && ./tarvo-sim cli --drives drives.json --transcript cli.jsonl -- "
                       "--update --yes --json");
  ASSERT_EQ(o.status, 0) << o.err;
  const json result = json::parse(o.out);
  ASSERT_EQ(result.at("drives").size(), 1u);
  EXPECT_EQ(result.at("drives")[0].at("device"), "F:");
  EXPECT_EQ(result.at("drives")[0].at("outcome"), "updated");
  EXPECT_EQ(result.at("restart_required"), true);
  EXPECT_NE(o.err.find("F:  updated\n"), std::string::npos) << o.err;
  const std::vector<std::string> lines = Lines(ReadFile(dir_ / "cli.jsonl"));
  ASSERT_FALSE(lines.empty());
  const json end = json::parse(lines.back());
  EXPECT_EQ(end.at("ev"), "end");
  EXPECT_EQ(end.at("drives")[1].at("revision"), "B1ZZ");

  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--drives drives.json -- --update", 2, "tarvo: --update needs --yes"},
      {"--drives drives.json -- --frobnicate", 2, "tarvo: option \"--frobnicate\""},
      {"--drives drives.json --speed 2 -- --list", 2, "tarvo-sim cli: unexpected argument"},
      {"-- --list", 2, "tarvo-sim cli: --drives is needed"},
      {"--drives missing.json -- --list", 1, "missing.json"},
  };
  for (const auto& c : cases) {
    const Output bad = Run("cd " + dir_.string() + " && ./tarvo-sim cli " + c.args);
    EXPECT_EQ(bad.status, c.status) << c.args;
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.args << ": " << bad.err;
  }
}

// The outputs tarvo-sim writes (a transcript, an image) replace a symbolic
// link at their name instead of truncating the file it points to.
TEST_F(RunCommand, OutputsReplaceASymbolicLinkAtTheirName) {
  const fs::path precious = Write("precious.txt", "keep");
  struct {
    const char* name;
    std::string command;
  } const cases[] = {
      {"transcript.jsonl", "cd " + dir_.string() +
                               " && ./tarvo-sim run --drives drives.json --script script.json"
                               " --transcript transcript.jsonl"},
      {"image.bin",
       "cd " + dir_.string() + " && ./tarvo-sim make-image --revision B1ZZ --size 4096 image.bin"},
  };
  for (const auto& c : cases) {
    const fs::path link = dir_ / c.name;
    fs::remove(link);
    fs::create_symlink(precious, link);
    const Output o = Run(c.command);
    EXPECT_EQ(o.status, 0) << c.name << ": " << o.err;
    EXPECT_FALSE(fs::is_symlink(link)) << c.name;
    EXPECT_GT(fs::file_size(link), 0u) << c.name;
    EXPECT_EQ(ReadFile(precious), "keep") << c.name;
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename().string().find(std::string(c.name) + ".tarvo-sim"),
                std::string::npos)
          << "temporary file left: " << entry.path();
  }
}

}  // namespace
