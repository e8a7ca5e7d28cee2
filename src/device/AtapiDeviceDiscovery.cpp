// Finding the CD/DVD drives, ordering them by address and identifying them.
#include <cstring>
#include <memory>
#include <new>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
// Inquiries tried per drive before it is left unidentified.
constexpr int kInquiryAttempts = 10;
// The attempts of one drive end after this time even when each waits for
// its time-out.
constexpr std::int64_t kIdentifyNs = 30'000'000'000;

// Packs the address so that adapter sorts first, then path, target and lun; for example, adapter
// 1, path 0, target 2 and lun 0 give 4096+32=4128. The order holds while path, target and lun stay
// below 16.
int AddressKey(const DriveRecord& d) {
  return d.adapter * 4096 + d.path * 256 + d.target * 16 + d.lun;
}
}  // namespace

// Enumerates the drives, counts and sorts them, then opens each one in turn to clear unit
// attention, identify it and read its flash id. Every drive opened here is closed again, so on
// return no drive is selected.
void AtapiDevice::ScanDrives() {
  std::memset(drives, 0, sizeof drives);
  driveCount = 0;

  if (useAspi)
    EnumerateAspi();
  else
    EnumeratePassThrough();

  for (DriveRecord& d : drives) {
    if (!d.present) continue;
    ++driveCount;
    d.viaAspi = useAspi;
  }
  SortDrives();

  // After SortDrives the present records are packed from slot 0, so the first absent slot ends the
  // list.
  for (int j = 0; j < kMaxDrives && drives[j].present; ++j) {
    DriveRecord& d = drives[j];
    d.scanState = kScanNotOpened;
    // scanState stays kScanNotOpened when the device cannot be opened.
    if (!OpenDrive(j)) continue;
    // A drive whose unit attention never clears is not ready: it is left
    // unidentified, which no rule accepts.
    if (!ClearUnitAttention()) {
      d.scanState = kScanNotReady;
      CloseDrive();
      continue;
    }
    d.scanState = kScanSilent;
    const std::int64_t start = platform::NowNs();
    for (int attempt = 0; attempt < kInquiryAttempts; ++attempt) {
      // The first attempt always runs; later ones run only while less than kIdentifyNs has passed
      // since the start.
      if (attempt > 0 && platform::NowNs() - start >= kIdentifyNs) break;
      if (!InquireIdentity()) continue;
      d.scanState = kScanAnswered;
      std::memset(d.displayName, 0, sizeof d.displayName);
      std::memset(d.revision, 0, sizeof d.revision);
      std::memset(d.vendor, 0, sizeof d.vendor);
      std::memset(d.product, 0, sizeof d.product);
      std::memset(d.vendorInfo, 0, sizeof d.vendorInfo);
      // Copies the current-drive texts that the inquiry filled; each copy leaves the record's last
      // byte zero, so the texts stay terminated.
      std::memcpy(d.revision, revision, sizeof d.revision - 1);
      std::memcpy(d.vendor, vendor, sizeof d.vendor - 1);
      std::memcpy(d.product, product, sizeof d.product - 1);
      std::memcpy(d.vendorInfo, vendorInfo, sizeof d.vendorInfo - 1);
      std::memcpy(d.displayName, vendor, 8);
      std::memcpy(d.displayName + 8, product, 16);
      break;
    }
    // The flash id is read even when no inquiry answered.
    if (ReadFlashId()) std::memcpy(d.flashId, inBuffer, sizeof d.flashId);
    CloseDrive();
  }
}

