#include "platform/windows/WindowsVersion.h"

#include "platform/System.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform::win32 {

static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(VER_PLATFORM_WIN32_NT == kPlatformWin32NT);
static_assert(VER_PLATFORM_WIN32_WINDOWS == kPlatformWin32Windows);

std::uint32_t WindowsPlatformId() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  // Only the platform identifier is used; the version numbers, which later
  // systems report falsely to programs without a manifest, do not matter.
  if (!::GetVersionExA(&info)) return kPlatformWin32s;
  return info.dwPlatformId;
}

}  // namespace tarvo::platform::win32
