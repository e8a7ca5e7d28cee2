/*
 * Turns the result of an SG_IO ioctl into the fields of a pass-through request. Failures in the
 * ioctl, host or driver clear the status and byte count and return false. A check condition copies
 * fixed-format sense data into the request. A good or condition-met status reports the bytes
 * moved, worked out from the residual count. SgTimeoutMs converts the request's seconds into SG_IO
 * milliseconds.
 */
#include "platform/linux/SgIoTranslation.h"

#include <algorithm>
#include <cstring>

namespace tarvo::platform {

namespace {

// Descriptor-format sense (72h/73h) carries key, code and qualifier in bytes
// 1 to 3; the drive-access code reads the fixed format (bytes 2, 12, 13).
void ToFixedSense(const std::uint8_t* in, std::size_t n, std::uint8_t (&out)[32]) {
  std::memset(out, 0, sizeof out);
  std::uint8_t code = in[0] & 0x7F;
  if ((code == 0x72 || code == 0x73) && n >= 4) {
    // 0x72 maps to 0x70 and 0x73 to 0x71. Byte 7, the additional length, is set to 10, so bytes 12
    // and 13 fall inside it.
    out[0] = code == 0x72 ? 0x70 : 0x71;
    out[2] = in[1] & 0x0F;
    out[7] = 10;
    out[12] = in[2];
    out[13] = in[3];
    return;
  }
  // Fixed-format sense, or descriptor sense shorter than four bytes, is copied as it is, at most
  // 32 bytes.
  std::memcpy(out, in, std::min(n, sizeof out));
}

std::uint32_t Moved(const SgIoOutcome& o, std::uint32_t requested) {
  if (o.resid <= 0) return requested;
  auto resid = static_cast<std::uint32_t>(o.resid);
  // A request of 2048 with resid 512 gives 1536; a residual equal to or larger than the request
  // gives 0.
  return resid >= requested ? 0 : requested - resid;
}

bool Failed(ScsiPassThroughDirect& s) {
  s.ScsiStatus = 0;
  s.DataTransferLength = 0;
  return false;
}

}  // namespace

bool TranslateSgIo(const SgIoOutcome& o, SptdRequest* request) {
  ScsiPassThroughDirect& s = request->spt;
  if (o.ioctlResult < 0) return Failed(s);
  if (o.hostStatus != 0) return Failed(s);
  std::uint16_t driver = o.driverStatus & 0x0F;  // the upper bits are suggestions
  if (driver != 0 && driver != kDriverSense) return Failed(s);

  std::uint32_t requested = s.DataTransferLength;
  bool checkCondition = o.status == kScsiStatusCheckCondition || driver == kDriverSense;
  if (checkCondition) {
    // A check condition that comes with no sense bytes is handled as a failure.
    if (o.senseLength == 0) return Failed(s);
    std::uint8_t fixed[32];
    ToFixedSense(o.sense, std::min<std::size_t>(o.senseLength, sizeof o.sense), fixed);
    std::size_t room =
        s.SenseInfoOffset < sizeof *request ? sizeof *request - s.SenseInfoOffset : 0;
    std::size_t n = std::min({room, static_cast<std::size_t>(s.SenseInfoLength), sizeof fixed});
    std::memcpy(reinterpret_cast<std::uint8_t*>(request) + s.SenseInfoOffset, fixed, n);
    s.ScsiStatus = kScsiStatusCheckCondition;
    s.DataTransferLength = Moved(o, requested);
    return true;
  }
  if (o.status != kScsiStatusGood && o.status != kScsiStatusConditionMet) return Failed(s);
  s.ScsiStatus = o.status;
  s.DataTransferLength = Moved(o, requested);
  return true;
}

std::uint32_t SgTimeoutMs(std::uint32_t seconds) {
  std::uint64_t ms = static_cast<std::uint64_t>(seconds) * 1000;
  // 3,000,000 s would be 3,000,000,000 ms, which is capped at 0x7FFFFFFF.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, 0x7FFFFFFF));
}

}  // namespace tarvo::platform
