// What powers a simulated machine: a reading that stays as it was set (by the
// drives file, or by a test), whatever the machine it runs on.
#pragma once

#include <mutex>

#include "platform/PowerStatus.h"

namespace tarvo::platform {

class SimulatedPowerStatus final : public PowerStatusBackend {
 public:
  explicit SimulatedPowerStatus(PowerStatus status = {PowerSource::kMains, -1}) : status_(status) {}

  void Set(PowerStatus status);
  PowerStatus Read() override;

 private:
  std::mutex mutex_;
  PowerStatus status_;
};

}  // namespace tarvo::platform
