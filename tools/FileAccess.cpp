#include "FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "PackError.h"

namespace tarvo::pack {

namespace {
std::string Reason() {
  return std::strerror(errno);
}
}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PackError("cannot read " + path.string() + ": " + Reason());
  struct stat info;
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
  std::string temp = path.string() + ".tarvo-pack-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw PackError("cannot write " + path.string() + ": " + Reason());
  auto fail = [&](const std::string& reason) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw PackError("cannot write " + path.string() + ": " + reason);
  };
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(Reason());
    done += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) fail(Reason());
  if (::close(fd) != 0) {
    const std::string reason = Reason();
    ::unlink(temp.c_str());
    throw PackError("cannot write " + path.string() + ": " + reason);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = Reason();
    ::unlink(temp.c_str());
    throw PackError("cannot write " + path.string() + ": " + reason);
  }
}

unsigned FileMode(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
    throw PackError("cannot read " + path.string() + ": " + Reason());
  return info.st_mode & 07777;
}

unsigned NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace tarvo::pack
