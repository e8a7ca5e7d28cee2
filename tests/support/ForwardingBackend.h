// Device backends for tests that stand between the program and a machine
// (the simulated one, as a rule): every call is passed on, and a test derives
// to change one answer while the rest stays the machine's.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>

#include "platform/DeviceIo.h"

namespace tarvo::test {

class ForwardingBackend : public platform::DeviceBackend {
 public:
  explicit ForwardingBackend(platform::DeviceBackend& machine) : machine_(machine) {}
  std::uint32_t GetLogicalDriveStrings(std::uint32_t n, char* buffer) override {
    return machine_.GetLogicalDriveStrings(n, buffer);
  }
  std::uint32_t GetDriveType(const char* root) override { return machine_.GetDriveType(root); }
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override {
    return machine_.OpenDriveDevice(root, error);
  }
  void CloseDevice(platform::DeviceHandle handle) override { machine_.CloseDevice(handle); }
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override {
    return machine_.ScsiPassThrough(handle, request);
  }
  bool GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) override {
    return machine_.GetScsiAddress(handle, address);
  }
  bool Simulated() const override { return machine_.Simulated(); }

 protected:
  platform::DeviceBackend& machine_;
};

// A real drive backend as the program sees one: the machine behind it, but
// not saying that it is simulated.
class RealLookingBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  bool Simulated() const override { return false; }
};

// Raises `sig` in the program as the first block of firmware goes to a
// drive (WRITE BUFFER, or the vendor block write), as a user's Ctrl-C or a
// hang-up during the write would arrive.
class SignalDuringWrite final : public ForwardingBackend {
 public:
  SignalDuringWrite(platform::DeviceBackend& machine, int sig)
      : ForwardingBackend(machine), sig_(sig) {}
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override {
    const std::uint8_t* cdb = request->spt.Cdb;
    const bool write = cdb[0] == 0x3B || (cdb[0] == 0xF2 && cdb[1] == 0x03);
    if (write && !raised_.exchange(true)) std::raise(sig_);
    return machine_.ScsiPassThrough(handle, request);
  }

 private:
  int sig_;
  std::atomic<bool> raised_{false};
};

}  // namespace tarvo::test
