/*
 * Hands every drive call to the backend of the context in force.
 */
#include "platform/DeviceIo.h"

#include "platform/Context.h"

namespace tarvo::platform {

DeviceBackend& Devices() {
  return CurrentContext().Devices();
}

}  // namespace tarvo::platform
