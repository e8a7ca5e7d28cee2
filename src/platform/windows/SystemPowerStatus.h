// What powers the machine on Windows: GetSystemPowerStatus. ACLineStatus
// says mains (1), battery (0) or unknown (255); BatteryFlag 128 means no
// system battery (a desktop); BatteryLifePercent 255 means the charge is
// unknown. A failed call tells nothing: the mains state cannot be told.
// A UPS that Windows reports as the battery counts as one.
#pragma once

#include "platform/PowerStatus.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {

namespace win32 {

// The reading of one record; null: the call failed.
PowerStatus DecodeSystemPowerStatus(const SYSTEM_POWER_STATUS* status);

class Win32PowerStatus final : public PowerStatusBackend {
 public:
  // `query`: GetSystemPowerStatus, or a test's stand-in.
  explicit Win32PowerStatus(decltype(&::GetSystemPowerStatus) query) : query_(query) {}
  PowerStatus Read() override;

 private:
  decltype(&::GetSystemPowerStatus) query_;
};

}  // namespace win32

class Context;

// Makes the machine's own reading, which lives to the end of the process, the
// context's power status.
void UseSystemPowerStatus(Context& context);

}  // namespace tarvo::platform
