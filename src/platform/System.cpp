/*
 * Answers the platform family and the restart backend through the context in force, so a test or
 * the simulator can substitute either.
 */
#include "platform/System.h"

#include "platform/Context.h"

#if defined(_WIN32)
#include "platform/windows/WindowsVersion.h"
#endif

namespace tarvo::platform {

std::uint32_t GetPlatformId() {
  const std::int64_t id = CurrentContext().Machine().platformId;
  // A negative id means the context names no family, so the running system is asked.
  if (id >= 0) return static_cast<std::uint32_t>(id);
#if defined(_WIN32)
  return win32::WindowsPlatformId();
#else
  return kPlatformWin32NT;
#endif
}

PowerBackend& Power() {
  return CurrentContext().Power();
}

}  // namespace tarvo::platform
