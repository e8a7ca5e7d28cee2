// A restart backend for tests: it records the restart flags asked for and
// restarts nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/System.h"

namespace tarvo::test {

class RecordingPower final : public platform::PowerBackend {
 public:
  bool OpenProcessToken() override { return true; }
  std::uint32_t EnableShutdownPrivilege() override { return 0; }
  bool ExitSystem(std::uint32_t flags) override {
    exits.push_back(flags);
    return true;
  }
  std::vector<std::uint32_t> exits;
};

}  // namespace tarvo::test
