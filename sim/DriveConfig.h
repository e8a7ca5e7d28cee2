// What a simulated machine looks like: its drive roots, its CD/DVD drives
// with their inquiry data, state and faults, its ASPI manager and what powers
// it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DriveFirmware.h"
#include "platform/DeviceIo.h"
#include "platform/PowerStatus.h"

namespace tarvo::sim {

// How the drive answers the SCSI address query.
enum class AddressQuery { kOk, kFail, kEmpty };

struct DriveFaults {
  std::uint32_t openError = 0;  // system error code of a refused open; 0: opens
  AddressQuery addressQuery = AddressQuery::kOk;
  int inquiryFailures = 0;                       // the first N inquiries end NOT READY
  bool zeroFlashId = false;                      // DF 11 answers with 128 zero bytes
  std::vector<std::uint8_t> transportFailureOn;  // opcodes the drive never answers
  double slowCommandSeconds = 0;                 // extra time a command takes ...
  std::vector<std::uint8_t> slowCommandOpcodes;  // ... for these opcodes (empty: all)
  int stopAnsweringAfter = 0;                    // from the K-th command on no answer; 0: never
  // From the K-th writing command (F2, WRITE BUFFER) on no answer; 0: never.
  // Counting only these, it falls in the same place of a download whatever
  // else the drive was sent before (a kernel's own commands at attach).
  int stopAnsweringAtWrite = 0;
  bool unitAttentionStuck = false;  // every command that may report one does
};

struct DriveConfig {
  std::string root;  // "E:\"; empty: reachable through ASPI only
  std::uint32_t type = platform::kDriveCdrom;
  // Adapter (port), path, target, lun. Without one a CD/DVD drive sits at
  // 0, 0, n, 0 where n counts the CD/DVD drives of the machine from 0.
  std::optional<std::array<int, 4>> address;
  std::string vendor = "ORVA";
  std::string product = "CD-RW  QMZ418T";
  std::string revision = "B100";
  std::string vendorInfo;
  std::array<std::uint8_t, 4> flashId = {0xBF, 0xD8, 0x00, 0x05};
  bool trayOpen = false;
  bool medium = false;
  bool locked = false;
  int readyAfterPolls = 0;  // TEST UNIT READY polls answered "becoming ready"; -1: never ready
  bool unitAttention = false;
  double commandMs = 1;     // virtual time every command takes
  double resetSeconds = 3;  // NOT READY after the firmware reset
  DriveFaults faults;
  FirmwareConfig firmware;  // revision, flash id and faults of the drive's firmware side
};

struct AspiConfig {
  std::uint8_t supportStatus = 0x01;  // status GetASPI32SupportInfo reports
  int adapters = -1;                  // host adapters; -1: highest drive adapter + 1
  int failingAdapter = -1;            // this adapter's inquiry fails
};

struct BusConfig {
  std::vector<DriveConfig> drives;  // in the order the platform lists the roots
  AspiConfig aspi;
  platform::PowerStatus power{platform::PowerSource::kMains, -1};
};

}  // namespace tarvo::sim
