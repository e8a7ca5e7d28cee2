// A timer of a form: while enabled and its interval is above 0, it fires its
// event on the main thread every interval, by the platform clock (virtual
// time in simulated runs). It runs only inside an application's message loop.
#pragma once

#include <cstdint>

#include "toolkit/Component.h"

namespace tarvo::toolkit {

class Application;

class Timer : public Component {
 public:
  Timer(Form& form, const ControlResource& res);
  ~Timer() override;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // For the message loop.
  bool Running() const { return enabled_ && interval_ > 0; }
  std::int64_t DueNs() const { return dueNs_; }
  // Fires the event and schedules the next tick.
  void Tick(std::int64_t nowNs);

 private:
  void Restart();

  Application* app_;
  int interval_;
  bool enabled_;
  std::int64_t dueNs_ = -1;
};

}  // namespace tarvo::toolkit
