// Monotonic counter and sleeping for the whole program.
//
// Real time by default. A simulation switches the process to virtual time
// (VirtualScheduler): then reading the counter returns virtual nanoseconds and
// sleeping advances virtual time instead of waiting, so long waits cost nothing.
#pragma once

#include <cstdint>

namespace tarvo::platform {

// Performance-counter style access: false when no counter exists (or the
// context in force says so, MachineFacts in Context.h).
bool QueryCounterFrequency(std::int64_t* ticksPerSecond);
bool QueryCounter(std::int64_t* ticks);

// Current monotonic time in nanoseconds (real or virtual).
std::int64_t NowNs();

// Blocks the calling thread (or advances virtual time).
void SleepMs(std::uint32_t ms);
void SleepNs(std::int64_t ns);

bool IsVirtualTime();

}  // namespace tarvo::platform
