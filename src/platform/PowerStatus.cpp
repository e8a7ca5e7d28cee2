/*
 * Reads the power-status backend of the context in force.
 */
#include "platform/PowerStatus.h"

#include "platform/Context.h"

namespace tarvo::platform {

PowerStatus ReadPowerStatus() {
  return CurrentContext().PowerStatusSource().Read();
}

}  // namespace tarvo::platform
