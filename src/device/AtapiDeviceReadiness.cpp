// Readiness waits and the tray.
#include "device/AtapiDevice.h"
#include "device/SenseCodes.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
constexpr std::uint32_t kPollMs = 300;
}  // namespace

bool AtapiDevice::WaitReady(int limitSeconds) {
  // With no drive open no poll could reach a drive, and the sense fields of
  // an earlier command would keep the wait going for ever.
  if (!DriveSelected()) return false;
  if (limitSeconds > 0) waitTimer.Start(true);
  bool gaveUp = false;
  for (;;) {
    TestUnitReady();
    bool becoming =
        SenseIs(sense::kNotReady, sense::kLogicalUnitNotReady) || SenseKeyIs(sense::kUnitAttention);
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
  return SenseIs(sense::kNotReady, sense::kMediumNotPresent);
}

void AtapiDevice::ClearUnitAttention() {
  // A command that timed out may still carry the drive's unit attention; it
  // is repeated like one the drive answered.
  while (DriveSelected()) {
    if (TestUnitReady()) return;
    if (!SenseKeyIs(sense::kUnitAttention)) return;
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
