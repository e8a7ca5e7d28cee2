// tarvo-sim run as a user runs it: a package written with tarvo-pack into a
// copy of tarvo-sim, the demo's drives and script, the transcript in a file
// or on standard output, the exit status, and the end signals a user sends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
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

  // `program` with `args`, in the work folder, started as a shell starts a
  // command in the foreground: the end signals at their default actions
  // (a script's background job would start with SIGINT and SIGQUIT
  // ignored, which the program keeps), no core file. It is sent `sig` once
  // a line of its standard output contains `trigger`, or, with an empty
  // trigger, after `afterMs` milliseconds. The status is the shell's: 128 +
  // N for a program ended by signal N.
  // With `watchStderr` the trigger is looked for on standard error instead,
  // and standard output goes to the file.
  static Output RunAndSignal(const std::string& program, const std::vector<std::string>& args,
                             int sig, const std::string& trigger, int afterMs = 0,
                             bool watchStderr = false) {
    const std::string errPath = (dir_ / "signal-stderr.txt").string();
    const std::string folder = dir_.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    Output o;
    if (::pipe(out) != 0) return o;
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const struct rlimit noCore = {0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(folder.c_str()) != 0 || err < 0) ::_exit(127);
      ::dup2(out[1], watchStderr ? 2 : 1);
      ::dup2(err, watchStderr ? 1 : 2);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    const auto start = std::chrono::steady_clock::now();
    bool sent = false;
    std::string pending;
    for (;;) {
      struct pollfd p = {out[0], POLLIN, 0};
      if (::poll(&p, 1, 50) == 0) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        if (!sent && trigger.empty() && ms >= afterMs) sent = ::kill(pid, sig) == 0;
        continue;
      }
      char buf[4096];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      o.out.append(buf, static_cast<std::size_t>(n));
      if (!sent && !trigger.empty() && o.out.find(trigger) != std::string::npos)
        sent = ::kill(pid, sig) == 0;
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.err = ReadFile(errPath);
    if (watchStderr) std::swap(o.out, o.err);
    return o;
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

// An end signal during a firmware write waits for the write and for the
// drive's word on it: the drive is re-identified, the outcome it confirmed is
// printed, and the run ends without a further dialog with that outcome's
// status. At any other time the signal ends the program at once.
struct EndSignalCase {
  const char* name;
  int sig;
  bool duringWrite;
  const char* image;  // the image file the package carries, "fw-b1zz.bin" if none
  int status;
  const char* outcome;  // how the printed outcome begins; none when nothing was written
};

void PrintTo(const EndSignalCase& c, std::ostream* os) {
  *os << c.name;
}

class EndSignal : public RunCommand, public ::testing::WithParamInterface<EndSignalCase> {};

// Index of the first line from `from` on that contains every text, or lines.size().
std::size_t FindLine(const std::vector<std::string>& lines,
                     std::initializer_list<const char*> texts, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    bool all = true;
    for (const char* t : texts) all = all && lines[i].find(t) != std::string::npos;
    if (all) return i;
  }
  return lines.size();
}

