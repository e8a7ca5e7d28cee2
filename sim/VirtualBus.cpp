/*
 * Serves the drive-letter platform's device calls from the configured roots. The constructor makes
 * one Entry per configured root and gives each CD/DVD root a VirtualDrive owned by drives_.
 * Install points the current platform context and the ASPI manager at this bus, and Uninstall
 * clears only the slots that still point here. Opening a root hands out a numbered handle mapped
 * to its drive under mutex_. Pass-through and address calls look that handle up again, so once a
 * handle is closed those calls fail.
 */
#include "VirtualBus.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "FixedSense.h"

namespace tarvo::sim {

namespace {
// Roots compare by their drive letter and colon, as the device names do.
bool SameRoot(std::string_view a, std::string_view b) {
  // A root shorter than two characters, an empty one included, matches nothing. The letter
  // compares without case and anything past the colon is ignored, so "e:\" matches "E:".
  if (a.size() < 2 || b.size() < 2) return false;
  return std::toupper(static_cast<unsigned char>(a[0])) ==
             std::toupper(static_cast<unsigned char>(b[0])) &&
         a[1] == b[1];
}
}  // namespace

VirtualBus::VirtualBus(BusConfig config) : aspi_(config.aspi), power_(config.power) {
  // cd counts the CD/DVD drives seen so far, whether or not they have their own address. A drive
  // without a configured address gets {0, 0, cd, 0}, so the third CD/DVD drive in the list
  // defaults to target 2.
  int cd = 0;
  for (DriveConfig& d : config.drives) {
    Entry e{d.root, d.type, d.address, nullptr};
    if (d.type == platform::kDriveCdrom) {
      std::array<int, 4> address = d.address.value_or(std::array<int, 4>{0, 0, cd, 0});
      e.address = address;
      // The entry has already copied root and type before the configuration is moved out. Each
      // drive lives behind a unique_ptr, so e.drive and handles_ stay valid as drives_ grows.
      drives_.push_back(std::make_unique<VirtualDrive>(std::move(d), address, &log_));
      e.drive = drives_.back().get();
      ++cd;
    }
    entries_.push_back(std::move(e));
  }
  host_ = TarvoAspiHost{this,           HostSupportStatus, HostAdapterCount, HostAdapterPresent,
                        HostDeviceType, HostExecute,       HostRunAsync,     HostSetEvent};
}

VirtualBus::~VirtualBus() {
  WaitIdle();
  Uninstall();
}

void VirtualBus::Install() {
  // The context is remembered so that Uninstall clears the same one it was installed in.
  context_ = &platform::CurrentContext();
  context_->SetDeviceBackend(this);
  context_->SetPowerStatusBackend(&power_);
  TarvoSetAspiHost(&host_);
  installed_ = true;
}

void VirtualBus::Uninstall() {
  if (!installed_) return;
  // Clearing each slot only while it still points here leaves a later backend alone. Calling
  // Uninstall twice, or without Install, does nothing.
  if (&context_->Devices() == this) context_->SetDeviceBackend(nullptr);
  if (&context_->PowerStatusSource() == &power_) context_->SetPowerStatusBackend(nullptr);
  if (TarvoGetAspiHost() == &host_) TarvoSetAspiHost(nullptr);
  installed_ = false;
}

// Matches the drive's name first, then its configured root exactly, so "e:" does not find "E:". A
// drive without a root is found only by its "adapter:path:target:lun" name.
VirtualDrive* VirtualBus::FindDrive(std::string_view name) {
  for (auto& d : drives_)
    if (d->Name() == name || (!d->Config().root.empty() && d->Config().root == name))
      return d.get();
  return nullptr;
}

const VirtualBus::Entry* VirtualBus::FindEntry(const char* root) const {
  if (!root) return nullptr;
  for (const Entry& e : entries_)
    if (SameRoot(e.root, root)) return &e;
  return nullptr;
}

std::vector<std::string> VirtualBus::OpenAttempts() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return openAttempts_;
}

int VirtualBus::OpenHandleCount() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return static_cast<int>(handles_.size());
}

bool VirtualBus::IsOpenHandle(platform::DeviceHandle handle) const {
  std::lock_guard<std::mutex> lk(mutex_);
  return handles_.count(handle) != 0;
}

int VirtualBus::BadCloses() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return badCloses_;
}

