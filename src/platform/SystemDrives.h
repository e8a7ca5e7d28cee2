// The backend of the machine's own drives, for the programs that reach them
// (link tarvo_platform_system_drives): SG_IO on Linux, SCSI pass-through on
// Windows.
#pragma once

#if defined(_WIN32)
#include "platform/windows/Win32DeviceBackend.h"
#else
#include "platform/linux/LinuxDeviceBackend.h"
#endif

namespace tarvo::platform {

#if defined(_WIN32)
using SystemDeviceBackend = win32::Win32DeviceBackend;
inline constexpr const char* kSystemDrivesAccessHint =
    "opening a drive for commands needs administrator rights.";
#else
using SystemDeviceBackend = LinuxDeviceBackend;
inline constexpr const char* kSystemDrivesAccessHint =
    "opening a drive for commands needs root or CAP_SYS_RAWIO and read-write access to the "
    "device.";
#endif

}  // namespace tarvo::platform
