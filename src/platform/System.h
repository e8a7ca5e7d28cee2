// Operating-system facts and the restart request.
//
// The system asks which operating-system family it runs on and, after an
// update, for a forced restart. Both go through here so that tests and the
// simulator can substitute them; the real restart backend is linked only into
// the real program, never into a test.
#pragma once

#include <cstdint>

namespace tarvo::platform {

inline constexpr std::uint32_t kPlatformWin32s = 0;
inline constexpr std::uint32_t kPlatformWin32Windows = 1;  // the older family
inline constexpr std::uint32_t kPlatformWin32NT = 2;

inline constexpr std::uint32_t kExitLogoff = 0;
inline constexpr std::uint32_t kExitShutdown = 1;
inline constexpr std::uint32_t kExitReboot = 2;
inline constexpr std::uint32_t kExitForce = 4;

inline constexpr std::uint32_t kErrorNotAllAssigned = 1300;

// The platform identifier, as a version query reports it. Linux counts as the
// NT family: the kernel's SCSI pass-through is the transport there.
std::uint32_t GetPlatformId();
// Tests and the simulator pretend to be another family (negative: no override).
void SetPlatformIdOverride(std::int64_t id);

// Restart request, in the three steps of the privileged form.
class PowerBackend {
 public:
  virtual ~PowerBackend() = default;
  // Opens the process's token for adjusting privileges.
  virtual bool OpenProcessToken() = 0;
  // Enables the shutdown privilege; returns the resulting last-error value.
  virtual std::uint32_t EnableShutdownPrivilege() = 0;
  // Asks the system to end the session as the flags say; true when accepted.
  virtual bool ExitSystem(std::uint32_t flags) = 0;
};

// The default backend refuses every request and restarts nothing.
void SetPowerBackend(PowerBackend* backend);  // nullptr: back to the default
PowerBackend& Power();

}  // namespace tarvo::platform
