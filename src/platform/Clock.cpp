/*
 * Sends every time reading and every sleep to the current virtual scheduler when there is one, and
 * otherwise to the real clock. The counter queries count in nanoseconds of that same time base.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

#include "platform/Context.h"
#include "platform/simulated/VirtualScheduler.h"
#if defined(_WIN32)
#include "platform/windows/PerformanceCounter.h"
#endif

namespace tarvo::platform {

namespace {
std::int64_t RealNowNs() {
#if defined(_WIN32)
  return win32::PerformanceCounterNs();
#else
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

void RealSleepNs(std::int64_t ns) {
#if defined(_WIN32)
  win32::SleepNs(ns);
#else
  if (ns > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
#endif
}
}  // namespace

bool QueryCounterFrequency(std::int64_t* ticksPerSecond) {
  // The context's machine facts can declare that no counter exists, even when the machine has one.
  if (!CurrentContext().Machine().counterAvailable) return false;
#if defined(_WIN32)
  if (!IsVirtualTime() && !win32::PerformanceCounterAvailable()) return false;
#endif
  *ticksPerSecond = 1000000000;
  return true;
}

bool QueryCounter(std::int64_t* ticks) {
  if (!CurrentContext().Machine().counterAvailable) return false;
  // Never 0: the timer uses 0 to mean "not running".
  *ticks = NowNs() + 1;
  return true;
}

std::int64_t NowNs() {
  if (VirtualScheduler* s = VirtualScheduler::Current()) return s->Now();
  return RealNowNs();
}

void SleepMs(std::uint32_t ms) {
  // The value is widened before the multiply, because 4294967295 ms times 1000000 would overflow
  // 32 bits.
  SleepNs(static_cast<std::int64_t>(ms) * 1000000);
}

void SleepNs(std::int64_t ns) {
  if (VirtualScheduler* s = VirtualScheduler::Current()) {
    s->Sleep(ns);
    return;
  }
  RealSleepNs(ns);
}

bool IsVirtualTime() {
  return VirtualScheduler::Current() != nullptr;
}

}  // namespace tarvo::platform
