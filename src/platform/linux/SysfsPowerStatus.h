// What powers the machine, from the kernel's power-supply class
// (/sys/class/power_supply): each entry has a `type` ("Battery", "Mains",
// "USB", ...); batteries tell `status` ("Charging", "Discharging", "Full",
// "Not charging"), `capacity` in per cent and their energy or charge now and
// when full; external supplies tell whether they are `online`.
//
// The system batteries count; a peripheral's own battery or supply (a
// wireless mouse: `scope` "Device") and an empty battery bay (`present` 0)
// do not. Without a system battery the machine is a desktop on the mains.
// With one: on the mains when an external supply is online or a battery is
// charging; on battery when every external supply reads offline, or, where
// none is listed, when a battery is discharging; a battery that is full or
// not charging with no supply listed means the mains. Anything else cannot
// be told. Several batteries give one charge: their energy (or charge) now
// against their energy (or charge) when full, or the mean of their
// percentages; unknown when any one cannot be read.
#pragma once

#include <string>

#include "platform/PowerStatus.h"

namespace tarvo::platform {

class SysfsPowerStatus final : public PowerStatusBackend {
 public:
  // `root`: the power-supply class folder; tests give a folder of files.
  explicit SysfsPowerStatus(std::string root = "/sys/class/power_supply");
  PowerStatus Read() override;

 private:
  std::string root_;
};

class Context;

// Makes the machine's own reading, which lives to the end of the process, the
// context's power status.
void UseSystemPowerStatus(Context& context);

}  // namespace tarvo::platform
