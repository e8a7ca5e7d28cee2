// The parameters of one flash worker, filled by the update procedure.
#pragma once

#include <cstdint>

#include "workflow/UpdateLog.h"

namespace tarvo {

class AtapiDevice;

struct FlashParams {
  AtapiDevice* device = nullptr;        // the job device, its drive open; owned by the main window
  const std::uint8_t* image = nullptr;  // first byte of the image in the restored image area
  std::int32_t imageSize = 0;           // bytes
  bool bootCode = false;                // the BOOTCODE setting is not 0
  UpdateLogJob log;                     // what the system log says about the job
};

}  // namespace tarvo
