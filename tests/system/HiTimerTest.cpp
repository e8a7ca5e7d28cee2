/*
 * Tests the high-resolution timer under the fixture's virtual scheduler. Its SleepMs advances time
 * exactly, so the elapsed seconds compare as exact doubles. Two tests outside the fixture cover a
 * missing counter and the real clock.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/simulated/VirtualScheduler.h"
#include "system/HiTimer.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo {
namespace {

class HiTimerTest : public ::testing::Test {
 protected:
  platform::VirtualScheduler clock_;
};

TEST_F(HiTimerTest, FreshTimerReadsZero) {
  HiTimer t;
  EXPECT_EQ(t.Peek(), 0.0);
  EXPECT_EQ(t.Elapsed(), 0.0);
  EXPECT_FALSE(t.Running());
}

// Start(true) zeroes the total and Start(false) adds to it: 1.5 + 0.5 gives 2.0, then a reset
// start gives 0.25 alone.
TEST_F(HiTimerTest, StartWithResetDiscardsTotalWithoutResetKeepsIt) {
  HiTimer t;
  t.Start(true);
  platform::SleepMs(1500);
  t.Stop();
  EXPECT_DOUBLE_EQ(t.Elapsed(), 1.5);

  t.Start(false);
  platform::SleepMs(500);
  EXPECT_DOUBLE_EQ(t.Peek(), 0.5);
  t.Stop();
  EXPECT_DOUBLE_EQ(t.Elapsed(), 2.0);

  t.Start(true);
  platform::SleepMs(250);
  t.Stop();
  EXPECT_DOUBLE_EQ(t.Elapsed(), 0.25);
}

TEST_F(HiTimerTest, ResetOnRunningTimerStopsAndClears) {
  HiTimer t;
  t.Start(true);
  platform::SleepMs(100);
  t.Reset();
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(t.Elapsed(), 0.0);
}

// Elapsed on a running timer does not take a new reading; only Peek advances what it reports.
TEST_F(HiTimerTest, ElapsedOfRunningTimerUsesLastReading) {
  HiTimer t;
  t.Start(true);
  platform::SleepMs(1000);
  EXPECT_DOUBLE_EQ(t.Peek(), 1.0);
  platform::SleepMs(1000);
  // No new reading: Elapsed still reports the run up to the last Peek.
  EXPECT_DOUBLE_EQ(t.Elapsed(), 1.0);
}

// The switch changes the context in force rather than a scoped one, so the test restores the
// counter at its end. EXPECT failures do not abort, so the restore always runs.
TEST(HiTimerNoCounter, EveryReadingIsZeroAndNothingChanges) {
  test::SetCounterAvailable(false);
  HiTimer t;
  EXPECT_TRUE(t.Unavailable());
  t.Start(true);
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(t.Peek(), 0.0);
  t.Stop();
  t.Reset();
  EXPECT_EQ(t.Elapsed(), 0.0);
  test::SetCounterAvailable(true);
}

// Real sleeping is imprecise, so only loose bounds are checked.
TEST(HiTimerRealClock, MeasuresRealTimeLessOverhead) {
  HiTimer t;
  t.Start(true);
  platform::SleepMs(20);
  t.Stop();
  EXPECT_GE(t.Elapsed(), 0.015);
  EXPECT_LT(t.Elapsed(), 5.0);
}

}  // namespace
}  // namespace tarvo
