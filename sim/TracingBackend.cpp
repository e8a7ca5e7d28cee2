/*
 * Wraps another backend and forwards every call to it. OpenDriveDevice and CloseDevice keep
 * names_, the root each open handle came from, under mutex_. ScsiPassThrough emits one "cdb" trace
 * line per command with that root, the CDB, the lengths, the result and any sense data; the other
 * calls are forwarded without tracing.
 */
#include "TracingBackend.h"

#include <algorithm>
#include <cstring>

#include "CommandLog.h"
#include "device/CommandResult.h"
#include "platform/Trace.h"

namespace tarvo::sim {

std::uint32_t TracingBackend::GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) {
  return inner_.GetLogicalDriveStrings(bufferLength, buffer);
}

std::uint32_t TracingBackend::GetDriveType(const char* root) {
  return inner_.GetDriveType(root);
}

platform::DeviceHandle TracingBackend::OpenDriveDevice(const char* root, std::uint32_t* error) {
  platform::DeviceHandle h = inner_.OpenDriveDevice(root, error);
  if (h != platform::kInvalidDeviceHandle) {
    std::lock_guard<std::mutex> lk(mutex_);
    // Only successful opens are recorded.
    names_[h] = root;
  }
  return h;
}

void TracingBackend::CloseDevice(platform::DeviceHandle handle) {
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // The name is dropped under the lock before the inner close.
    names_.erase(handle);
  }
  inner_.CloseDevice(handle);
}

bool TracingBackend::ScsiPassThrough(platform::DeviceHandle handle,
                                     platform::SptdRequest* request) {
  platform::TraceLine line("cdb");
  CommandRecord r;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    auto it = names_.find(handle);
    // A handle not opened through this wrapper is traced as "?".
    r.drive = it == names_.end() ? "?" : it->second;
  }
  const platform::ScsiPassThroughDirect& s = request->spt;
  // At most 12 CDB bytes are recorded.
  std::copy_n(s.Cdb, std::min<std::size_t>(s.CdbLength, 12), r.cdb.begin());
  r.direction = s.DataIn;
  r.length = s.DataTransferLength;
  bool ok = inner_.ScsiPassThrough(handle, request);
  // The length is read again after the call, so it holds the value the inner backend left in the
  // request.
  r.transferred = s.DataTransferLength;
  if (!ok) {
    r.status = kCdbNoAnswer;
  } else if (s.ScsiStatus == 0x02) {
    r.status = kCdbCheckCondition;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(request) + s.SenseInfoOffset;
    const SenseData sense = DecodeFixedSense(bytes, s.SenseInfoLength);
    r.senseKey = sense.key;
    r.asc = sense.asc;
    r.ascq = sense.ascq;
  } else {
    r.status = kCdbGood;
  }
  AddCdbFields(line, r);
  line.Emit();
  return ok;
}

bool TracingBackend::GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) {
  return inner_.GetScsiAddress(handle, address);
}

}  // namespace tarvo::sim
