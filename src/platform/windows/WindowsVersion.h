// The platform identifier of the running Windows, from GetVersionExA.
#pragma once

#include <cstdint>

namespace tarvo::platform::win32 {

// VER_PLATFORM_WIN32_NT (2) on the NT family, VER_PLATFORM_WIN32_WINDOWS (1)
// on the older family.
std::uint32_t WindowsPlatformId();

}  // namespace tarvo::platform::win32
