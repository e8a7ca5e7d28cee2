// The restart of a simulated run: every request is granted, recorded as a
// {"ev":"reboot","flags":N} event and counted; nothing restarts.
#pragma once

#include <atomic>

#include "platform/System.h"

namespace tarvo::sim {

class RecordingPower final : public platform::PowerBackend {
 public:
  bool OpenProcessToken() override { return true; }
  std::uint32_t EnableShutdownPrivilege() override { return 0; }
  bool ExitSystem(std::uint32_t flags) override;

  int Requests() const { return requests_.load(); }

 private:
  std::atomic<int> requests_{0};
};

}  // namespace tarvo::sim
