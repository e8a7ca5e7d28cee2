/*
 * Opens a TCMU backstore's UIO device and maps its shared memory. It reads the size of the
 * device's first map from sysfs, opens the device node read-write and maps that many bytes shared.
 * It then looks up the backstore's cmd_time_out through the configfs folder derived from the
 * device's name. The returned object owns the descriptor and the mapping and releases both when
 * destroyed. A time-out that cannot be found or parsed leaves -1 and does not fail the open.
 */
#include "tcmu/UioDevice.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tarvo::sim::tcmu {

namespace {

// Empty when the file cannot be opened or is empty; callers treat an empty line as absent.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Everything after the last slash, or the whole path when there is none: "/dev/uio3" gives "uio3".
std::string Basename(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Example: "tcm-user/5/disk/cfg" with configfs "C" gives HBA "5" and NAME "disk", so the result is
// "C/core/user_5/disk"; CONFIG only has to exist and is dropped.
std::string BackstoreFolder(const std::string& uioName, const std::string& configfs) {
  // "tcm-user/HBA/NAME/CONFIG", where CONFIG may hold further slashes.
  const std::string prefix = "tcm-user/";
  if (uioName.compare(0, prefix.size(), prefix) != 0) return {};
  const std::size_t hbaEnd = uioName.find('/', prefix.size());
  // An empty HBA segment, as in "tcm-user//x/y", is rejected.
  if (hbaEnd == std::string::npos || hbaEnd == prefix.size()) return {};
  const std::size_t nameEnd = uioName.find('/', hbaEnd + 1);
  // NAME must be non-empty and followed by a slash, so a name without a CONFIG part yields empty.
  if (nameEnd == std::string::npos || nameEnd == hbaEnd + 1) return {};
  const std::string hba = uioName.substr(prefix.size(), hbaEnd - prefix.size());
  if (hba.find_first_not_of("0123456789") != std::string::npos) return {};
  return configfs + "/core/user_" + hba + "/" + uioName.substr(hbaEnd + 1, nameEnd - hbaEnd - 1);
}

std::unique_ptr<UioDevice> UioDevice::Open(const std::string& device, std::string* error,
                                           const std::string& sysfs) {
  const std::string uio = sysfs + "/class/uio/" + Basename(device);
  const std::string sizeText = FirstLine(uio + "/maps/map0/size");
  char* end = nullptr;
  // Base 0 accepts the 0x-prefixed hex form as well as decimal, and `end` must reach the string's
  // end, so trailing characters reject the size.
  const unsigned long long size = std::strtoull(sizeText.c_str(), &end, 0);
  if (sizeText.empty() || *end != '\0' || size == 0) {
    *error = "no map size in " + uio + "/maps/map0/size";
    return nullptr;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    *error = device + ": " + std::strerror(errno);
    return nullptr;
  }
  void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) {
    *error = device + ": cannot be mapped: " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  int cmdTimeOut = -1;
  const std::string folder =
      BackstoreFolder(FirstLine(uio + "/name"), sysfs + "/kernel/config/target");
  if (!folder.empty()) {
    const std::string seconds = FirstLine(folder + "/attrib/cmd_time_out");
    // At most 8 digits, so atoi cannot overflow an int.
    if (!seconds.empty() && seconds.find_first_not_of("0123456789") == std::string::npos &&
        seconds.size() < 9) {
      cmdTimeOut = std::atoi(seconds.c_str());
    }
  }
  return std::unique_ptr<UioDevice>(new UioDevice(fd, static_cast<std::uint8_t*>(base),
                                                  static_cast<std::size_t>(size), cmdTimeOut));
}

UioDevice::UioDevice(int fd, std::uint8_t* base, std::size_t size, int cmdTimeOut)
    : fd_(fd), base_(base), size_(size), cmdTimeOut_(cmdTimeOut) {}

UioDevice::~UioDevice() {
  ::munmap(base_, size_);
  ::close(fd_);
}

// A read on a UIO device returns a 4-byte event count; EINTR is retried, and any other error,
// short read or end of file counts as failure.
bool UioDevice::Wait() {
  std::uint32_t events;
  for (;;) {
    const ssize_t n = ::read(fd_, &events, sizeof events);
    if (n == sizeof events) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

void UioDevice::Ring() {
  const std::uint32_t one = 1;
  // Only EINTR is retried; any other write failure is ignored.
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

}  // namespace tarvo::sim::tcmu
