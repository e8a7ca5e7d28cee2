// The hold on sleep and shutdown against a real message bus: Debian's
// dbus-daemon on a private socket, with a stand-in for logind's Inhibit
// (login1_stand_in.py) that hands out one end of a pipe and says when every
// copy of it has been closed. Also what happens without a bus, without logind,
// when logind refuses and when the bus hangs. Skipped only where dbus-daemon
// cannot run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/linux/DBusConnection.h"
#include "platform/linux/LogindInhibitor.h"
#include "platform/simulated/RecordingSystemLog.h"

// Passed to posix_spawn so the child gets the test's environment.
extern char** environ;

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A program started with its standard output on a pipe; ended with SIGTERM.
class Child {
 public:
  // Both pipe ends are close-on-exec; dup2 onto standard output makes a copy without that flag, so
  // the child keeps only its output while the read end stays with the test. Closing the write end
  // here lets a read see end of file once the child exits. A failed pipe2 leaves both members at
  // -1; a failed spawn leaves pid_ at -1 but keeps the read end.
  explicit Child(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a full path; args points into argv's
    // strings, which outlive the call.
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  // Ends the child with SIGTERM and reaps it before closing the pipe, so no exited child is left
  // unreaped.
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }

  // The next line of its output; nullopt when none came in time or it ended.
  std::optional<std::string> Line(milliseconds wait = milliseconds(10000)) {
    // One deadline covers all polls, so a line arriving in pieces must arrive within `wait` in
    // total.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      // Text past the first newline stays buffered for the next call.
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      // With out_ at -1 poll ignores the entry and simply times out, giving nullopt after the
      // wait.
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return std::nullopt;
      char chunk[256];
      const ssize_t got = ::read(out_, chunk, sizeof chunk);
      // End of file or a read error ends the wait; a last line with no newline is never returned.
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

class LogindInhibitorTest : public ::testing::Test {
 protected:
  // The static counter gives each test in the process its own folder, so one test's bus socket
  // cannot clash with the next.
  void SetUp() override {
    static int counter = 0;
    folder_ = fs::temp_directory_path() /
              ("tarvo-bus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // A private bus listening on a socket in the folder, authenticating by the peer's credentials
    // and letting anyone own names, send and receive.
    std::ofstream(folder_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>tarvo-test</type>\n"
           "  <listen>unix:path="
        << (folder_ / "bus").string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/><allow own=\"*\"/>\n"
           "    <allow send_destination=\"*\"/><allow receive_sender=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
  }
  void TearDown() override {
    standIn_.reset();
    daemon_.reset();
    fs::remove_all(folder_);
  }

  // Starts the bus; false (and the test skips) where dbus-daemon cannot run.
  bool StartBus() {
    // --nofork keeps the daemon as the child the destructor signals, and --print-address makes its
    // first output line the address clients connect to.
    daemon_ = std::make_unique<Child>(std::vector<std::string>{
        TARVO_DBUS_DAEMON, "--config-file=" + (folder_ / "bus.conf").string(), "--nofork",
        "--print-address"});
    const std::optional<std::string> address = daemon_->Line();
    // A failed spawn, no line within the wait or an empty line all mean no bus.
    if (!daemon_->Started() || !address || address->empty()) return false;
    address_ = *address;
    return true;
  }

  // Starts the stand-in for logind, granting or refusing every hold.
  void StartLogind(const char* answer) {
    standIn_ = std::make_unique<Child>(
        std::vector<std::string>{TARVO_SYSTEM_PYTHON3, TARVO_LOGIN1_STAND_IN, address_, answer});
    ASSERT_EQ(standIn_->Line(), "ready") << "the stand-in for logind did not start (it needs "
                                            "Debian's python3-dbus and python3-gi)";
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    for (const auto& l : log_.Lines()) out.push_back(l.text);
    return out;
  }

  // inForce_ makes context_ current for the test's lifetime; member order builds the context
  // before it is put in force and ends that scope before the context is destroyed.
  Context context_;
  ScopedContext inForce_{context_};
  RecordingSystemLog log_;
  fs::path folder_;
  std::string address_;
  std::unique_ptr<Child> daemon_;
  std::unique_ptr<Child> standIn_;
};

// GTEST_SKIP returns from the test body, so nothing after the macro runs when the bus cannot
// start.
#define START_BUS_OR_SKIP() \
  if (!StartBus()) GTEST_SKIP() << "dbus-daemon cannot run here (" TARVO_DBUS_DAEMON ")"

TEST_F(LogindInhibitorTest, HoldsUntilTheLastReleaseClosesTheDescriptor) {
  START_BUS_OR_SKIP();
  StartLogind("grant");
  LogindInhibitor inhibitor(address_);
  EXPECT_TRUE(inhibitor.Take("Firmware is being written to a CD/DVD drive."));
  EXPECT_EQ(standIn_->Line(),
            "inhibit sleep:shutdown:idle:handle-lid-switch|Tarvo|"
            "Firmware is being written to a CD/DVD drive.|block");
  const int fd = inhibitor.HeldDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "no program started meanwhile inherits it";
  // A nested hold shares it: no second request.
  EXPECT_TRUE(inhibitor.Take("again"));
  inhibitor.Release();
  EXPECT_EQ(standIn_->Line(milliseconds(300)), std::nullopt) << "released too early";
  inhibitor.Release();
  EXPECT_EQ(inhibitor.HeldDescriptor(), -1);
  // Only the last Release closes the descriptor, and HeldDescriptor is -1 at once.
  EXPECT_EQ(standIn_->Line(), "released");
  // A granted hold writes nothing to the system log.
  EXPECT_TRUE(LogLines().empty());
  // Once released it can be taken again.
  EXPECT_TRUE(inhibitor.Take("later"));
  EXPECT_EQ(standIn_->Line(), "inhibit sleep:shutdown:idle:handle-lid-switch|Tarvo|later|block");
  inhibitor.Release();
  EXPECT_EQ(standIn_->Line(), "released");
}

TEST_F(LogindInhibitorTest, ARefusalIsLoggedAndTheUpdateGoesOn) {
  START_BUS_OR_SKIP();
  StartLogind("refuse");
  LogindInhibitor inhibitor(address_);
  // A refusal leaves no descriptor, Release with nothing held does nothing, and the single log
  // line carries the bus error's name and text in parentheses.
  EXPECT_FALSE(inhibitor.Take("why"));
  EXPECT_EQ(standIn_->Line(), "inhibit sleep:shutdown:idle:handle-lid-switch|Tarvo|why|block");
  EXPECT_EQ(inhibitor.HeldDescriptor(), -1);
  inhibitor.Release();
  EXPECT_EQ(LogLines(), std::vector<std::string>{
                            "sleep and shutdown are not held off while firmware is written: "
                            "logind refused (org.freedesktop.DBus.Error.AccessDenied: Permission "
                            "denied)"});
}

TEST_F(LogindInhibitorTest, ABusWithoutLogind) {
  START_BUS_OR_SKIP();
  LogindInhibitor inhibitor(address_);
  EXPECT_FALSE(inhibitor.Take("why"));
  inhibitor.Release();
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("sleep and shutdown are not held off while firmware is written: no "
                           "logind on the system bus (org.freedesktop.DBus.Error.ServiceUnknown",
                           0),
            0u)
      << lines[0];
}

TEST_F(LogindInhibitorTest, TheBusNamesItsClientAfterHello) {
  START_BUS_OR_SKIP();
  dbus::Connection bus;
  ASSERT_TRUE(bus.Open(address_, milliseconds(5000))) << bus.Error();
  EXPECT_EQ(bus.UniqueName().rfind(":1.", 0), 0u) << bus.UniqueName();
  // A method of the bus itself, answered with a string.
  const std::optional<dbus::Reply> id = bus.Call(
      {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", {}});
  ASSERT_TRUE(id) << bus.Error();
  // value_or("") turns a missing string into length 0, so a reply without one fails the check
  // instead of being dereferenced.
  EXPECT_EQ(dbus::FirstString(id->message).value_or("").size(), 32u);
}

TEST_F(LogindInhibitorTest, NoBusAtAll) {
  struct Case {
    const char* what;
    std::string address;
    const char* mentions;
  };
  const Case kCases[] = {
      {"no socket", "unix:path=" + (folder_ / "none").string(), "No such file or directory"},
      {"an address of another kind", "tcp:host=localhost,port=1", "not a Unix socket address"},
      {"a broken escape", "unix:path=/run/%zz", "a broken escape"},
      {"no address", "", "no usable bus address"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RecordingSystemLog log;
    // The empty case passes ";", an address list whose only entry is empty.
    LogindInhibitor inhibitor(c.address.empty() ? ";" : c.address);
    EXPECT_FALSE(inhibitor.Take("why"));
    inhibitor.Release();
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Every case must log exactly one line at kInfo that names the unreachable bus and the cause;
    // the log is fresh for each case.
    EXPECT_EQ(lines[0].severity, LogSeverity::kInfo);
    EXPECT_NE(lines[0].text.find("the system bus could not be reached"), std::string::npos);
    EXPECT_NE(lines[0].text.find(c.mentions), std::string::npos) << lines[0].text;
  }
}

// A bus that takes the connection and never answers costs the time-out, not
// the update.
TEST_F(LogindInhibitorTest, AHungBusCostsOnlyTheTimeOut) {
  // The socket listens but never accepts: a connect completes into the backlog, so the client is
  // connected and then waits for a reply that never comes.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const std::string path = (folder_ / "hung").string();
  std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  // The second argument is the time-out, 300 ms here.
  LogindInhibitor inhibitor("unix:path=" + path, milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(inhibitor.Take("why"));
  const auto took = std::chrono::steady_clock::now() - start;
  // The lower bound allows for clock rounding below the 300 ms limit, and the upper one shows that
  // the time-out, not anything longer, ended the wait.
  EXPECT_GE(took, milliseconds(250));
  EXPECT_LT(took, milliseconds(3000));
  inhibitor.Release();
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("did not answer in time"), std::string::npos) << LogLines()[0];
  ::close(listener);
}

}  // namespace
}  // namespace tarvo::platform
