// Who a drive is, as the listing and the update's result both report it:
// where it sits and what it answered to the inquiry.
#pragma once

#include <string>

#include "records/DriveRecord.h"

namespace tarvo {

struct DriveIdentity {
  std::string device;  // "/dev/sr0", "E:", or empty (found through ASPI)
  int adapter = 0;
  int path = 0;
  int target = 0;
  int lun = 0;
  std::string vendor;
  std::string product;
};

DriveIdentity ReadDriveIdentity(const DriveRecord& record);

}  // namespace tarvo
