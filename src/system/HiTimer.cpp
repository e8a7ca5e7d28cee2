/*
 * Accumulating stopwatch on the platform counter. Start records a count, and Stop adds the counts
 * since then, less the calibrated overhead, to the total. A startCount of zero marks a stopped
 * timer. Readings divide counts by the frequency to give seconds. Without a usable frequency,
 * every call does nothing and every reading is 0.
 */
#include "system/HiTimer.h"

#include "platform/Clock.h"

namespace tarvo {

HiTimer::HiTimer()
    : frequency(0), startCount(0), stopCount(0), total(0), overhead(0), unavailable(0) {
  if (!platform::QueryCounterFrequency(&frequency) || frequency <= 0) {
    frequency = 0;
    unavailable = 1;
    return;
  }
  // Calibrate: one empty run is the cost of a Start/Stop pair.
  platform::QueryCounter(&startCount);
  Stop();
  // The overhead is the counts of one empty Start/Stop pair: start 1000 and stop 1012 give 12,
  // which is taken off every later run.
  overhead = total;
  startCount = 0;
  stopCount = 0;
  total = 0;
}

HiTimer::~HiTimer() {
  if (!unavailable && startCount != 0) Stop();
}

void HiTimer::Start(bool reset) {
  if (unavailable) return;
  if (reset) Reset();
  platform::QueryCounter(&startCount);
}

void HiTimer::Stop() {
  if (unavailable) return;
  platform::QueryCounter(&stopCount);
  total += stopCount - startCount - overhead;
  startCount = 0;
}

void HiTimer::Reset() {
  if (unavailable) return;
  if (startCount != 0) Stop();
  total = 0;
}

double HiTimer::Peek() {
  if (unavailable || startCount == 0) return 0.0;
  platform::QueryCounter(&stopCount);
  return static_cast<double>(stopCount - startCount - overhead) / static_cast<double>(frequency);
}

double HiTimer::Elapsed() const {
  if (unavailable) return 0.0;
  if (startCount == 0) return static_cast<double>(total) / static_cast<double>(frequency);
  return static_cast<double>(total + stopCount - startCount - overhead) /
         static_cast<double>(frequency);
}

}  // namespace tarvo
