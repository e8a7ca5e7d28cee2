// Turning the outcome of one SG_IO ioctl into the pass-through request's
// result, kept apart from the device so that it can be tried without one.
#pragma once

#include <cstdint>

#include "platform/DeviceIo.h"

namespace tarvo::platform {

// What the kernel reported for one command.
struct SgIoOutcome {
  int ioctlResult = 0;  // the ioctl's return value (negative: failed, errno in `error`)
  int error = 0;
  std::uint8_t status = 0;  // SCSI status byte
  std::uint16_t hostStatus = 0;
  std::uint16_t driverStatus = 0;
  std::uint8_t senseLength = 0;  // sense bytes the kernel wrote
  std::uint8_t sense[32] = {};
  std::int32_t resid = 0;  // bytes asked for but not transferred
};

inline constexpr std::uint8_t kScsiStatusGood = 0x00;
inline constexpr std::uint8_t kScsiStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kScsiStatusConditionMet = 0x04;
inline constexpr std::uint16_t kDriverSense = 0x08;

// Fills ScsiStatus, DataTransferLength and the sense bytes of `request`
// (whose DataTransferLength holds the length asked for). Returns false for a
// transport failure: a failed ioctl, a host status, a driver error other
// than sense data, a check condition without sense data, or a status that
// ends the command without carrying it out (busy, reservation conflict, ...).
// A check condition with sense data is a drive error: true, ScsiStatus 2,
// the sense data in fixed format.
bool TranslateSgIo(const SgIoOutcome& outcome, SptdRequest* request);

// The request's time-out in seconds as SG_IO takes it: milliseconds, at most
// INT_MAX (what every SG_IO path of the kernel accepts).
std::uint32_t SgTimeoutMs(std::uint32_t seconds);

}  // namespace tarvo::platform
