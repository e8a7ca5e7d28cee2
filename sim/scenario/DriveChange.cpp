/*
 * Applies a script's drive change to a simulated drive found by name or by index.
 */
#include "DriveChange.h"

#include <cstdlib>

#include "VirtualBus.h"

namespace tarvo::sim {

namespace {

VirtualDrive* FindByName(VirtualBus& bus, const std::string& name) {
  // "#2" picks drive 2; "#2x" or an index past the last drive gives null, and a lone "#" is looked
  // up as a name.
  if (name.size() > 1 && name[0] == '#') {
    char* end = nullptr;
    const unsigned long n = std::strtoul(name.c_str() + 1, &end, 10);
    if (*end != '\0' || n >= bus.DriveCount()) return nullptr;
    return &bus.Drive(n);
  }
  return bus.FindDrive(name);
}

}  // namespace

bool ApplyDriveChange(VirtualBus& bus, const DriveChange& change) {
  VirtualDrive* drive = FindByName(bus, change.drive);
  if (drive == nullptr) return false;
  if (change.medium) drive->SetMedium(*change.medium);
  if (change.trayOpen) drive->SetTrayOpen(*change.trayOpen);
  if (change.locked) drive->SetLocked(*change.locked);
  return true;
}

}  // namespace tarvo::sim
