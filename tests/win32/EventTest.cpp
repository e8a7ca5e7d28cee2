// Events on Windows: the system's own event objects, so that an ASPI manager
// can set them; waits in real time, and on the virtual clock when the drives
// are simulated.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Thread.h"
#include "platform/simulated/VirtualScheduler.h"
#include "platform/windows/WindowsApi.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo::platform {
namespace {

// An EventHandle is the system's HANDLE itself, so the tests can pass the platform's events
// straight to Win32 functions.
HANDLE Native(EventHandle e) {
  return static_cast<HANDLE>(e);
}

// The ::-qualified calls reach Win32 and the unqualified ones reach the platform's own. An event
// made by the platform must therefore look unset to the system and, once the system sets it, look
// signalled to the platform.
TEST(Win32Event, IsTheSystemsEventObject) {
  EventHandle e = CreateEvent(true, false);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(::WaitForSingleObject(Native(e), 0), WAIT_TIMEOUT);
  // Set by the system's own function, as an ASPI manager does.
  ASSERT_TRUE(::SetEvent(Native(e)));
  EXPECT_EQ(WaitForSingleObject(e, 0), kWaitObject0);
  CloseEvent(e);
}

// With a zero timeout a wait only looks. On a set automatic-reset event, though, the passing wait
// also clears it, so the second wait times out.
TEST(Win32Event, ManualAndAutomaticReset) {
  struct Case {
    bool manualReset;
    bool initiallySet;
    std::uint32_t first;
    std::uint32_t second;
  } cases[] = {
      {true, true, kWaitObject0, kWaitObject0},
      {false, true, kWaitObject0, kWaitTimeout},
      {true, false, kWaitTimeout, kWaitTimeout},
      {false, false, kWaitTimeout, kWaitTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "manual " << c.manualReset << " set " << c.initiallySet);
    EventHandle e = CreateEvent(c.manualReset, c.initiallySet);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), c.first);
    EXPECT_EQ(WaitForSingleObject(e, 0), c.second);
    EXPECT_TRUE(SetEvent(e));
    // For automatic reset this wait has already cleared the event, yet ResetEvent must still
    // succeed.
    EXPECT_EQ(WaitForSingleObject(e, 0), kWaitObject0);
    EXPECT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), kWaitTimeout);
    CloseEvent(e);
  }
}

// Creation failure is forced through the test switch, which must be turned off again; the last
// creation shows that it was.
TEST(Win32Event, NoEvent) {
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_FALSE(ResetEvent(nullptr));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), kWaitFailed);
  CloseEvent(nullptr);
  test::SetEventCreationFails(true);
  EXPECT_EQ(CreateEvent(true, false), nullptr);
  test::SetEventCreationFails(false);
  EventHandle e = CreateEvent(true, false);
  EXPECT_NE(e, nullptr);
  CloseEvent(e);
}

TEST(Win32Event, RealTimeWaitEndsAtItsLimitOrWhenSet) {
  ASSERT_FALSE(IsVirtualTime());
  EventHandle e = CreateEvent(true, false);
  std::int64_t start = NowNs();
  // The check is 50 ms rather than 60 to allow for a system timer that ends the wait a little
  // early.
  EXPECT_EQ(WaitForSingleObject(e, 60), kWaitTimeout);
  EXPECT_GE(NowNs() - start, 50'000'000);

  std::thread setter([e] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(e);
  });
  EXPECT_EQ(WaitForSingleObject(e, kInfinite), kWaitObject0);
  setter.join();
  CloseEvent(e);
}

// The wait must leave the virtual clock at exactly 30000 ms = 30,000,000,000 ns within 5 s of real
// time, so it advances the clock rather than sleeping.
TEST(Win32Event, VirtualTimeWaitEndsExactlyAtItsLimit) {
  VirtualScheduler clock;
  EventHandle e = CreateEvent(true, false);
  const auto realStart = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(e, 30000), kWaitTimeout);
  EXPECT_EQ(NowNs(), 30'000'000'000);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
  CloseEvent(e);
}

TEST(Win32Event, VirtualTimeWaitEndsWhenAnotherThreadSetsTheEvent) {
  VirtualScheduler clock;
  EventHandle e = CreateEvent(true, false);
  EventHandle other = CreateEvent(false, false);
  std::thread worker = StartThread([e, other] {
    SleepMs(2000);
    SetEvent(other);  // wakes the waiter, which looks and waits on
    SleepMs(3000);
    SetEvent(e);
  });
  EXPECT_EQ(WaitForSingleObject(e, 30000), kWaitObject0);
  // The 5 s is the worker's 2000 + 3000 ms of sleeps, so the wakeup at 2 s from the other event
  // must not end the wait.
  EXPECT_EQ(NowNs(), 5'000'000'000);
  worker.join();
  // Nobody waits on the automatic-reset event other, so it stays set until this wait takes it.
  EXPECT_EQ(WaitForSingleObject(other, 0), kWaitObject0);
  CloseEvent(other);
  CloseEvent(e);
}

}  // namespace
}  // namespace tarvo::platform
