/*
 * Grants each restart request without restarting anything, counting and tracing it.
 */
#include "RecordingPower.h"

#include "platform/Trace.h"

namespace tarvo::sim {

bool RecordingPower::ExitSystem(std::uint32_t flags) {
  ++requests_;
  platform::TraceLine("reboot").Int("flags", flags).Emit();
  return true;
}

}  // namespace tarvo::sim
