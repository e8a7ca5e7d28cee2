// What powers the machine: the mains, its battery (with how much is left),
// or a battery whose mains state the system cannot tell; a machine without a
// system battery is a desktop on the mains.
//
// Linux reads /sys/class/power_supply (linux/SysfsPowerStatus.h), Windows
// asks GetSystemPowerStatus (windows/SystemPowerStatus.h); the simulated
// machine says what its drives file says (simulated/SimulatedPowerStatus.h).
// The real reading is set in the program's context (Context.h); without one
// the machine counts as a desktop on the mains, so that no test depends on
// the battery of the machine it runs on.
#pragma once

#include <string_view>

namespace tarvo::platform {

enum class PowerSource {
  kNoBattery,  // no system battery: a desktop, on the mains
  kMains,      // a machine with a battery, on the mains
  kBattery,    // running on its battery
  kUnknown,    // has a battery; whether it runs on the mains cannot be told
};

struct PowerStatus {
  PowerSource source = PowerSource::kNoBattery;
  // The system battery's charge, 0 to 100; -1 when unknown or without one.
  int batteryPercent = -1;

  bool operator==(const PowerStatus&) const = default;
};

class PowerStatusBackend {
 public:
  virtual ~PowerStatusBackend() = default;
  // Called from any thread.
  virtual PowerStatus Read() = 0;
};

// The reading of the context in force.
PowerStatus ReadPowerStatus();

// "no-battery", "mains", "battery", "unknown": the names the simulator's
// drives file and the tests use.
std::string_view PowerSourceName(PowerSource source);

}  // namespace tarvo::platform
