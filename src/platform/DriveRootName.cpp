/*
 * Turns a drive root into its drive-list label and its administrator's device name, both by way of
 * LinuxDriveNumberOfRoot, which alone tells Linux roots from the others.
 */
#include "platform/DriveRootName.h"

#include <cstdio>
#include <cstring>

namespace tarvo::platform {

namespace {
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

int LinuxDriveNumberOfRoot(const char* root) {
  // 's', 'r' and one digit give 0 to 9; 's' and two digits, the first not zero, give 10 to 99, so
  // "s05" gives -1.
  if (!root || root[0] != 's') return -1;
  // "sr0" ... "sr9"
  if (root[1] == 'r' && IsDigit(root[2]) && !root[3]) return root[2] - '0';
  // "s10" ... "s99"
  if (root[1] >= '1' && root[1] <= '9' && IsDigit(root[2]) && !root[3])
    return (root[1] - '0') * 10 + (root[2] - '0');
  return -1;
}

void DriveListLabel(const char* root, char (&label)[kDriveLabelSize]) {
  const int n = LinuxDriveNumberOfRoot(root);
  if (n >= 0) {
    // n is 0 to 99 by the root's form.
    std::snprintf(label, sizeof label, "sr%d:", n % 100);
    return;
  }
  // Any other root: at most its first two characters, so "E:\" gives "E:"; a null root gives an
  // empty label.
  std::snprintf(label, sizeof label, "%.2s", root ? root : "");
}

std::string DriveDeviceName(const char* root) {
  const int n = LinuxDriveNumberOfRoot(root);
  if (n >= 0) return "/dev/sr" + std::to_string(n);
  // Needs ':' as the second character; an empty root stops at root[0].
  if (root && root[0] && root[1] == ':') return std::string(root, 2);
  return "";
}

}  // namespace tarvo::platform
