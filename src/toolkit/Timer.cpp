/*
 * Keeps a due time in nanoseconds and tells the application whenever the timer starts or stops, so
 * that the message loop can call Tick once that time has passed. Restart runs at construction and
 * after every real change of interval or enabled state, and it recomputes the due time from the
 * current clock. A form without an application gets no scheduling at all.
 */
#include "toolkit/Timer.h"

#include "platform/Clock.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tarvo::toolkit {

Timer::Timer(Form& form, const ControlResource& res)
    : Component(form, ControlKind::kTimer, std::string(res.name)),
      app_(form.App()),
      interval_(res.interval),
      enabled_(res.timerEnabled) {
  Restart();
}

Timer::~Timer() {
  if (app_) app_->TimerStopped(*this);
}

void Timer::SetInterval(int ms) {
  // An unchanged value returns early, so setting the same interval on a running timer does not
  // push its next tick further away.
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::Restart() {
  if (!app_) return;
  if (Running()) {
    // Milliseconds to nanoseconds: an interval of 250 puts the due time 250,000,000 ns after now.
    dueNs_ = platform::NowNs() + static_cast<std::int64_t>(interval_) * 1000000;
    app_->TimerStarted(*this);
  } else {
    dueNs_ = -1;
    app_->TimerStopped(*this);
  }
}

void Timer::Tick(std::int64_t nowNs) {
  std::int64_t period = static_cast<std::int64_t>(interval_) * 1000000;
  // Ticks missed while the loop was busy are not made up, as with the window
  // system's timers.
  dueNs_ += period;
  // When more than one period has been missed, the schedule restarts from now. For example, with a
  // 100 ms period, a due time of 1000 and a tick at 1350, the due time becomes 1100, which is not
  // after 1350, so it is set to 1450.
  if (dueNs_ <= nowNs) dueNs_ = nowNs + period;
  Fire(EventKind::kTimer);
}

}  // namespace tarvo::toolkit
