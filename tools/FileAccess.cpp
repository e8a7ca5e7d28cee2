#include "FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "PackError.h"

namespace tarvo::pack {

namespace {

std::string Reason() {
  return std::strerror(errno);
}

// The temporary output while it exists, for the signal handler to remove: a
// fixed buffer, since the handler may not allocate.
char g_temporary[4096];
std::atomic<bool> g_haveTemporary{false};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[sizeof kEndSignals / sizeof kEndSignals[0]];

void RemoveTemporaryAndEnd(int sig) {
  if (g_haveTemporary.exchange(false)) ::unlink(g_temporary);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // ends the program as the signal would have
}

// Removes the temporary output when the program is interrupted while writing
// it, and on every error path through its destructor.
class TemporaryOutput {
 public:
  explicit TemporaryOutput(const std::filesystem::path& target)
      : target_(target), name_(target.string() + ".tarvo-pack-XXXXXX") {
    if (name_.size() >= sizeof g_temporary) Fail("the name is too long");
    // The handlers are in place before the file exists.
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      ::sigaction(kEndSignals[i], &action, &g_previous[i]);
      // A signal the caller ignores (nohup) stays ignored.
      if (g_previous[i].sa_handler == SIG_IGN) ::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    }
    handlers_ = true;
    std::string name = name_;
    // No end signal may come between the file's creation and the handler
    // learning its name, or the file would stay behind.
    sigset_t ends;
    sigset_t before;
    sigemptyset(&ends);
    for (int sig : kEndSignals) sigaddset(&ends, sig);
    ::sigprocmask(SIG_BLOCK, &ends, &before);
    fd_ = ::mkstemp(name.data());
    const int error = errno;
    if (fd_ >= 0) {
      std::memcpy(g_temporary, name.c_str(), name.size() + 1);
      g_haveTemporary.store(true);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd_ < 0) Fail(std::strerror(error));
    name_ = name;
  }
  ~TemporaryOutput() {
    if (fd_ >= 0) ::close(fd_);
    if (g_haveTemporary.exchange(false)) ::unlink(name_.c_str());
    if (handlers_) {
      for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    }
  }
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  [[noreturn]] void Fail(const std::string& reason) const {
    throw PackError("cannot write " + target_.string() + ": " + reason);
  }

  void Write(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(Reason());
      done += static_cast<std::size_t>(n);
    }
  }

  // Sets the permission bits, makes the contents durable and renames the file
  // into place; a symbolic link at the target is replaced, not followed.
  void Commit(unsigned mode) {
    if (::fchmod(fd_, static_cast<mode_t>(mode & 0777)) != 0) Fail(Reason());
    if (::fsync(fd_) != 0) Fail(Reason());
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(Reason());
    if (::rename(name_.c_str(), target_.c_str()) != 0) Fail(Reason());
    g_haveTemporary.store(false);
    // The rename itself is durable once the folder is.
    std::string folder = target_.parent_path().string();
    // assign(1, '.'), not = ".": GCC 12 at -O3 warns falsely that the latter
    // copies overlapping memory (-Wrestrict).
    if (folder.empty()) folder.assign(1, '.');
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

 private:
  std::filesystem::path target_;
  std::string name_;
  int fd_ = -1;
  bool handlers_ = false;
};

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  // A FIFO or a device would block the open or the reading: such a file is
  // refused before it is opened, and opening does not wait in case one was
  // put in its place meanwhile.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
    throw PackError("cannot read " + path.string() + ": " + Reason());
  if (!S_ISREG(info.st_mode))
    throw PackError("cannot read " + path.string() + ": not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw PackError("cannot read " + path.string() + ": " + Reason());
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw PackError("cannot read " + path.string() + ": not a regular file");
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string reason = Reason();
      ::close(fd);
      throw PackError("cannot read " + path.string() + ": " + reason);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                    unsigned mode) {
  TemporaryOutput out(path);
  out.Write(data, size);
  out.Commit(mode);
}

unsigned FileMode(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
    throw PackError("cannot read " + path.string() + ": " + Reason());
  // Set-user-ID, set-group-ID and sticky bits are not the output's to carry.
  return info.st_mode & 0777;
}

unsigned NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace tarvo::pack
