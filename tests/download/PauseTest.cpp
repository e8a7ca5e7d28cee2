/*
 * Checks that AtapiDevice::Pause waits the asked length, measured with platform::NowNs under the
 * fixture's virtual scheduler, both with and without a high-resolution counter. Zero and negative
 * lengths take no time, and the device's wait timer is stopped when Pause returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "platform/simulated/VirtualScheduler.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo {
namespace {

struct PauseCase {
  const char* name;
  double seconds;
  bool counter;  // the platform has a high-resolution counter
  std::int64_t minNs;
  std::int64_t maxNs;
};

class PauseTest : public ::testing::TestWithParam<PauseCase> {
 protected:
  // Restores the counter after every case so that a case run without it does not leave later tests
  // without one.
  void TearDown() override { test::SetCounterAvailable(true); }
  platform::VirtualScheduler clock_;
};

TEST_P(PauseTest, EndsAfterItsLength) {
  const PauseCase& c = GetParam();
  test::SetCounterAvailable(c.counter);
  AtapiDevice device(false);
  const std::int64_t start = platform::NowNs();
  device.Pause(c.seconds);
  const std::int64_t took = platform::NowNs() - start;
  EXPECT_GE(took, c.minNs);
  EXPECT_LE(took, c.maxNs);
  EXPECT_FALSE(device.waitTimer.Running());
}

// Whole seconds must be exact, with or without a counter; 0.0015 s may take 1.5 ms up to 2 ms,
// i.e. up to the next whole millisecond.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PauseTest,
    ::testing::Values(
        PauseCase{"ThreeSeconds", 3.0, true, 3'000'000'000, 3'000'000'000},
        PauseCase{"ThreeSecondsWithoutCounter", 3.0, false, 3'000'000'000, 3'000'000'000},
        PauseCase{"BetweenMilliseconds", 0.0015, true, 1'500'000, 2'000'000},
        PauseCase{"BetweenMillisecondsWithoutCounter", 0.0015, false, 1'500'000, 2'000'000},
        PauseCase{"Zero", 0.0, true, 0, 0}, PauseCase{"Negative", -1.0, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
