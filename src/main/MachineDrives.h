// The device backend that reaches this machine's drives.
#pragma once

#include <memory>

#include "platform/DeviceIo.h"

namespace tarvo {

std::unique_ptr<platform::DeviceBackend> MachineDrives();

}  // namespace tarvo
