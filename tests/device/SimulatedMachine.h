// Test support: a simulated machine under virtual time, installed as the
// platform's devices, on the pass-through or the ASPI transport.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AspiLibraryPaths.h"
#include "DrivesFile.h"
#include "VirtualBus.h"
#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "platform/Event.h"
#include "platform/Library.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo {

enum class Transport { kPassThrough, kAspi };

inline const char* TransportName(Transport t) {
  return t == Transport::kAspi ? "Aspi" : "PassThrough";
}
inline void PrintTo(Transport t, std::ostream* os) {
  *os << TransportName(t);
}

struct MessageBoxCall {
  std::string text;
  std::string caption;
  std::uint32_t flags;
};

class SimulatedMachine : public ::testing::Test {
 protected:
  ~SimulatedMachine() override {
    if (bus_) bus_->WaitIdle();
    bus_.reset();
  }

  // `drives` is the body of a drives file: {"drives": [...]}.
  sim::VirtualBus& Machine(const std::string& drives, Transport t = Transport::kPassThrough) {
    bus_ = std::make_unique<sim::VirtualBus>(sim::ParseDrivesJson(drives));
    bus_->Install();
    if (t == Transport::kAspi) {
      context_.SetMachine({.platformId = platform::kPlatformWin32Windows});
      context_.SetLibrarySearchPath(sim::AspiLibraryFolder());
    }
    context_.SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, std::uint32_t flags) {
          boxes_.push_back({text, caption, flags});
          return 1;
        });
    return *bus_;
  }

  sim::VirtualBus& Bus() { return *bus_; }
  std::int64_t Now() const { return clock_.Now(); }

  // The machine's services, in force for the test and gone with it; the clock
  // and the bus are made in it.
  platform::Context context_;
  platform::ScopedContext inForce_{context_};
  platform::VirtualScheduler clock_;
  std::unique_ptr<sim::VirtualBus> bus_;
  std::vector<MessageBoxCall> boxes_;
};

}  // namespace tarvo
