// Something the user does to a simulated drive with their hands: take the
// disc out, push the tray in, release a lock. A script step may carry such
// changes; they happen just before the step's answer or action.
#pragma once

#include <optional>
#include <string>

namespace tarvo::sim {

class VirtualBus;

struct DriveChange {
  std::string drive;  // "E:" or "E:\" as in the drives file, or "#N" for the N-th drive (from 0)
  std::optional<bool> medium;
  std::optional<bool> trayOpen;
  std::optional<bool> locked;
};

// Applies the change; false when the bus has no such drive.
bool ApplyDriveChange(VirtualBus& bus, const DriveChange& change);

}  // namespace tarvo::sim
