#include "platform/SleepInhibit.h"

#include "platform/Context.h"

namespace tarvo::platform {

bool SleepHold::Take(const std::string& why) {
  if (inhibitor_) return granted_;
  // The inhibitor it was taken from is the one it goes back to, whatever
  // context is in force by then.
  inhibitor_ = &CurrentContext().Inhibitor();
  granted_ = inhibitor_->Take(why);
  return granted_;
}

void SleepHold::Release() {
  if (!inhibitor_) return;
  SleepInhibitor* inhibitor = inhibitor_;
  inhibitor_ = nullptr;
  granted_ = false;
  inhibitor->Release();
}

}  // namespace tarvo::platform
