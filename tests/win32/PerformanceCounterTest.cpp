// The real clock on Windows: the performance counter in nanoseconds and
// Sleep, under the platform clock and the high-resolution timer.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/windows/PerformanceCounter.h"
#include "platform/windows/WindowsApi.h"
#include "system/HiTimer.h"

namespace tarvo::platform {
namespace {

TEST(PerformanceCounter, ReadsTheSystemsCounterInNanoseconds) {
  ASSERT_TRUE(win32::PerformanceCounterAvailable());
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(::QueryPerformanceFrequency(&frequency));
  ::QueryPerformanceCounter(&before);
  const std::int64_t ns = win32::PerformanceCounterNs();
  ::QueryPerformanceCounter(&after);
  // The same counter, converted: between the two raw readings.
  const double seconds = static_cast<double>(ns) / 1e9;
  EXPECT_GE(seconds + 1e-6, static_cast<double>(before.QuadPart) / frequency.QuadPart);
  EXPECT_LE(seconds - 1e-6, static_cast<double>(after.QuadPart) / frequency.QuadPart);
}

TEST(PerformanceCounter, TheClockAndTheTimerFollowRealSleeps) {
  ASSERT_FALSE(IsVirtualTime());
  std::int64_t frequency = 0;
  ASSERT_TRUE(QueryCounterFrequency(&frequency));
  HiTimer timer;
  const std::int64_t start = NowNs();
  timer.Start(true);
  SleepMs(120);
  timer.Stop();
  const std::int64_t elapsedNs = NowNs() - start;
  // A loaded machine may make a sleep late; the system's tick may end it a
  // little early.
  EXPECT_GE(elapsedNs, 100'000'000);
  EXPECT_LT(elapsedNs, 5'000'000'000);
  EXPECT_GE(timer.Elapsed(), 0.100);
  EXPECT_LE(timer.Elapsed(), static_cast<double>(elapsedNs) / 1e9 + 0.001);
}

TEST(PerformanceCounter, SleepRoundsUpToWholeMilliseconds) {
  const std::int64_t start = win32::PerformanceCounterNs();
  win32::SleepNs(1);  // a sleep of 1 ns is a sleep of 1 ms
  win32::SleepNs(0);
  win32::SleepNs(-5);
  EXPECT_GE(win32::PerformanceCounterNs() - start, 500'000);
}

}  // namespace
}  // namespace tarvo::platform
