// Drive device input and output: drive roots and types, opening a drive
// device, the SCSI pass-through call and the SCSI address query.
//
// The interface keeps the shape of the drive-letter platform the drive-access
// code was written for (drive roots, drive types, system error codes), so that
// code reads the same on every backend. Backends: the Linux kernel (SG_IO on
// /dev/srN) and the simulator's virtual drives. The program chooses one at
// start; the system's own code never does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::platform {

using DeviceHandle = std::intptr_t;
inline constexpr DeviceHandle kInvalidDeviceHandle = -1;

// Drive types, as the drive-type query reports them.
inline constexpr std::uint32_t kDriveUnknown = 0;
inline constexpr std::uint32_t kDriveNoRootDir = 1;
inline constexpr std::uint32_t kDriveRemovable = 2;
inline constexpr std::uint32_t kDriveFixed = 3;
inline constexpr std::uint32_t kDriveRemote = 4;
inline constexpr std::uint32_t kDriveCdrom = 5;
inline constexpr std::uint32_t kDriveRamdisk = 6;

// System error codes (the values of the drive-letter platform).
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNotReady = 21;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorSemTimeout = 121;
inline constexpr std::uint32_t kErrorIoDevice = 1117;

// Data directions of the pass-through request (equal to the Direction values).
inline constexpr std::uint8_t kScsiDataOut = 0;
inline constexpr std::uint8_t kScsiDataIn = 1;
inline constexpr std::uint8_t kScsiDataUnspecified = 2;

inline constexpr std::uint32_t kIoctlScsiPassThroughDirect = 0x4D014;
inline constexpr std::uint32_t kIoctlScsiGetAddress = 0x41018;

// The published SCSI pass-through (direct) request.
struct ScsiPassThroughDirect {
  std::uint16_t Length;
  std::uint8_t ScsiStatus;
  std::uint8_t PathId;
  std::uint8_t TargetId;
  std::uint8_t Lun;
  std::uint8_t CdbLength;
  std::uint8_t SenseInfoLength;
  std::uint8_t DataIn;
  std::uint32_t DataTransferLength;
  std::uint32_t TimeOutValue;
  void* DataBuffer;
  std::uint32_t SenseInfoOffset;
  std::uint8_t Cdb[16];
};

// The request as it is sent: the structure, a filler and the sense buffer
// (80 bytes where pointers are 32 bits wide). SenseInfoOffset holds the offset
// of `sense` from the start of the request.
struct SptdRequest {
  ScsiPassThroughDirect spt;
  std::uint32_t filler;
  std::uint8_t sense[32];
};

// The published layouts: the pointer member makes the structure 44 bytes with
// 32-bit pointers and 56 with 64-bit ones (4 bytes of padding before it and 4
// at the end).
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(ScsiPassThroughDirect) == 44);
static_assert(offsetof(ScsiPassThroughDirect, DataBuffer) == 20);
static_assert(offsetof(SptdRequest, sense) == 48);
static_assert(sizeof(SptdRequest) == 80);
#else
static_assert(sizeof(ScsiPassThroughDirect) == 56);
static_assert(offsetof(ScsiPassThroughDirect, DataBuffer) == 24);
static_assert(offsetof(ScsiPassThroughDirect, SenseInfoOffset) == 32);
static_assert(offsetof(SptdRequest, sense) == 60);
static_assert(sizeof(SptdRequest) == 96);
#endif
inline constexpr std::uint32_t kSptdSenseOffset = offsetof(SptdRequest, sense);

// The published SCSI address record.
struct ScsiAddress {
  std::uint32_t Length;
  std::uint8_t PortNumber;
  std::uint8_t PathId;
  std::uint8_t TargetId;
  std::uint8_t Lun;
};
static_assert(sizeof(ScsiAddress) == 8);

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  // Drive-root list: zero-terminated roots, then an empty string. Returns the
  // buffer size needed (with the final zero) when the buffer is too small or
  // null, else the number of characters written without the final zero; 0 on
  // failure or when there is no root.
  virtual std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) = 0;
  virtual std::uint32_t GetDriveType(const char* root) = 0;
  // Opens the drive device of a root read-write, shared. On failure returns
  // kInvalidDeviceHandle and stores the system error code in *error.
  virtual DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) = 0;
  virtual void CloseDevice(DeviceHandle handle) = 0;
  // One pass-through command; blocks until the drive has finished. Fills
  // ScsiStatus, DataTransferLength and the sense bytes at SenseInfoOffset
  // (at most SenseInfoLength of them). False when the request failed in the
  // transport; a drive that ends the command with sense data is a success of
  // the call with ScsiStatus 2.
  virtual bool ScsiPassThrough(DeviceHandle handle, SptdRequest* request) = 0;
  // False when the query is not supported for the device.
  virtual bool GetScsiAddress(DeviceHandle handle, ScsiAddress* address) = 0;
  // True when the drives behind this backend (and behind an ASPI manager
  // loaded alongside it) are simulated. Data that must never reach a real
  // drive is kept back unless this says so.
  virtual bool Simulated() const { return false; }
};

// The backend of the context in force (Context.h). The real program sets the
// machine's drives in its context, the simulator its virtual drives; without
// one there is no drive root and every call fails.
DeviceBackend& Devices();

}  // namespace tarvo::platform