std::uint32_t VirtualBus::GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) {
  std::string list;
  for (const Entry& e : entries_) {
    // A drive with an empty root is still on the ASPI bus but is left out of this list.
    if (e.root.empty()) continue;
    list += e.root;
    list += '\0';
  }
  if (list.empty()) return 0;
  // Two roots "C:\" and "E:\" make an 8-byte list, so needed is 9. A null or short buffer gets 9
  // back and nothing written. A large enough buffer gets the list plus a final zero, and 8 is
  // returned.
  auto needed = static_cast<std::uint32_t>(list.size() + 1);  // with the closing zero
  if (!buffer || bufferLength < needed) return needed;
  std::memcpy(buffer, list.data(), list.size());
  buffer[list.size()] = '\0';
  return needed - 1;
}

std::uint32_t VirtualBus::GetDriveType(const char* root) {
  const Entry* e = FindEntry(root);
  return e ? e->type : platform::kDriveNoRootDir;
}

platform::DeviceHandle VirtualBus::OpenDriveDevice(const char* root, std::uint32_t* error) {
  std::lock_guard<std::mutex> lk(mutex_);
  // Failed attempts are recorded too, and a null root is stored as an empty string.
  openAttempts_.push_back(root ? root : "");
  const Entry* e = FindEntry(root);
  std::uint32_t code = platform::kErrorSuccess;
  // An unknown root gives file-not-found and a root without a drive gives invalid parameter. A
  // drive reports its configured open fault, and the open goes ahead when that fault is success.
  if (!e)
    code = platform::kErrorFileNotFound;
  else if (!e->drive)
    code = platform::kErrorInvalidParameter;  // not a device this platform passes commands to
  else
    code = e->drive->Config().faults.openError;
  if (code != platform::kErrorSuccess) {
    if (error) *error = code;
    return platform::kInvalidDeviceHandle;
  }
  // A failed open consumes no number.
  platform::DeviceHandle h = nextHandle_++;
  handles_[h] = e->drive;
  if (error) *error = platform::kErrorSuccess;
  return h;
}

void VirtualBus::CloseDevice(platform::DeviceHandle handle) {
  std::lock_guard<std::mutex> lk(mutex_);
  // Closing a handle that is not open, one closed before included, is counted rather than refused.
  if (handles_.erase(handle) == 0) ++badCloses_;
}

VirtualDrive* VirtualBus::DriveOfHandle(platform::DeviceHandle handle) const {
  std::lock_guard<std::mutex> lk(mutex_);
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second;
}

bool VirtualBus::ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) {
  // Only this lookup holds mutex_; the drive runs without it.
  VirtualDrive* drive = DriveOfHandle(handle);
  if (!drive || !request) return false;
  platform::ScsiPassThroughDirect& s = request->spt;
  auto* data = static_cast<std::uint8_t*>(s.DataBuffer);
  std::uint8_t cdb[12] = {};
  // At most 12 CDB bytes are copied and the rest stay zero, so a 6-byte CDB reaches the drive
  // zero-padded.
  std::memcpy(cdb, s.Cdb, std::min<std::size_t>(s.CdbLength, sizeof cdb));
  std::uint8_t sense[kFixedSenseSize];
  DriveReply r = drive->Execute(cdb, s.DataIn, data, s.DataTransferLength, sense);
  if (r.transportFailure) {
    s.ScsiStatus = 0;
    s.DataTransferLength = 0;
    return false;
  }
  s.DataTransferLength = r.transferred;
  s.ScsiStatus = 0;
  if (r.senseKey != 0) {
    s.ScsiStatus = 0x02;  // check condition
    // Sense goes inside the request at SenseInfoOffset. room stops the copy at the request's end,
    // so an offset of sizeof *request or more copies nothing.
    std::size_t room =
        s.SenseInfoOffset < sizeof *request ? sizeof *request - s.SenseInfoOffset : 0;
    std::size_t n = std::min({room, static_cast<std::size_t>(s.SenseInfoLength), sizeof sense});
    std::memcpy(reinterpret_cast<std::uint8_t*>(request) + s.SenseInfoOffset, sense, n);
  }
  return true;
}

bool VirtualBus::GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) {
  VirtualDrive* drive = DriveOfHandle(handle);
  if (!drive || !address) return false;
  // kEmpty succeeds with a value-initialized address, its Length included. kOk reports the drive's
  // four address numbers as port, path, target and lun.
  switch (drive->Config().faults.addressQuery) {
    case AddressQuery::kFail:
      return false;
    case AddressQuery::kEmpty:
      *address = platform::ScsiAddress{};
      return true;
    case AddressQuery::kOk:
      break;
  }
  const auto& a = drive->Address();
  address->Length = sizeof *address;
  address->PortNumber = static_cast<std::uint8_t>(a[0]);
  address->PathId = static_cast<std::uint8_t>(a[1]);
  address->TargetId = static_cast<std::uint8_t>(a[2]);
  address->Lun = static_cast<std::uint8_t>(a[3]);
  return true;
}

}  // namespace tarvo::sim
