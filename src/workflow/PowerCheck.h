// Whether the machine's power allows an update from the command line: a
// machine that dies of a flat battery halfway through leaves a drive with
// half its firmware. Refused on battery with less than kLeastBatteryPercent
// left (or a charge that cannot be read), and on a battery machine whose
// mains state cannot be told; the administrator's --allow-battery overrides.
// The caller reads the power with platform::ReadPowerStatus() before anything
// is written to any drive.
#pragma once

#include <optional>
#include <string>

#include "platform/PowerStatus.h"

namespace tarvo {

inline constexpr int kLeastBatteryPercent = 25;

// nullopt when the update may go on; otherwise one line (without its line
// feed) that says why not and what to do.
std::optional<std::string> PowerRefusal(const platform::PowerStatus& power, bool allowBattery);

}  // namespace tarvo
