// The hold on sleep and shutdown of a simulated run: every hold is granted,
// nothing reaches the machine's power management, and each Take and Release
// becomes an "inhibit" event of the run's record ({"ev":"inhibit","held":true,
// "why":...} and {"ev":"inhibit","held":false}), so that a transcript shows
// where the hold began and ended among the drive commands.
#pragma once

#include <mutex>
#include <string>

#include "platform/SleepInhibit.h"

namespace tarvo::platform {

class RecordingSleepInhibitor final : public SleepInhibitor {
 public:
  bool Take(const std::string& why) override;
  void Release() override;

  bool Held() const;
  int Takes() const;
  int Releases() const;
  std::string Why() const;  // of the last Take

 private:
  mutable std::mutex mutex_;
  int takes_ = 0;
  int releases_ = 0;
  std::string why_;
};

}  // namespace tarvo::platform
