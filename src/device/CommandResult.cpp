/*
 * Turns what a transport got back into a CommandResult: DecodeFixedSense takes the key, code and
 * qualifier from fixed-format sense bytes, and ResultOf ranks time-out and delivery above the
 * drive's sense key.
 */
#include "device/CommandResult.h"

#include "device/SenseCodes.h"

namespace tarvo {

SenseData DecodeFixedSense(const std::uint8_t* bytes, std::size_t length) {
  auto byte = [&](std::size_t at) -> std::uint8_t {
    return bytes != nullptr && at < length ? bytes[at] : 0;
  };
  SenseData d;
  // The mask drops byte 2's high flag bits, so 0x26 decodes to key 0x06 (unit attention) and flags
  // alone never read as a key.
  d.key = byte(sense::kKeyByte) & sense::kKeyMask;
  d.asc = byte(sense::kAscByte);
  d.ascq = byte(sense::kAscqByte);
  return d;
}

CommandResult ResultOf(bool delivered, bool timedOut, const SenseData& drive) {
  CommandResult r;
  r.sense = drive;
  if (timedOut || !delivered)
    r.status = kStatusTransportFailure;
  else if (drive.key != sense::kNoSense)
    r.status = kStatusDriveError;
  else
    r.status = kStatusSuccess;
  return r;
}

}  // namespace tarvo
