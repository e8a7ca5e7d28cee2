// ExecuteCommand on both transports, and the rules that turn a command's
// outcome into the last-command fields.
#include <atomic>
#include <cstring>

#include "device/AtapiDevice.h"
#include "device/SenseCodes.h"
#include "platform/Clock.h"
#include "platform/Event.h"

namespace tarvo {

namespace {
constexpr std::uint8_t kSptSenseLength = 24;

std::uint8_t AspiStatus(platform::SrbExecScsiCmd& request) {
  // The ASPI manager completes the request on its own thread.
  return std::atomic_ref<std::uint8_t>(request.SRB_Status).load(std::memory_order_acquire);
}

std::uint32_t WaitMilliseconds(std::uint32_t seconds) {
  std::uint64_t ms = static_cast<std::uint64_t>(seconds) * 1000;
  return ms >= platform::kInfinite ? platform::kInfinite - 1 : static_cast<std::uint32_t>(ms);
}
}  // namespace

bool AtapiDevice::DriveSelected() const {
  if (UsesPassThrough()) return driveHandle != platform::kInvalidDeviceHandle;
  return adapter != -1 && target != -1 && sendAspiCommand != nullptr;
}

std::uint8_t* AtapiDevice::DataBuffer(Direction direction, std::uint32_t length) const {
  if (length == 0 || direction == kDirNone) return nullptr;
  return direction == kDirOut ? outBuffer : inBuffer;
}

bool AtapiDevice::DataPhaseFits(Direction direction, std::uint32_t length) const {
  if (direction > kDirNone || length > kBufferSize) return false;
  if (length == 0 || direction == kDirNone) return true;
  return DataBuffer(direction, length) != nullptr;
}

bool AtapiDevice::RefuseCommand(const std::uint8_t cdb[12]) {
  // The data phase would overrun a buffer (or there is none): the command
  // never reaches the drive and counts as a transport failure.
  std::memcpy(lastCdb, cdb, sizeof lastCdb);
  elapsedSeconds = 0.0;
  timedOut = 0;
  transferred = 0;
  return RecordResult(CommandResult{});
}

bool AtapiDevice::RecordResult(const CommandResult& result) {
  lastStatus = result.status;
  senseKey = result.sense.key;
  asc = result.sense.asc;
  ascq = result.sense.ascq;
  return lastStatus == kStatusSuccess;
}

bool AtapiDevice::ExecuteCommand(const std::uint8_t cdb[12], Direction direction,
                                 std::uint32_t length) {
  if (UsesPassThrough()) return ExecutePassThrough(cdb, direction, length);
  return ExecuteAspi(cdb, direction, length);
}

bool AtapiDevice::ExecutePassThrough(const std::uint8_t cdb[12], Direction direction,
                                     std::uint32_t length) {
  if (driveHandle == platform::kInvalidDeviceHandle) return false;
  if (!DataPhaseFits(direction, length)) return RefuseCommand(cdb);

  std::memset(&sptRequest, 0, sizeof sptRequest);
  platform::ScsiPassThroughDirect& s = sptRequest.spt;
  s.Length = sizeof(platform::ScsiPassThroughDirect);
  s.CdbLength = 12;
  s.SenseInfoLength = kSptSenseLength;
  s.SenseInfoOffset = platform::kSptdSenseOffset;
  s.PathId = static_cast<std::uint8_t>(adapter);
  s.TargetId = static_cast<std::uint8_t>(target);
  s.Lun = 0;
  s.DataIn = direction;
  s.DataTransferLength = length;
  s.TimeOutValue = timeoutSeconds;
  s.DataBuffer = DataBuffer(direction, length);
  std::memcpy(s.Cdb, cdb, 12);

  commandTimer.Start(true);
  bool delivered = platform::Devices().ScsiPassThrough(driveHandle, &sptRequest);
  commandTimer.Stop();

  std::memcpy(lastCdb, cdb, sizeof lastCdb);
  elapsedSeconds = commandTimer.Elapsed();
  timedOut = static_cast<double>(timeoutSeconds) < elapsedSeconds ? 1 : 0;
  transferred = s.DataTransferLength;
  // The sense buffer was cleared before the command: without a check
  // condition it holds no sense key.
  const SenseData drive = DecodeFixedSense(sptRequest.sense, sizeof sptRequest.sense);
  if (RecordResult(ResultOf(delivered, timedOut != 0, drive))) return true;
  transferred = 0;
  return false;
}

bool AtapiDevice::ExecuteAspi(const std::uint8_t cdb[12], Direction direction,
                              std::uint32_t length) {
  if (adapter == -1 || target == -1) return false;
  if (sendAspiCommand == nullptr) return false;  // no manager: no drive either
  if (!DataPhaseFits(direction, length)) return RefuseCommand(cdb);

  std::memset(&aspiRequest, 0, sizeof aspiRequest);
  platform::SrbExecScsiCmd& r = aspiRequest;
  r.SRB_Cmd = platform::kScExecScsiCmd;
  r.SRB_HaId = static_cast<std::uint8_t>(adapter);
  r.SRB_Target = static_cast<std::uint8_t>(target);
  r.SRB_Lun = static_cast<std::uint8_t>(lun);
  r.SRB_Flags = direction == kDirIn    ? platform::kSrbDirIn
                : direction == kDirOut ? platform::kSrbDirOut
                                       : 0;
  r.SRB_BufLen = length;
  r.SRB_BufPointer = DataBuffer(direction, length);
  r.SRB_SenseLen = platform::kSenseLen;
  r.SRB_CDBLen = 12;
  std::memcpy(r.CDBByte, cdb, 12);

  commandTimer.Start(true);
  platform::EventHandle event = platform::CreateEvent(true, false);
  if (event) {
    r.SRB_Flags |= platform::kSrbEventNotify;
    r.SRB_PostProc = event;
    sendAspiCommand(&aspiRequest);
    if (AspiStatus(aspiRequest) == platform::kSsPending)
      platform::WaitForSingleObject(event, WaitMilliseconds(timeoutSeconds));
    platform::CloseEvent(event);
  } else {
    sendAspiCommand(&aspiRequest);
    // Without an event the only way to learn of the completion is to look;
    // a short sleep between looks lets the manager's thread run. The looking
    // ends at the time-out, as the wait for the event does; the sum of the
    // sleeps bounds it where the timer has no counter.
    const std::uint64_t limitMs = WaitMilliseconds(timeoutSeconds);
    for (std::uint64_t sleptMs = 0; AspiStatus(aspiRequest) == platform::kSsPending; ++sleptMs) {
      if (sleptMs >= limitMs || commandTimer.Peek() * 1000.0 >= static_cast<double>(limitMs)) break;
      platform::SleepMs(1);
    }
  }
  commandTimer.Stop();

  std::memcpy(lastCdb, cdb, sizeof lastCdb);
  elapsedSeconds = commandTimer.Elapsed();
  timedOut = static_cast<double>(timeoutSeconds) < elapsedSeconds ? 1 : 0;
  const bool completed = AspiStatus(aspiRequest) == platform::kSsComp;
  const SenseData drive = DecodeFixedSense(r.SenseArea, sizeof r.SenseArea);
  // A request the manager ends in error reached the drive when the drive left
  // sense data; one that never completed did not.
  const bool delivered = completed || drive.key != sense::kNoSense;
  if (RecordResult(ResultOf(delivered, timedOut != 0, drive))) {
    transferred = length;
    return true;
  }
  transferred = 0;
  return false;
}

}  // namespace tarvo