void AtapiDevice::EnumeratePassThrough() {
  platform::DeviceBackend& io = platform::Devices();
  // Called with a zero size, it returns the size that the list needs.
  std::uint32_t size = io.GetLogicalDriveStrings(0, nullptr);
  if (size == 0) return;
  // One zero more than asked for keeps the walk below inside the buffer
  // whatever the list holds.
  std::unique_ptr<char[]> list(new (std::nothrow) char[size + 1]());
  if (!list) return;
  std::uint32_t filled = io.GetLogicalDriveStrings(size, list.get());
  // A list longer than the buffer that was sized for it is rejected.
  if (filled == 0 || filled > size) return;

  int k = 0;            // CD/DVD roots seen, present or not
  int unaddressed = 0;  // drives whose address query failed
  const char* end = list.get() + size;
  // Each root is a zero-terminated string, and an empty string ends the list; the extra zero
  // ensures that the walk finds one.
  for (const char* root = list.get(); root < end && *root; root += std::strlen(root) + 1) {
    if (io.GetDriveType(root) != platform::kDriveCdrom) continue;
    // CD roots beyond kMaxDrives are ignored.
    if (k >= kMaxDrives) break;
    DriveRecord& d = drives[k++];
    std::strncpy(d.rootPath, root, sizeof d.rootPath - 1);
    d.viaAspi = 0;

    std::uint32_t error = 0;
    // A root that cannot be opened still takes a slot but stays absent, and SortDrives later drops
    // it.
    platform::DeviceHandle h = io.OpenDriveDevice(d.rootPath, &error);
    if (h == platform::kInvalidDeviceHandle) {
      lastOpenError = error;
      continue;
    }
    platform::ScsiAddress address{};
    address.Length = sizeof address;
    if (io.GetScsiAddress(h, &address)) {
      // A reported length of 0 leaves the drive absent.
      if (address.Length != 0) {
        d.present = 1;
        d.adapter = address.PortNumber;
        d.path = address.PathId;
        d.target = address.TargetId;
        d.lun = address.Lun;
      }
    } else {
      // No address: listed behind the first two ports, in root order.
      d.present = 1;
      // These drives get adapters 2, 3 and so on in root order, so sorting places them after
      // addressed drives on ports 0 and 1.
      d.adapter = static_cast<std::int16_t>(2 + unaddressed++);
      d.target = d.lun = d.path = 0;
    }
    io.CloseDevice(h);
  }
}

// The first host-adapter inquiry gives the adapter count. Each adapter is then inquired, and any
// failure ends the whole scan. Then every target 0 to 15 and lun 0 to 7 is queried, and CD/DVD
// devices are stored packed in query order until kMaxDrives are found.
void AtapiDevice::EnumerateAspi() {
  if (!sendAspiCommand) return;
  platform::SrbHaInquiry first{};
  first.SRB_Cmd = platform::kScHaInquiry;
  sendAspiCommand(&first);
  if (first.SRB_Status != platform::kSsComp) return;

  int next = 0;
  for (int a = 0; a < first.HA_Count; ++a) {
    platform::SrbHaInquiry inquiry{};
    inquiry.SRB_Cmd = platform::kScHaInquiry;
    inquiry.SRB_HaId = static_cast<std::uint8_t>(a);
    sendAspiCommand(&inquiry);
    if (inquiry.SRB_Status != platform::kSsComp) return;
    for (int t = 0; t < 16; ++t) {
      for (int l = 0; l < 8; ++l) {
        platform::SrbGetDevType query{};
        query.SRB_Cmd = platform::kScGetDevType;
        query.SRB_HaId = static_cast<std::uint8_t>(a);
        query.SRB_Target = static_cast<std::uint8_t>(t);
        query.SRB_Lun = static_cast<std::uint8_t>(l);
        sendAspiCommand(&query);
        if (query.SRB_Status != platform::kSsComp || query.SRB_DeviceType != platform::kDtypeCdrom)
          continue;
        DriveRecord& d = drives[next];
        d.present = 1;
        d.adapter = static_cast<std::int16_t>(a);
        d.target = static_cast<std::int16_t>(t);
        d.lun = static_cast<std::int16_t>(l);
        d.path = 0;
        if (++next == kMaxDrives) return;
      }
    }
  }
}

// Collects the present records and inserts each by AddressKey. The strict comparison keeps records
// with equal keys in their original order. The array is then cleared and rewritten packed from
// slot 0.
void AtapiDevice::SortDrives() {
  // Insertion sort: stable, and no allocation for sixteen records.
  DriveRecord sorted[kMaxDrives];
  int n = 0;
  for (const DriveRecord& d : drives) {
    if (!d.present) continue;
    int i = n++;
    while (i > 0 && AddressKey(sorted[i - 1]) > AddressKey(d)) {
      sorted[i] = sorted[i - 1];
      --i;
    }
    sorted[i] = d;
  }
  std::memset(drives, 0, sizeof drives);
  for (int i = 0; i < n; ++i) drives[i] = sorted[i];
}

DriveRecord* AtapiDevice::DriveAt(int slot) {
  // Bounded by driveCount rather than kMaxDrives, since a scan packs the present drives from slot
  // 0.
  if (slot < 0 || slot >= driveCount || !drives[slot].present) return nullptr;
  return &drives[slot];
}

const DriveRecord* AtapiDevice::DriveAt(int slot) const {
  if (slot < 0 || slot >= driveCount || !drives[slot].present) return nullptr;
  return &drives[slot];
}

std::uint8_t AtapiDevice::IsPresent(int slot) const {
  // Any slot up to kMaxDrives can be asked about; slots out of range read as absent.
  if (slot < 0 || slot >= kMaxDrives) return 0;
  return drives[slot].present;
}

}  // namespace tarvo
