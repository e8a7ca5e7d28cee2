/*
 * Implements DeviceBackend on Linux. Drives are found by scanning sysfs block devices named srN
 * whose device type reads 5, opened under the dev folder, and driven through SG_IO. The opened
 * descriptors serve as handles and are recorded in open_ with their sr number under mutex_;
 * CloseDevice, GetScsiAddress and the destructor consult this map. ScsiPassThrough fills an
 * sg_io_hdr from the request and leaves the mapping of the kernel's results to TranslateSgIo.
 */
#include "platform/linux/LinuxDeviceBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/linux/RawIoCapability.h"
#include "platform/linux/SgIoTranslation.h"

namespace tarvo::platform {

namespace {

// "srN" -> N; -1 for every other name.
int SrNumber(const char* name) {
  // "sr12" gives 12. "sr", "sr1a" and names that do not start with sr give -1, and the 100000 cap
  // keeps the running value from overflowing an int.
  if (std::strncmp(name, "sr", 2) != 0 || !name[2]) return -1;
  int n = 0;
  for (const char* p = name + 2; *p; ++p) {
    if (*p < '0' || *p > '9' || n > 100000) return -1;
    n = n * 10 + (*p - '0');
  }
  return n;
}

std::string ReadFirstLine(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buf[64];
    if (std::fgets(buf, sizeof buf, f)) text = buf;
    std::fclose(f);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

LinuxDeviceBackend::LinuxDeviceBackend(std::string sysfs, std::string dev,
                                       std::function<bool()> mayUseRawIo)
    : sysfs_(std::move(sysfs)),
      dev_(std::move(dev)),
      mayUseRawIo_(mayUseRawIo ? std::move(mayUseRawIo) : HasRawIoCapability) {}

LinuxDeviceBackend::~LinuxDeviceBackend() {
  // Closes every handle that was never given back through CloseDevice.
  for (const auto& [handle, number] : open_) close(static_cast<int>(handle));
}

std::string LinuxDeviceBackend::RootOf(int number) {
  char root[8];
  // 7 gives "sr7" and 42 gives "s42"; both fit in the eight bytes with the terminator.
  std::snprintf(root, sizeof root, number < 10 ? "sr%d" : "s%d", number);
  return root;
}

int LinuxDeviceBackend::NumberOf(const char* root) {
  if (!root) return -1;
  // Both forms that RootOf makes are accepted. "s5" is refused, because one-digit drives are named
  // only "sr5".
  int n = SrNumber(root);
  if (n >= 0) return n;
  // "s10" ... "s99"
  if (root[0] == 's' && root[1] >= '1' && root[1] <= '9' && root[2] >= '0' && root[2] <= '9' &&
      !root[3])
    return (root[1] - '0') * 10 + (root[2] - '0');
  return -1;
}

bool LinuxDeviceBackend::IsCdDrive(int number) const {
  return ReadFirstLine(sysfs_ + "/class/block/sr" + std::to_string(number) + "/device/type") == "5";
}

std::vector<int> LinuxDeviceBackend::DriveNumbers() const {
  std::vector<int> numbers;
  if (DIR* d = opendir((sysfs_ + "/class/block").c_str())) {
    while (dirent* e = readdir(d)) {
      int n = SrNumber(e->d_name);
      // Numbers from 100 up are skipped, because RootOf has no three-character root for them.
      if (n >= 0 && n < 100 && IsCdDrive(n)) numbers.push_back(n);
    }
    closedir(d);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::uint32_t LinuxDeviceBackend::GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) {
  std::string list;
  for (int n : DriveNumbers()) {
    list += RootOf(n);
    list += '\0';
  }
  if (list.empty()) return 0;
  // Drives sr0 and sr1 build "sr0\0sr1\0" (8 bytes), and a final terminator makes 9 needed. A null
  // or short buffer gets 9 back, and a filled buffer gets 8, the length without the final
  // terminator. With no drives the result is 0 whatever the buffer.
  auto needed = static_cast<std::uint32_t>(list.size() + 1);
  if (!buffer || bufferLength < needed) return needed;
  std::memcpy(buffer, list.data(), list.size());
  buffer[list.size()] = '\0';
  return needed - 1;
}

std::uint32_t LinuxDeviceBackend::GetDriveType(const char* root) {
  int n = NumberOf(root);
  return n >= 0 && IsCdDrive(n) ? kDriveCdrom : kDriveNoRootDir;
}

std::uint32_t LinuxDeviceBackend::OpenErrorCode(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorAccessDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return kErrorFileNotFound;
    case ENOMEDIUM:
      return kErrorNotReady;
    case EBUSY:
      return kErrorSharingViolation;
    default:
      return kErrorGenFailure;
  }
}

DeviceHandle LinuxDeviceBackend::OpenDriveDevice(const char* root, std::uint32_t* error) {
  auto fail = [error](std::uint32_t code) {
    if (error) *error = code;
    return kInvalidDeviceHandle;
  };
  int n = NumberOf(root);
  if (n < 0) return fail(kErrorFileNotFound);
  // Non-blocking, so that an empty drive or an open tray opens as well (and
  // the open does not close the tray).
  std::string path = dev_ + "/sr" + std::to_string(n);
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // The errno from open is mapped first, so a device the user may not open reports that error
  // before the capability is checked.
  if (fd < 0) return fail(OpenErrorCode(errno));
  // Without CAP_SYS_RAWIO the kernel would refuse the download commands later;
  // refuse now, as the drive-letter platform refuses a user without rights.
  if (!mayUseRawIo_()) {
    close(fd);
    return fail(kErrorAccessDenied);
  }
  std::lock_guard<std::mutex> lk(mutex_);
  // Registering the descriptor lets CloseDevice ignore handles it never handed out and lets
  // GetScsiAddress find the sr number.
  open_[fd] = n;
  if (error) *error = kErrorSuccess;
  return fd;
}

void LinuxDeviceBackend::CloseDevice(DeviceHandle handle) {
  std::lock_guard<std::mutex> lk(mutex_);
  // erase returns 0 for an unknown or already closed handle, so a second CloseDevice does not
  // close a descriptor number that may have been reused.
  if (open_.erase(handle)) close(static_cast<int>(handle));
}

bool LinuxDeviceBackend::ScsiPassThrough(DeviceHandle handle, SptdRequest* request) {
  ScsiPassThroughDirect& s = request->spt;
  sg_io_hdr_t io{};
  SgIoOutcome o;
  io.interface_id = 'S';
  // The CDB length is clamped to the size of the Cdb array, so the kernel is never told to read
  // beyond it.
  io.cmd_len = static_cast<unsigned char>(std::min<unsigned>(s.CdbLength, sizeof s.Cdb));
  io.cmdp = s.Cdb;
  io.mx_sb_len = sizeof o.sense;
  io.sbp = o.sense;
  // TimeOutValue is in seconds, while SG_IO takes milliseconds.
  io.timeout = SgTimeoutMs(s.TimeOutValue);
  io.dxfer_direction = SG_DXFER_NONE;
  if (s.DataBuffer && s.DataTransferLength > 0 && s.DataIn != kScsiDataUnspecified) {
    io.dxfer_direction = s.DataIn == kScsiDataIn ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV;
    io.dxfer_len = s.DataTransferLength;
    io.dxferp = s.DataBuffer;
  } else {
    // With no data phase the length is zeroed, so TranslateSgIo reports no bytes moved.
    s.DataTransferLength = 0;
  }
  o.ioctlResult = ioctl(static_cast<int>(handle), SG_IO, &io);
  // errno is read right after the ioctl, before a later call can overwrite it.
  o.error = o.ioctlResult < 0 ? errno : 0;
  o.status = io.status;
  o.hostStatus = io.host_status;
  o.driverStatus = io.driver_status;
  o.senseLength = io.sb_len_wr;
  o.resid = io.resid;
  return TranslateSgIo(o, request);
}

bool LinuxDeviceBackend::GetScsiAddress(DeviceHandle handle, ScsiAddress* address) {
  int n;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    n = it->second;
  }
  // The device link of the block device ends in "host:channel:id:lun".
  std::string link = sysfs_ + "/class/block/sr" + std::to_string(n) + "/device";
  char target[PATH_MAX];
  // readlink writes no terminator, so one byte of the buffer is kept back for it.
  ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
  if (len <= 0) return false;
  target[len] = '\0';
  const char* name = std::strrchr(target, '/');
  name = name ? name + 1 : target;
  unsigned host, channel, id, lun;
  char extra;
  // A fifth match would mean characters follow the lun, so only an exact name is taken: a link
  // ending in "2:0:0:0" yields host 2, channel 0, id 0, lun 0.
  if (std::sscanf(name, "%u:%u:%u:%u%c", &host, &channel, &id, &lun, &extra) != 4) return false;
  address->Length = sizeof *address;
  address->PortNumber = static_cast<std::uint8_t>(host);
  address->PathId = static_cast<std::uint8_t>(channel);
  address->TargetId = static_cast<std::uint8_t>(id);
  address->Lun = static_cast<std::uint8_t>(lun);
  return true;
}

}  // namespace tarvo::platform
