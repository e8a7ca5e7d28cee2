// Kept apart from the reading of the power status so that the file readers
// can name a power source without the platform context.
#include "platform/PowerStatus.h"

namespace tarvo::platform {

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
