// The services of one simulated run, over what the caller set (the trace sink
// that records the run): a restart that is only recorded and a hold on sleep
// that is only recorded. In force while the object lives.
#pragma once

#include "RecordingPower.h"
#include "platform/Context.h"
#include "platform/simulated/RecordingSleepInhibitor.h"

namespace tarvo::sim {

class RunServices {
 public:
  RunServices() : context_(platform::CurrentContext()) {
    context_.SetPowerBackend(&power_);
    context_.SetSleepInhibitor(&inhibitor_);
  }
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  const RecordingPower& Power() const { return power_; }
  // The run's context, for what a run changes on its way (a device backend
  // put between the program and the drives).
  platform::Context& InForce() { return context_; }

 private:
  RecordingPower power_;
  platform::RecordingSleepInhibitor inhibitor_;
  platform::Context context_;
  platform::ScopedContext inForce_{context_};
};

}  // namespace tarvo::sim
