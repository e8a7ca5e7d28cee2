/*
 * Decides from the power state whether a command-line update may go on, returning nullopt or a
 * one-line refusal.
 */
#include "workflow/PowerCheck.h"

namespace tarvo {

std::optional<std::string> PowerRefusal(const platform::PowerStatus& power, bool allowBattery) {
  using platform::PowerSource;
  // --allow-battery overrides every case before the power source is looked at.
  if (allowBattery) return std::nullopt;
  const std::string remedy =
      "; nothing has been written. Connect it to the mains, or use --allow-battery.";
  switch (power.source) {
    case PowerSource::kNoBattery:
    case PowerSource::kMains:
      return std::nullopt;
    case PowerSource::kBattery:
      // With kLeastBatteryPercent at 25, a charge of 25 goes on and 24 is refused.
      if (power.batteryPercent >= kLeastBatteryPercent) return std::nullopt;
      // A negative percentage means the charge could not be read, and it gets its own refusal.
      if (power.batteryPercent < 0)
        return "Not updating: the computer runs on battery and its charge cannot be read" + remedy;
      return "Not updating: the computer runs on battery with " +
             std::to_string(power.batteryPercent) + " % left (an update needs " +
             std::to_string(kLeastBatteryPercent) + " % or the mains)" + remedy;
    // Reaches the final refusal below.
    case PowerSource::kUnknown:
      break;
  }
  return "Not updating: whether the computer runs on the mains cannot be told; nothing has been "
         "written. Make sure it is connected to the mains and use --allow-battery.";
}

}  // namespace tarvo