TEST_P(EndSignal, DuringAWriteWaitsForTheDrivesWord) {
  const EndSignalCase& c = GetParam();
  std::string program = "./tarvo-sim";
  if (c.image != nullptr) {
    // The drive takes this image but does not come back with the package's
    // revision.
    ASSERT_EQ(Run(std::string(TARVO_SIM_EXE) + " make-image --revision B100 --size 524288 " +
                  (dir_ / c.image).string())
                  .status,
              0);
    std::string package = ReadFile(dir_ / "package.json");
    package.replace(package.find("fw-b1zz.bin"), 11, c.image);
    Write("stays.json", package);
    ASSERT_EQ(Run(std::string(TARVO_PACK_EXE) + " write " + TARVO_SIM_EXE + " " +
                  (dir_ / "stays.json").string() + " " + (dir_ / "tarvo-sim-stays").string())
                  .status,
              0);
    program = "./tarvo-sim-stays";
  }
  // Real time: the write lasts about two seconds; before it the disc check
  // waits up to 30 s for a drive that is slow to become ready.
  Write("signal-drives.json", std::string(R"({"drives": [{"root": "F:\\", "revision": "B100",)") +
                                  R"( "command_ms": 2, "reset_seconds": 1, "ready_after_polls": )" +
                                  (c.duringWrite ? "0" : "100") + "}]}");
  // No answer for any dialog after the write: one would end the run as failed.
  Write("signal-script.json", R"({"actions": [{"answer": "Yes"}, {"click": "cmdUpdate"}]})");
  const Output o = RunAndSignal(
      program,
      {"run", "--drives", "signal-drives.json", "--script", "signal-script.json", "--realtime"},
      c.sig, c.duringWrite ? R"("cdb":"3B 05 01 00 10)" : "", 3000);
  EXPECT_EQ(o.status, c.status) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  if (!c.duringWrite) {
    // Ended at once, in the disc check: nothing written, nothing printed.
    EXPECT_EQ(FindLine(lines, {R"("cdb":"3B )"}), lines.size());
    EXPECT_EQ(o.err, "");
    return;
  }
  const std::size_t held = FindLine(lines, {R"("ev":"signal")", R"("action":"held")"});
  const std::size_t commit = FindLine(lines, {R"("cdb":"3B 05 01 00 00 00 00 00 00 80)"});
  const std::size_t inquiry = FindLine(lines, {R"("drive":"F:")", R"("cdb":"12 )"}, commit);
  const std::size_t ended = FindLine(lines, {R"("ev":"signal")", R"("action":"end")"});
  const std::size_t outcome = FindLine(lines, {R"("ev":"outcome")"});
  ASSERT_LT(ended, lines.size()) << o.out;
  EXPECT_LT(held, commit);
  EXPECT_LT(commit, inquiry) << "the drive was re-identified after the write";
  EXPECT_LT(inquiry, ended);
  EXPECT_LT(ended, outcome);
  EXPECT_EQ(FindLine(lines, {R"("ev":"dialog")"}, commit), lines.size()) << "no dialog after it";
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(c.status == 0 ? R"("revision":"B1ZZ")" : R"("revision":"B100")"),
            std::string::npos)
      << lines.back();
  EXPECT_EQ(o.err.rfind(std::string("Firmware update of F: (ORVA CD-RW  QMZ418T, B100 to B1ZZ): ") +
                            c.outcome,
                        0),
            0u)
      << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndSignal,
    ::testing::Values(
        EndSignalCase{"Sigint", SIGINT, true, nullptr, 0, "success, the drive reports B1ZZ\n"},
        EndSignalCase{"Sigterm", SIGTERM, true, nullptr, 0, "success, the drive reports B1ZZ\n"},
        EndSignalCase{"Sighup", SIGHUP, true, nullptr, 0, "success, the drive reports B1ZZ\n"},
        EndSignalCase{"Sigquit", SIGQUIT, true, nullptr, 0, "success, the drive reports B1ZZ\n"},
        EndSignalCase{"SighupNotConfirmed", SIGHUP, true, "fw-stays.bin", 1, "failed"},
        EndSignalCase{"SigintBeforeTheWrite", SIGINT, false, nullptr, 128 + SIGINT, nullptr},
        EndSignalCase{"SighupBeforeTheWrite", SIGHUP, false, nullptr, 128 + SIGHUP, nullptr}),
    [](const ::testing::TestParamInfo<EndSignalCase>& info) { return info.param.name; });

// tarvo --update, asked to end while it writes a drive (Ctrl-C at the
// terminal, the ssh session closing): the write runs to its end, the drive
// is re-identified, the program prints what the drive confirmed and then its
// result, and ends with that outcome's status.
class CliEndSignal : public RunCommand, public ::testing::WithParamInterface<int> {};

TEST_P(CliEndSignal, DuringAWriteIsHeldUntilTheDriveHasAnswered) {
  const int sig = GetParam();
  Write("cli-signal-drives.json",
        R"({"drives": [{"root": "F:\\", "revision": "B100", "command_ms": 2,
                        "reset_seconds": 1}]})");
  const Output o =
      RunAndSignal("./tarvo-sim",
                   {"cli", "--drives", "cli-signal-drives.json", "--realtime", "--transcript",
                    "cli-signal.jsonl", "--", "--update", "--yes", "--json"},
                   sig, "F:  writing and verifying", 3000, true);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("Firmware update of F: (ORVA CD-RW  QMZ418T, B100 to B1ZZ): success, the "
                       "drive reports B1ZZ\n"),
            std::string::npos)
      << o.err;
  json result;
  ASSERT_NO_THROW(result = json::parse(o.out)) << o.out;
  EXPECT_EQ(result.at("drives")[0].at("outcome"), "updated");
  EXPECT_EQ(result.at("status"), 0);
  const std::vector<std::string> lines = Lines(ReadFile(dir_ / "cli-signal.jsonl"));
  const std::size_t held = FindLine(lines, {R"("ev":"signal")", R"("action":"held")"});
  const std::size_t commit = FindLine(lines, {R"("cdb":"3B 05 01 00 00 00 00 00 00 80)"});
  const std::size_t inquiry = FindLine(lines, {R"("drive":"F:")", R"("cdb":"12 )"}, commit);
  const std::size_t ended = FindLine(lines, {R"("ev":"signal")", R"("action":"end")"});
  ASSERT_LT(ended, lines.size()) << "the signal was not seen";
  EXPECT_LT(held, commit);
  EXPECT_LT(commit, inquiry) << "the drive was re-identified after the write";
  EXPECT_LT(inquiry, ended);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(R"("revision":"B1ZZ")"), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Signals, CliEndSignal, ::testing::Values(SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGINT ? "Sigint" : "Sighup";
                         });

}  // namespace
