#include "platform/PowerStatus.h"

#include "platform/Context.h"

namespace tarvo::platform {

PowerStatus ReadPowerStatus() {
  return CurrentContext().PowerStatusSource().Read();
}

std::string_view PowerSourceName(PowerSource source) {
  switch (source) {
    case PowerSource::kNoBattery:
      return "no-battery";
    case PowerSource::kMains:
      return "mains";
    case PowerSource::kBattery:
      return "battery";
    case PowerSource::kUnknown:
      return "unknown";
  }
  return "unknown";
}

}  // namespace tarvo::platform
