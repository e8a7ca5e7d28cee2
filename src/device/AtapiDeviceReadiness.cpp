// Readiness waits and the tray.
#include <algorithm>

#include "device/AtapiDevice.h"
#include "device/SenseCodes.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
constexpr std::uint32_t kPollMs = 300;
// A wait asked for without a limit still ends: a drive that reports "becoming
// ready" for ten minutes will not become ready.
constexpr int kLongestReadyWaitSeconds = 600;
// A drive reports a few unit attentions after a reset or a medium change,
// each cleared by reporting it. One that keeps reporting them is not ready.
constexpr int kUnitAttentionTries = 16;
constexpr std::int64_t kUnitAttentionNs = 10'000'000'000;
}  // namespace

bool AtapiDevice::WaitReady(int limitSeconds) {
  // With no drive open no poll could reach a drive, and the sense fields of
  // an earlier command would keep the wait going for ever.
  if (!DriveSelected()) return false;
  const int limit = limitSeconds > 0 ? limitSeconds : kLongestReadyWaitSeconds;
  waitTimer.Start(true);
  // Without a counter the timer reads 0 for ever: the sum of the pauses then
  // bounds the wait.
  std::uint64_t sleptMs = 0;
  bool gaveUp = false;
  for (;;) {
    TestUnitReady();
    bool becoming =
        SenseIs(sense::kNotReady, sense::kLogicalUnitNotReady) || SenseKeyIs(sense::kUnitAttention);
    if (!becoming) break;
    const double waited = std::max(waitTimer.Peek(), static_cast<double>(sleptMs) / 1000.0);
    if (waited < limit) {
      platform::SleepMs(kPollMs);
      sleptMs += kPollMs;
      continue;
    }
    gaveUp = true;
    break;
  }
  // The callers examine the outcome of this last poll.
  TestUnitReady();
  waitTimer.Stop();
  return !gaveUp;
}

bool AtapiDevice::WaitReadyNoMedium() {
  WaitReady(30);
  return SenseIs(sense::kNotReady, sense::kMediumNotPresent);
}

bool AtapiDevice::ClearUnitAttention() {
  // A command that timed out may still carry the drive's unit attention; it
  // is repeated like one the drive answered.
  const std::int64_t start = platform::NowNs();
  for (int tries = 0; DriveSelected(); ++tries) {
    if (tries == kUnitAttentionTries || platform::NowNs() - start >= kUnitAttentionNs) return false;
    if (TestUnitReady()) return true;
    if (!SenseKeyIs(sense::kUnitAttention)) return true;
  }
  return true;
}

bool AtapiDevice::IsTrayOpen() {
  if (!GetEventStatus(1, 0x10, 8, 0)) return false;
  return (inBuffer[5] & 0x01) != 0;
}

bool AtapiDevice::LoadTray() {
  return StartStopUnit(0, 0, 1, 1);
}

bool AtapiDevice::EjectTray() {
  return StartStopUnit(0, 0, 1, 0);
}

bool AtapiDevice::StopUnit() {
  return StartStopUnit(0, 0, 0, 0);
}

}  // namespace tarvo
