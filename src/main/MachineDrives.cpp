/*
 * Chooses the drive backend when the program is built: the Win32 one on Windows builds, the Linux
 * one elsewhere, a new one each call.
 */
#include "main/MachineDrives.h"

#if defined(_WIN32)
#include "platform/win32/Win32DeviceBackend.h"
#else
#include "platform/linux/LinuxDeviceBackend.h"
#endif

namespace tarvo {

std::unique_ptr<platform::DeviceBackend> MachineDrives() {
#if defined(_WIN32)
  return std::make_unique<platform::win32::Win32DeviceBackend>();
#else
  return std::make_unique<platform::LinuxDeviceBackend>();
#endif
}

}  // namespace tarvo
