/*
 * Keeps the hold in one process-wide atomic flag: Begin sets it, End clears it, and EndMustWait
 * also answers true while Parser::FirmwareBeingWritten() holds.
 */
#include "workflow/WriteOutcomeHold.h"

#include <atomic>

#include "workflow/Parser.h"

namespace tarvo {

namespace {
// Read in signal handlers.
std::atomic<bool> g_on{false};
// Signal handlers read this flag, so it must be lock-free: a handler must not wait on a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void WriteOutcomeHold::Begin() {
  g_on.store(true);
}

void WriteOutcomeHold::End() {
  g_on.store(false);
}

bool WriteOutcomeHold::EndMustWait() {
  return g_on.load() || Parser::FirmwareBeingWritten();
}

}  // namespace tarvo
