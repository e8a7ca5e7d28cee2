// The real clock on Windows: the performance counter (QueryPerformanceFrequency,
// QueryPerformanceCounter) and Sleep. The platform clock reads these whenever
// virtual time is off.
#pragma once

#include <cstdint>

namespace tarvo::platform::win32 {

// False when the system offers no high-resolution counter.
bool PerformanceCounterAvailable();
// The counter's reading converted to nanoseconds; without a counter, the
// system's millisecond tick count instead (which starts again after 49 days).
std::int64_t PerformanceCounterNs();
// Sleep, rounded up to whole milliseconds.
void SleepNs(std::int64_t ns);

}  // namespace tarvo::platform::win32
