/*
 * Writes an output through a temporary file beside the target. The constructor creates it, and
 * PlaceNow renames it into place early. Commit flushes it to disc, closes it and renames it unless
 * it is already placed. The destructor closes the file and deletes any temporary that is left; an
 * empty temporary_ marks the file as placed or never created.
 */
#include "ReplacingOutput.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>

#include <random>
#else
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::sim {

ReplacingOutput::ReplacingOutput(std::string path) : path_(std::move(path)) {
#if defined(_WIN32)
  std::random_device random;
  char suffix[20];
  // Two random 32-bit values give a 16-hex-digit suffix.
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  temporary_ = path_ + ".tarvo-sim-" + suffix;
  std::error_code ec;
  if (std::filesystem::exists(temporary_, ec)) return;
  file_ = std::fopen(temporary_.c_str(), "wb");
#else
  std::string name = path_ + ".tarvo-sim-XXXXXX";
  // mkstemp replaces the X's with a unique name and creates the file; on failure temporary_ stays
  // empty.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return;
  temporary_ = name;
  // The permissions a plain new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) ::close(fd);
#endif
  // A file that was created but could not be opened as a stream is removed, so nothing is left
  // beside the path.
  if (file_ == nullptr && !temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
  }
}

ReplacingOutput::~ReplacingOutput() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temporary_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

bool ReplacingOutput::PlaceNow() {
  if (file_ == nullptr) return false;
#if defined(_WIN32)
  // Windows renames no file that is open: the file is closed, renamed and
  // opened again at its place to go on writing.
  if (std::fclose(file_) != 0) {
    file_ = nullptr;
    return false;
  }
  file_ = nullptr;
#endif
  std::error_code ec;
  std::filesystem::rename(temporary_, path_, ec);
  if (ec) return false;
  // Clearing this keeps the destructor from deleting the placed file and makes Commit skip its
  // rename.
  temporary_.clear();
#if defined(_WIN32)
  file_ = std::fopen(path_.c_str(), "ab");
  return file_ != nullptr;
#else
  return true;
#endif
}

bool ReplacingOutput::Commit() {
  if (file_ == nullptr) return false;
  bool ok = std::fflush(file_) == 0;
#if defined(_WIN32)
  ok = ok && ::_commit(::_fileno(file_)) == 0;
#else
  ok = ok && ::fsync(::fileno(file_)) == 0;
#endif
  // fclose runs even when the flush or sync failed, because it is evaluated before ok.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) return false;
  if (temporary_.empty()) return true;  // placed already
  std::error_code ec;
  std::filesystem::rename(temporary_, path_, ec);
  if (ec) return false;
  temporary_.clear();
  return true;
}

}  // namespace tarvo::sim
