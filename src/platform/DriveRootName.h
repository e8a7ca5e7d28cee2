// What a drive root stands for, in the names people use for the device.
//
// The drive table keeps each drive's root as the backend gave it: a drive
// letter root on Windows ("E:\"), the short device name on Linux ("sr0", and
// "s10" ... "s99" for sr10 and above, since a root holds three characters;
// see LinuxDeviceBackend), nothing for drives found through ASPI.
#pragma once

#include <cstddef>
#include <string>

namespace tarvo::platform {

// The N of a Linux root ("sr0" -> 0, "s10" -> 10), or -1 for any other root.
int LinuxDriveNumberOfRoot(const char* root);

inline constexpr std::size_t kDriveLabelSize = 8;

// The drive's label in the drive list, NUL-terminated, no allocation:
// "sr0:" or "sr10:" for a Linux root; otherwise the root's first two
// characters (the drive letter and its colon), nothing for an empty root.
void DriveListLabel(const char* root, char (&label)[kDriveLabelSize]);

// The device as an administrator names it: "/dev/sr0" for a Linux root, the
// drive letter and colon ("E:") for a drive letter root, empty otherwise.
std::string DriveDeviceName(const char* root);

}  // namespace tarvo::platform
