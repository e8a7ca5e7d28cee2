/*
 * Builds the table of real system functions once, on first call, in the order of DeviceIoApi's
 * fields.
 */
#include "platform/windows/DeviceIoApi.h"

namespace tarvo::platform::win32 {

const DeviceIoApi& SystemDeviceIoApi() {
  static const DeviceIoApi api = {
      ::GetLogicalDriveStringsA, ::GetDriveTypeA, ::CreateFileA,
      ::DeviceIoControl,         ::CloseHandle,   ::GetLastError,
  };
  return api;
}

}  // namespace tarvo::platform::win32
