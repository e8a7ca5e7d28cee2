/*
 * A mutex-guarded PowerStatus that Read returns unchanged until Set replaces it.
 */
#include "platform/simulated/SimulatedPowerStatus.h"

namespace tarvo::platform {

void SimulatedPowerStatus::Set(PowerStatus status) {
  std::lock_guard<std::mutex> lk(mutex_);
  status_ = status;
}

PowerStatus SimulatedPowerStatus::Read() {
  std::lock_guard<std::mutex> lk(mutex_);
  return status_;
}

}  // namespace tarvo::platform
