// The state file of a drive served over the TCMU ring: what its flash holds
// and what it reports, kept between runs of its handler, so that a test reads
// the drive's revision and firmware SHA-256 after a run and a restarted
// handler goes on with the same drive.
//
// A JSON object, one key a line (readable with grep):
//   {"revision": "B100",            what INQUIRY reports
//    "firmware_revision": "B100",   the revision of the image in flash
//    "firmware_sha256": "...",      of the flash contents
//    "flash_bytes": 131072,
//    "bricked": false,              the flash holds an image the drive cannot run
//    "tray": "closed", "medium": false, "locked": false,
//    "flash": "54534944..."}        the flash contents in hexadecimal
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DriveConfig.h"

namespace tarvo::sim {
class VirtualDrive;
}

namespace tarvo::sim::tcmu {

class DriveStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DriveState {
  std::string revision;
  std::string firmwareRevision;
  std::vector<std::uint8_t> flash;
  bool trayOpen = false;
  bool medium = false;
  bool locked = false;
};

// The drive's state now; only while no command runs.
DriveState StateOf(VirtualDrive& drive);

// True when the flash holds no image the drive can run.
bool Bricked(const DriveState& state);

// Nothing when the file does not exist; DriveStateError naming the file and
// the problem when it cannot be read, is not such a state, or its digest
// does not match its flash.
std::optional<DriveState> ReadDriveState(const std::string& path);

// Replaces the file as a whole (a new file renamed over the old one), so that
// a handler stopped meanwhile leaves the old state or the new, never half of
// one. DriveStateError when it cannot be written.
void WriteDriveState(const std::string& path, const DriveState& state);

// A drive configured from the drives file starts as the state says. A drive
// whose flash it cannot run answers nothing, as after a failed programming.
void ApplyDriveState(const DriveState& state, DriveConfig* config);

}  // namespace tarvo::sim::tcmu
