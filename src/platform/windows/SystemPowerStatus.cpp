/*
 * Turns one GetSystemPowerStatus record into a power source and a charge percent (-1 when
 * unknown). It also installs a reader over the real call, which lives for the whole process, as
 * the context's backend.
 */
#include "platform/windows/SystemPowerStatus.h"

#include "platform/Context.h"

namespace tarvo::platform {

namespace win32 {

namespace {
constexpr BYTE kAcOffline = 0;
constexpr BYTE kAcOnline = 1;
constexpr BYTE kNoSystemBattery = 128;
constexpr BYTE kUnknownBatteryStatus = 255;
constexpr BYTE kMostPercent = 100;
}  // namespace

PowerStatus DecodeSystemPowerStatus(const SYSTEM_POWER_STATUS* status) {
  if (!status) return {PowerSource::kUnknown, -1};
  // 255 also has the 128 bit set, so it is excluded first: an unknown flag does not mean a
  // desktop.
  if (status->BatteryFlag != kUnknownBatteryStatus && (status->BatteryFlag & kNoSystemBattery))
    return {PowerSource::kNoBattery, -1};
  // Only 0 to 100 counts as a charge; 255 and anything else above 100 become -1.
  const int percent = status->BatteryLifePercent <= kMostPercent
                          ? static_cast<int>(status->BatteryLifePercent)
                          : -1;
  switch (status->ACLineStatus) {
    case kAcOnline:
      return {PowerSource::kMains, percent};
    case kAcOffline:
      return {PowerSource::kBattery, percent};
    default:
      return {PowerSource::kUnknown, percent};
  }
}

PowerStatus Win32PowerStatus::Read() {
  SYSTEM_POWER_STATUS status = {};
  return DecodeSystemPowerStatus(query_(&status) ? &status : nullptr);
}

}  // namespace win32

void UseSystemPowerStatus(Context& context) {
  static win32::Win32PowerStatus status(::GetSystemPowerStatus);
  context.SetPowerStatusBackend(&status);
}

}  // namespace tarvo::platform
