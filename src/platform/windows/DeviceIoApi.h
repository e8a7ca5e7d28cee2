// The Windows functions the drive backend calls, as a table, so that a test
// can stand in for the system and see every call without reaching a device.
#pragma once

#include "platform/windows/WindowsApi.h"

namespace tarvo::platform::win32 {

// Each entry has the type of the system function it stands for.
struct DeviceIoApi {
  decltype(&::GetLogicalDriveStringsA) getLogicalDriveStrings;
  decltype(&::GetDriveTypeA) getDriveType;
  decltype(&::CreateFileA) createFile;
  decltype(&::DeviceIoControl) deviceIoControl;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::GetLastError) getLastError;
};

// GetLogicalDriveStringsA, GetDriveTypeA, CreateFileA, DeviceIoControl,
// CloseHandle and GetLastError of the system.
const DeviceIoApi& SystemDeviceIoApi();

}  // namespace tarvo::platform::win32
