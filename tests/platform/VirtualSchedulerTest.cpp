#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Signal.h"
#include "platform/Thread.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::platform {
namespace {

TEST(VirtualScheduler, SleepingAdvancesTimeAtOnce) {
  VirtualScheduler s;
  EXPECT_TRUE(IsVirtualTime());
  SleepMs(30000);
  EXPECT_EQ(NowNs(), 30000LL * 1000000);
}

TEST(VirtualScheduler, ThreadsInterleaveInWakeOrder) {
  VirtualScheduler s;
  std::vector<std::string> log;  // only the baton holder writes
  // 'w' + ..., not "w" + ...: GCC 12 at -O3 warns falsely that a string
  // literal + a temporary string copies overlapping memory (-Wrestrict).
  std::thread worker = StartThread([&] {
    for (int i = 0; i < 3; ++i) {
      log.push_back('w' + std::to_string(NowNs() / 1000000));
      SleepMs(300);
    }
  });
  for (int i = 0; i < 3; ++i) {
    SleepMs(200);
    log.push_back('m' + std::to_string(NowNs() / 1000000));
  }
  Signal done;
  std::mutex m;
  {
    // Let the worker finish its last sleep.
    std::unique_lock<std::mutex> lk(m);
    done.WaitUntil(
        lk, [] { return false; }, NowNs() + 1000000000);
  }
  worker.join();
  // The worker starts only when the main thread first sleeps (at 0 ms); at
  // equal times the main thread goes first.
  std::vector<std::string> expected = {"w0", "m200", "w300", "m400", "m600", "w600"};
  EXPECT_EQ(log, expected);
}

TEST(VirtualScheduler, SignalWakesBlockedThreadAndTimesOut) {
  VirtualScheduler s;
  std::mutex m;
  Signal sig;
  bool flag = false;
  std::thread worker = StartThread([&] {
    SleepMs(5000);
    {
      std::lock_guard<std::mutex> lk(m);
      flag = true;
    }
    sig.NotifyAll();
  });
  {
    std::unique_lock<std::mutex> lk(m);
    EXPECT_TRUE(sig.WaitUntil(
        lk, [&] { return flag; }, -1));
    EXPECT_EQ(NowNs(), 5000LL * 1000000);
    // Nothing will set it again: the wait ends at its deadline.
    flag = false;
    EXPECT_FALSE(sig.WaitUntil(
        lk, [&] { return flag; }, NowNs() + 100000000));
    EXPECT_EQ(NowNs(), 5100LL * 1000000);
  }
  worker.join();
}

TEST(RealTime, SignalDeadlineInRealTime) {
  EXPECT_FALSE(IsVirtualTime());
  std::mutex m;
  Signal sig;
  std::unique_lock<std::mutex> lk(m);
  std::int64_t start = NowNs();
  EXPECT_FALSE(sig.WaitUntil(
      lk, [] { return false; }, start + 20000000));
  EXPECT_GE(NowNs() - start, 20000000);
}

}  // namespace
}  // namespace tarvo::platform
