// Events: set, wait with a limit, reset; in real time (eventfd) and under
// virtual time.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Thread.h"
#include "platform/simulated/VirtualScheduler.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo::platform {
namespace {

// The first argument chooses manual reset and the second starts the event set: the manual event
// stays set through two waits until ResetEvent, while the automatic one is cleared by the first
// wait that succeeds.
TEST(EventTest, ManualAndAutoReset) {
  EventHandle manual = CreateEvent(true, true);
  EventHandle automatic = CreateEvent(false, true);
  ASSERT_NE(manual, nullptr);
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), kWaitTimeout);
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), kWaitTimeout);
  CloseEvent(manual);
  CloseEvent(automatic);
}

// In real time a 20 ms wait must last at least 20'000'000 ns by NowNs, and an infinite wait
// returns once another thread sets the event.
TEST(EventTest, RealTimeWaitEndsAtTheLimitOrWhenSet) {
  EventHandle e = CreateEvent(true, false);
  std::int64_t start = NowNs();
  EXPECT_EQ(WaitForSingleObject(e, 20), kWaitTimeout);
  EXPECT_GE(NowNs() - start, 20'000'000);
  std::thread setter = StartThread([e] { SetEvent(e); });
  EXPECT_EQ(WaitForSingleObject(e, kInfinite), kWaitObject0);
  setter.join();
  CloseEvent(e);
}

// While a VirtualScheduler exists, waits and SleepMs move its clock instead of taking real time:
// the 120'000 ms time-out advances Now to 120'000'000'000 ns, and the setter's 1500 ms sleep ends
// the second wait at 121'500'000'000 ns, well inside its 60'000 ms limit.
TEST(EventTest, VirtualTimeWaitRunsOnTheVirtualClock) {
  VirtualScheduler clock;
  EventHandle e = CreateEvent(true, false);
  EXPECT_EQ(WaitForSingleObject(e, 120'000), kWaitTimeout);
  EXPECT_EQ(clock.Now(), 120'000'000'000);
  std::thread setter = StartThread([e] {
    SleepMs(1500);
    SetEvent(e);
  });
  EXPECT_EQ(WaitForSingleObject(e, 60'000), kWaitObject0);
  EXPECT_EQ(clock.Now(), 121'500'000'000);
  setter.join();
  CloseEvent(e);
}

// The closed handle must fail both to set and to wait even though the new event may take over its
// slot; a null handle fails the same way.
TEST(EventTest, ClosedHandleIsDeadEvenWhenItsSlotIsReused) {
  EventHandle old = CreateEvent(true, false);
  CloseEvent(old);
  EventHandle fresh = CreateEvent(true, false);
  EXPECT_FALSE(SetEvent(old));
  EXPECT_EQ(WaitForSingleObject(old, 0), kWaitFailed);
  EXPECT_EQ(WaitForSingleObject(fresh, 0), kWaitTimeout);
  CloseEvent(fresh);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), kWaitFailed);
}

// The switch makes CreateEvent return nullptr until it is turned off again, so it must be reset or
// later creations in the process fail too.
TEST(EventTest, CreationCanBeMadeToFail) {
  test::SetEventCreationFails(true);
  EXPECT_EQ(CreateEvent(true, false), nullptr);
  test::SetEventCreationFails(false);
  EventHandle e = CreateEvent(true, false);
  EXPECT_NE(e, nullptr);
  CloseEvent(e);
}

}  // namespace
}  // namespace tarvo::platform
