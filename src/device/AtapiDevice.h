// The drive-access object: the system's only path to an optical drive.
#pragma once

#include <cstdint>

#include "device/CommandResult.h"
#include "device/DownloadProgress.h"
#include "platform/Aspi.h"
#include "platform/DeviceIo.h"
#include "platform/Library.h"
#include "records/DriveRecord.h"
#include "system/HiTimer.h"
#include "system/OSInfo.h"

namespace tarvo {

// Data phase of a command (equal to the pass-through data-direction codes).
enum Direction : std::uint8_t { kDirOut = 0, kDirIn = 1, kDirNone = 2 };

// What the flash worker leaves in its job device's downloadResult; also the
// value while a download still runs.
enum DownloadResult : std::uint8_t { kDownloadSucceeded = 0, kDownloadFailed = 42 };

inline constexpr std::uint32_t kBufferSize = 65536;
inline constexpr std::uint32_t kDefaultTimeoutSeconds = 108000;

class AtapiDevice {
 public:
  AtapiDevice();                    // scans for drives
  explicit AtapiDevice(bool scan);  // scans only when asked
  ~AtapiDevice();
  AtapiDevice(const AtapiDevice&) = delete;
  AtapiDevice& operator=(const AtapiDevice&) = delete;

  // Command transport.
  void CopyTo(AtapiDevice& other) const;
  bool OpenDrive(int slot);
  void CloseDrive();
  bool ExecuteCommand(const std::uint8_t cdb[12], Direction direction, std::uint32_t length);
  void SetTimeout(std::uint32_t seconds) { timeoutSeconds = seconds; }
  bool SenseIs(std::uint8_t key, std::uint8_t code) const { return senseKey == key && asc == code; }
  bool SenseKeyIs(std::uint8_t key) const { return senseKey == key; }
  bool LoadAspi();
  void UnloadAspi();

  // Drive discovery.
  void ScanDrives();
  std::uint16_t DriveCount() const { return driveCount; }
  DriveRecord* DriveAt(int slot);
  const DriveRecord* DriveAt(int slot) const;
  std::uint8_t IsPresent(int slot) const;

  // Command set.
  bool TestUnitReady();
  bool Inquiry(std::uint8_t cmdDt, std::uint8_t evpd, std::uint8_t page, std::uint8_t allocation,
               std::uint8_t control);
  bool StartStopUnit(std::uint8_t immed, std::uint8_t powerCondition, std::uint8_t loadEject,
                     std::uint8_t start);
  bool GetEventStatus(std::uint8_t polled, std::uint8_t classRequest, std::uint16_t allocation,
                      std::uint8_t control);
  bool ReadFlashId();
  bool VendorBegin();
  bool VendorWriteBlock(std::uint32_t address, std::uint16_t count);
  bool VendorEnd(std::uint32_t size);
  bool ReadBufferBlock(std::uint32_t offset, std::uint32_t length);
  bool WriteBufferBlock(std::uint32_t offset, std::uint32_t length, std::uint8_t control);

  // Limit in whole seconds; 0 or less: the longest wait, ten minutes. False
  // when the limit ran out while the drive was still becoming ready.
  bool WaitReady(int limitSeconds);
  bool WaitReadyNoMedium();
  // False when the drive still reports a unit attention after 16 tries or
  // 10 seconds: it is then not ready.
  bool ClearUnitAttention();
  bool IsTrayOpen();
  bool LoadTray();
  bool EjectTray();
  bool StopUnit();
  bool InquireIdentity();
  // Up to 1000 inquiries, for at most a minute.
  bool Reidentify();

  // Flash profile and firmware download.
  static int FindProfile(const std::uint8_t id[4]);  // row, or -1
  static std::uint16_t ProfileLength(int row);
  bool UploadFlashProfile();
  bool DownloadBlocks(const std::uint8_t* image, std::int32_t size);
  bool DownloadVerified(const std::uint8_t* image, std::int32_t size, bool bootCode);
  bool WriteAndVerify(const std::uint8_t* image, std::int32_t size);
  void Pause(double seconds);

  // Fields, in the documented order. Public: the workflow and the tests read
  // the last-command fields and the current-drive texts directly.
  HiTimer waitTimer;
  HiTimer commandTimer;
  platform::SptdRequest sptRequest;
  platform::SrbExecScsiCmd aspiRequest;
  platform::GetASPI32SupportInfoFn getSupportInfo;
  platform::SendASPI32CommandFn sendAspiCommand;
  std::uint16_t driveCount;
  platform::LibraryHandle aspiModule;
  std::int16_t currentDrive;
  char vendor[9];
  char product[17];
  char revision[5];
  char vendorInfo[17];
  DriveRecord drives[kMaxDrives];
  std::uint32_t timeoutSeconds;
  std::int16_t adapter;
  std::int16_t target;
  std::int16_t lun;
  std::int16_t path;
  platform::DeviceHandle driveHandle;
  std::uint8_t* inBuffer;
  std::uint8_t* outBuffer;
  OSInfo osInfo;
  std::uint8_t useAspi;
  std::uint32_t lastOpenError;
  std::uint8_t lastStatus;
  std::uint8_t senseKey;
  std::uint8_t asc;
  std::uint8_t ascq;
  double elapsedSeconds;
  std::uint32_t transferred;
  std::uint8_t timedOut;
  std::uint8_t lastCdb[12];
  DownloadResult downloadResult;
  // Where the download of this device stands, for a display on the main
  // thread (the command line's progress lines).
  DownloadProgress progress;

 private:
  void Construct(bool scan);
  // The built-in profile data is the placeholder and the drives are real:
  // then no profile may be sent, and a drive whose chip needs one cannot be
  // programmed.
  static bool ProfileDataKeptBack();
  // The current drive's flash identification from the scan names a profile.
  bool CurrentDriveNeedsProfile() const;
  bool ExecutePassThrough(const std::uint8_t cdb[12], Direction direction, std::uint32_t length);
  bool ExecuteAspi(const std::uint8_t cdb[12], Direction direction, std::uint32_t length);
  // True when a command would reach a drive: a handle is open (pass-through)
  // or an address is selected and the ASPI manager is loaded.
  bool DriveSelected() const;
  bool UsesPassThrough() const { return osInfo.IsNT() != 0 && useAspi == 0; }
  // The data phase fits the buffers: at most 65,536 bytes, and a buffer exists.
  bool DataPhaseFits(Direction direction, std::uint32_t length) const;
  std::uint8_t* DataBuffer(Direction direction, std::uint32_t length) const;
  // Records a command that was refused before it reached the drive.
  bool RefuseCommand(const std::uint8_t cdb[12]);
  // Fills lastStatus, senseKey, asc and ascq from the command's result; true
  // on success.
  bool RecordResult(const CommandResult& result);
  void EnumeratePassThrough();
  void EnumerateAspi();
  void SortDrives();
};

}  // namespace tarvo
