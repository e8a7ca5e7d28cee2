// A simulated optical drive: inquiry data, tray, medium, eject lock,
// readiness, unit attention, the flash identification command, and the
// download commands through its DriveFirmware. Every command takes a little
// virtual time and is recorded in the command log and as a "cdb" trace line.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "CommandLog.h"
#include "DriveConfig.h"
#include "DriveFirmware.h"
#include "FixedSense.h"

namespace tarvo::sim {

class VirtualDrive {
 public:
  // `log` may be null; `address` is where the drive sits on the bus.
  VirtualDrive(DriveConfig config, std::array<int, 4> address, CommandLog* log);
  VirtualDrive(const VirtualDrive&) = delete;
  VirtualDrive& operator=(const VirtualDrive&) = delete;

  const DriveConfig& Config() const { return config_; }
  const std::array<int, 4>& Address() const { return address_; }
  // Name in the command log and the trace: the root's drive letter and colon
  // ("E:"), or "adapter:path:target:lun" for a drive without a root.
  const std::string& Name() const { return name_; }

  // One command. direction: 0 out (data holds what the host sends), 1 in (the
  // reply goes to data), 2 none; data may be null. Blocks for the command's
  // virtual time. On a check condition `sense` receives fixed-format sense
  // data; it is zero otherwise.
  DriveReply Execute(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                     std::uint32_t length, std::uint8_t (&sense)[kFixedSenseSize]);

  // State, for tests and scenarios.
  bool TrayOpen() const;
  bool MediumPresent() const;
  bool Locked() const;
  bool UnitAttentionPending() const;
  std::string Revision() const;  // what INQUIRY reports now
  int CommandsReceived() const;
  void SetTrayOpen(bool open);
  void SetMedium(bool present);
  void SetLocked(bool locked);
  void SetUnitAttention(bool pending);
  // The firmware side; lock-free access is safe only while no command runs.
  DriveFirmware& Firmware() { return firmware_; }

 private:
  DriveReply Respond(int sequence, const std::uint8_t cdb[12], std::uint8_t direction,
                     std::uint8_t* data, std::uint32_t length);
  DriveReply TestUnitReady();
  DriveReply Inquiry(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                     std::uint32_t length);
  DriveReply RequestSense(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                          std::uint32_t length);
  DriveReply StartStop(const std::uint8_t cdb[12]);
  DriveReply EventStatus(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                         std::uint32_t length);
  DriveReply FlashId(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                     std::uint32_t length);
  DriveReply Download(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* data,
                      std::uint32_t length);
  std::int64_t CommandNs(std::uint8_t opcode) const;

  const DriveConfig config_;
  const std::array<int, 4> address_;
  const std::string name_;
  CommandLog* const log_;

  mutable std::mutex mutex_;  // the state below
  DriveFirmware firmware_;
  std::string revision_;
  bool trayOpen_;
  bool medium_;
  bool locked_;
  bool unitAttention_;
  int becomingReadyPolls_;
  int inquiryFailuresLeft_;
  int commands_ = 0;
  int writeCommands_ = 0;          // F2 and WRITE BUFFER received
  std::int64_t busyUntilNs_ = -1;  // NOT READY after a firmware reset until then
};

}  // namespace tarvo::sim
