// Readiness waits and the tray.
#include "device/AtapiDevice.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
constexpr std::uint32_t kPollMs = 300;
constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kBecomingReady = 0x04;
constexpr std::uint8_t kMediumNotPresent = 0x3A;
constexpr std::uint8_t kUnitAttention = 0x06;
}  // namespace

bool AtapiDevice::WaitReady(int limitSeconds) {
  // With no drive open no poll could reach a drive, and the sense fields of
  // an earlier command would keep the wait going for ever.
  if (!DriveSelected()) return false;
  if (limitSeconds > 0) waitTimer.Start(true);
  bool gaveUp = false;
  for (;;) {
    TestUnitReady();
    bool becoming = SenseIs(kNotReady, kBecomingReady) || SenseKeyIs(kUnitAttention);
    if (!becoming) break;
    if (limitSeconds <= 0 || waitTimer.Peek() < limitSeconds) {
      platform::SleepMs(kPollMs);
      continue;
    }
    gaveUp = true;
    break;
  }
  // The callers examine the outcome of this last poll.
  TestUnitReady();
  if (limitSeconds > 0) waitTimer.Stop();
  return !gaveUp;
}

bool AtapiDevice::WaitReadyNoMedium() {
  WaitReady(30);
  return SenseIs(kNotReady, kMediumNotPresent);
}

void AtapiDevice::ClearUnitAttention() {
  // A command that timed out may still carry the drive's unit attention; it
  // is repeated like one the drive answered.
  while (DriveSelected()) {
    if (TestUnitReady()) return;
    if (!SenseKeyIs(kUnitAttention)) return;
  }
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
