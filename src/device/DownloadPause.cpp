#include <algorithm>
#include <cmath>
#include <cstdint>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
// Short enough that the pause ends close to its length, long enough that the
// waiting thread costs no measurable processor time.
constexpr std::uint32_t kPauseStepMs = 10;
}  // namespace

void AtapiDevice::Pause(double seconds) {
  waitTimer.Start(true);
  // Without a counter the timer reads 0 for ever: the sum of the sleeps then
  // measures the pause, so it still ends.
  std::uint64_t sleptMs = 0;
  for (;;) {
    const double done = std::max(waitTimer.Peek(), static_cast<double>(sleptMs) / 1000.0);
    if (!(done < seconds)) break;
    const double leftMs = std::ceil((seconds - done) * 1000.0);
    const std::uint32_t stepMs =
        leftMs < kPauseStepMs ? std::max<std::uint32_t>(1, static_cast<std::uint32_t>(leftMs))
                              : kPauseStepMs;
    platform::SleepMs(stepMs);
    sleptMs += stepMs;
  }
  waitTimer.Stop();
}

}  // namespace tarvo
