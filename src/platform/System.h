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
// The context in force may name another family (MachineFacts in Context.h):
// the simulator pretends the older one.
std::uint32_t GetPlatformId();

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

// The backend of the context in force (Context.h). The default one refuses
// every request and restarts nothing.
PowerBackend& Power();

}  // namespace tarvo::platform
