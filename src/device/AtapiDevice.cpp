// Construction, copy, destruction and the current drive of AtapiDevice.
#include "device/AtapiDevice.h"

#include <cstring>
#include <new>

namespace tarvo {

namespace {
// Value of currentDrive while no drive is selected; Construct and CloseDrive set it.
constexpr std::int16_t kNoDrive = 127;
// Value of currentDrive after OpenDrive could not open the slot's device; the reason is then in
// lastOpenError.
constexpr std::int16_t kFailedOpen = -1;

// Copies all N bytes and then forces the last one to zero, so even an unterminated source yields a
// terminated copy; both arrays must have the same size.
template <std::size_t N>
void CopyText(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  to[N - 1] = '\0';
}
}  // namespace

AtapiDevice::AtapiDevice() {
  Construct(true);
}

AtapiDevice::AtapiDevice(bool scan) {
  Construct(scan);
}

// Every field is reset before LoadAspi and ScanDrives run, because scanning opens drives, uses the
// buffers and may call the ASPI entry points.
void AtapiDevice::Construct(bool scan) {
  adapter = target = lun = path = -1;
  currentDrive = kNoDrive;
  aspiModule = nullptr;
  getSupportInfo = nullptr;
  sendAspiCommand = nullptr;
  timeoutSeconds = kDefaultTimeoutSeconds;
  driveHandle = platform::kInvalidDeviceHandle;
  lastOpenError = 0;
  std::memset(vendor, 0, sizeof vendor);
  std::memset(product, 0, sizeof product);
  std::memset(revision, 0, sizeof revision);
  std::memset(vendorInfo, 0, sizeof vendorInfo);
  std::memset(drives, 0, sizeof drives);
  driveCount = 0;
  std::memset(&sptRequest, 0, sizeof sptRequest);
  std::memset(&aspiRequest, 0, sizeof aspiRequest);

  // Allocated once; a failed allocation leaves the buffer absent, and every
  // command that needs it then fails without reaching the drive.
  inBuffer = new (std::nothrow) std::uint8_t[kBufferSize]();
  outBuffer = new (std::nothrow) std::uint8_t[kBufferSize]();

  // Clears the last-command status and sense fields through the same path that real commands use.
  RecordResult(CommandResult{});
  elapsedSeconds = 0.0;
  transferred = 0;
  timedOut = 0;
  std::memset(lastCdb, 0, sizeof lastCdb);
  downloadResult = kDownloadSucceeded;

  // The ASPI manager is loaded only off NT; on NT commands go through the pass-through handle.
  useAspi = osInfo.IsNT() ? 0 : 1;
  if (useAspi) LoadAspi();
  if (scan) ScanDrives();
}

// The buffers are freed, the library is unloaded, and then any open handle is closed.
AtapiDevice::~AtapiDevice() {
  delete[] inBuffer;
  delete[] outBuffer;
  inBuffer = outBuffer = nullptr;
  UnloadAspi();
  CloseDrive();
}

void AtapiDevice::CopyTo(AtapiDevice& other) const {
  other.timeoutSeconds = timeoutSeconds;
  other.adapter = adapter;
  other.target = target;
  other.lun = lun;
  other.path = path;
  other.useAspi = useAspi;
  other.driveCount = driveCount;
  other.currentDrive = currentDrive;
  CopyText(other.vendor, vendor);
  CopyText(other.product, product);
  CopyText(other.revision, revision);
  CopyText(other.vendorInfo, vendorInfo);
  std::memcpy(other.drives, drives, sizeof drives);
  // The handle and the ASPI entry points stay with their owner.
}

bool AtapiDevice::OpenDrive(int slot) {
  // Fails for a slot out of range or one the scan did not mark present; a handle that is still
  // open is closed first.
  if (slot < 0 || slot >= kMaxDrives || drives[slot].present == 0) return false;
  if (driveHandle != platform::kInvalidDeviceHandle) CloseDrive();

  const DriveRecord& d = drives[slot];
  useAspi = d.viaAspi;
  currentDrive = static_cast<std::int16_t>(slot);
  adapter = d.adapter;
  target = d.target;
  lun = d.lun;
  path = d.path;
  CopyText(vendor, d.vendor);
  CopyText(product, d.product);
  CopyText(revision, d.revision);
  CopyText(vendorInfo, d.vendorInfo);

  // Past this point only the pass-through path remains, and it needs a handle on the drive's root.
  if (!UsesPassThrough()) return true;  // ASPI: the address is the whole selection

  // Local copy so that the name passed to the open call is terminated even if the record's text is
  // not.
  char root[sizeof d.rootPath];
  CopyText(root, d.rootPath);
  std::uint32_t error = 0;
  platform::DeviceHandle h = platform::Devices().OpenDriveDevice(root, &error);
  // On failure the address is cleared as well, so no later command is sent to the half-selected
  // drive.
  if (h == platform::kInvalidDeviceHandle) {
    lastOpenError = error;
    currentDrive = kFailedOpen;
    adapter = target = lun = path = -1;
    driveHandle = platform::kInvalidDeviceHandle;
    return false;
  }
  driveHandle = h;
  return true;
}

// Safe to call with no handle open; it then only resets the selection.
void AtapiDevice::CloseDrive() {
  if (driveHandle != platform::kInvalidDeviceHandle) platform::Devices().CloseDevice(driveHandle);
  adapter = target = lun = path = -1;
  driveHandle = platform::kInvalidDeviceHandle;
  currentDrive = kNoDrive;
}

}  // namespace tarvo
