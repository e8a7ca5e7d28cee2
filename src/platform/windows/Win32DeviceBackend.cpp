/*
 * Forwards each drive operation to the injected DeviceIoApi table, converting between the
 * platform's integer DeviceHandle and the system HANDLE. The static assertions tie the platform's
 * own request records and constants to those of the Windows headers, so the records can be handed
 * to DeviceIoControl unchanged. A layout difference stops the build instead of producing a
 * malformed request.
 */
#include "platform/windows/Win32DeviceBackend.h"

#include <cstddef>

// ntddscsi.h builds its control codes with the macros of winioctl.h.
#include <ntddscsi.h>
#include <winioctl.h>

namespace tarvo::platform::win32 {

// The platform's records are the system's: same size, same field offsets.
static_assert(sizeof(ScsiPassThroughDirect) == sizeof(SCSI_PASS_THROUGH_DIRECT));
static_assert(offsetof(ScsiPassThroughDirect, Length) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, Length));
static_assert(offsetof(ScsiPassThroughDirect, ScsiStatus) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, ScsiStatus));
static_assert(offsetof(ScsiPassThroughDirect, PathId) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, PathId));
static_assert(offsetof(ScsiPassThroughDirect, TargetId) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, TargetId));
static_assert(offsetof(ScsiPassThroughDirect, Lun) == offsetof(SCSI_PASS_THROUGH_DIRECT, Lun));
static_assert(offsetof(ScsiPassThroughDirect, CdbLength) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, CdbLength));
static_assert(offsetof(ScsiPassThroughDirect, SenseInfoLength) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, SenseInfoLength));
static_assert(offsetof(ScsiPassThroughDirect, DataIn) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, DataIn));
static_assert(offsetof(ScsiPassThroughDirect, DataTransferLength) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, DataTransferLength));
static_assert(offsetof(ScsiPassThroughDirect, TimeOutValue) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, TimeOutValue));
static_assert(offsetof(ScsiPassThroughDirect, DataBuffer) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, DataBuffer));
static_assert(offsetof(ScsiPassThroughDirect, SenseInfoOffset) ==
              offsetof(SCSI_PASS_THROUGH_DIRECT, SenseInfoOffset));
static_assert(offsetof(ScsiPassThroughDirect, Cdb) == offsetof(SCSI_PASS_THROUGH_DIRECT, Cdb));
#if defined(_WIN64)
// The pointer is 8-byte aligned: 4 bytes of padding before it and 4 at the end.
static_assert(sizeof(SCSI_PASS_THROUGH_DIRECT) == 56);
static_assert(offsetof(SCSI_PASS_THROUGH_DIRECT, DataBuffer) == 24);
// On 64-bit the sense bytes start at 60, four bytes past the 56-byte structure, and the whole
// request fills 96 bytes.
static_assert(sizeof(SptdRequest) == 96 && offsetof(SptdRequest, sense) == 60);
#else
// The 80-byte request: the 44-byte structure, a 4-byte filler, 32 sense bytes.
static_assert(sizeof(SCSI_PASS_THROUGH_DIRECT) == 44);
static_assert(offsetof(SCSI_PASS_THROUGH_DIRECT, DataBuffer) == 20);
static_assert(sizeof(SptdRequest) == 80 && offsetof(SptdRequest, sense) == 48);
#endif

// IOCTL_SCSI_GET_ADDRESS fills this record in place, so its layout must match the system's as
// well.
static_assert(sizeof(ScsiAddress) == sizeof(SCSI_ADDRESS));
static_assert(offsetof(ScsiAddress, Length) == offsetof(SCSI_ADDRESS, Length));
static_assert(offsetof(ScsiAddress, PortNumber) == offsetof(SCSI_ADDRESS, PortNumber));
static_assert(offsetof(ScsiAddress, PathId) == offsetof(SCSI_ADDRESS, PathId));
static_assert(offsetof(ScsiAddress, TargetId) == offsetof(SCSI_ADDRESS, TargetId));
static_assert(offsetof(ScsiAddress, Lun) == offsetof(SCSI_ADDRESS, Lun));

// Callers fill requests with the platform's values, which reach Windows unchanged, so each must
// equal the system's value.
static_assert(kIoctlScsiPassThroughDirect == IOCTL_SCSI_PASS_THROUGH_DIRECT);
static_assert(kIoctlScsiGetAddress == IOCTL_SCSI_GET_ADDRESS);
static_assert(kScsiDataOut == SCSI_IOCTL_DATA_OUT && kScsiDataIn == SCSI_IOCTL_DATA_IN &&
              kScsiDataUnspecified == SCSI_IOCTL_DATA_UNSPECIFIED);
static_assert(kDriveCdrom == DRIVE_CDROM && kDriveFixed == DRIVE_FIXED &&
              kDriveNoRootDir == DRIVE_NO_ROOT_DIR);
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED &&
              kErrorFileNotFound == ERROR_FILE_NOT_FOUND);

namespace {

// kInvalidDeviceHandle (-1) is INVALID_HANDLE_VALUE as an integer.
HANDLE Native(DeviceHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

Win32DeviceBackend::Win32DeviceBackend(const DeviceIoApi& api) : api_(api) {}

std::uint32_t Win32DeviceBackend::GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) {
  return api_.getLogicalDriveStrings(bufferLength, buffer);
}

std::uint32_t Win32DeviceBackend::GetDriveType(const char* root) {
  return api_.getDriveType(root);
}

std::string Win32DeviceBackend::DeviceName(const char* root) {
  std::string name = "\\\\.\\";
  // Copies at most two characters and stops at a NUL or a null root: "E" gives "\\.\E", and a null
  // root gives just the prefix.
  for (int i = 0; i < 2 && root && root[i]; ++i) name += root[i];
  return name;
}

DeviceHandle Win32DeviceBackend::OpenDriveDevice(const char* root, std::uint32_t* error) {
  const std::string name = DeviceName(root);
  // Sharing read and write lets the open succeed while other programs hold the drive open;
  // OPEN_EXISTING fails instead of creating anything for a missing drive.
  HANDLE h =
      api_.createFile(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // The error is read at once, before another call can change it, and only when the caller
    // passed somewhere to put it.
    if (error) *error = api_.getLastError();
    return kInvalidDeviceHandle;
  }
  // The HANDLE's bits are kept as the integer handle; Native turns them back.
  return reinterpret_cast<DeviceHandle>(h);
}

void Win32DeviceBackend::CloseDevice(DeviceHandle handle) {
  // The invalid value is never passed to CloseHandle.
  if (handle != kInvalidDeviceHandle) api_.closeHandle(Native(handle));
}

bool Win32DeviceBackend::ScsiPassThrough(DeviceHandle handle, SptdRequest* request) {
  DWORD returned = 0;
  // The same buffer is both input and output, so the status and sense data the driver writes back
  // land in the caller's request; the returned byte count is not used.
  return api_.deviceIoControl(Native(handle), IOCTL_SCSI_PASS_THROUGH_DIRECT, request,
                              sizeof *request, request, sizeof *request, &returned, nullptr) != 0;
}

bool Win32DeviceBackend::GetScsiAddress(DeviceHandle handle, ScsiAddress* address) {
  DWORD returned = 0;
  // The address record is likewise filled in place.
  return api_.deviceIoControl(Native(handle), IOCTL_SCSI_GET_ADDRESS, address, sizeof *address,
                              address, sizeof *address, &returned, nullptr) != 0;
}

}  // namespace tarvo::platform::win32
