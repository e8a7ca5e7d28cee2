// Whole-file reading and writing on Windows, which has no POSIX descriptors,
// umask or permission bits: standard streams and std::filesystem. Of the
// permission bits only the owner's write bit means something there (the
// read-only attribute); a new file is writable by everyone.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "FileAccess.h"
#include "PackError.h"

namespace tarvo::pack {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const char* what, const fs::path& path, const std::string& reason) {
  throw PackError(std::string(what) + " " + path.string() + ": " + reason);
}

// A name beside the target that no other run picks.
fs::path TemporaryBeside(const fs::path& path) {
  std::random_device random;
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  return fs::path(path.string() + ".tarvo-pack-" + suffix);
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) Refuse("cannot read", path, ec ? ec.message() : std::strerror(ENOENT));
  if (!fs::is_regular_file(status)) Refuse("cannot read", path, "not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse("cannot read", path, std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  if (in.bad()) Refuse("cannot read", path, "read failed");
  return bytes;
}

void WriteWholeFile(const fs::path& path, const std::uint8_t* data, std::size_t size,
                    unsigned mode) {
  const fs::path temp = TemporaryBeside(path);
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) Refuse("cannot write", path, std::strerror(errno));
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      Refuse("cannot write", path, "write failed");
    }
  }
  fs::permissions(temp, static_cast<fs::perms>(mode) & fs::perms::mask, ec);
  if (!ec) fs::rename(temp, path, ec);
  if (ec) {
    const std::string reason = ec.message();
    fs::remove(temp, ec);
    Refuse("cannot write", path, reason);
  }
}

unsigned FileMode(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) Refuse("cannot read", path, ec ? ec.message() : std::strerror(ENOENT));
  return static_cast<unsigned>(status.permissions() & fs::perms::all);
}

unsigned NewFileMode() {
  return 0666u;
}

}  // namespace tarvo::pack
