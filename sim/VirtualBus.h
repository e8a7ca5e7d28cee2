// A simulated machine: the drive-letter platform's drive roots with their
// types, the simulated CD/DVD drives behind them, the SCSI bus the
// simulated ASPI manager sees, and what powers the machine. Installed, it
// serves the platform's device calls (roots such as "E:\", drive types,
// system error codes) and the ASPI manager library, both over the same
// VirtualDrive objects, and the platform's power status.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CommandLog.h"
#include "DriveConfig.h"
#include "VirtualDrive.h"
#include "aspi/AspiHost.h"
#include "platform/Context.h"
#include "platform/DeviceIo.h"
#include "platform/Signal.h"
#include "platform/simulated/SimulatedPowerStatus.h"

namespace tarvo::sim {

class VirtualBus final : public platform::DeviceBackend {
 public:
  explicit VirtualBus(BusConfig config);
  ~VirtualBus() override;  // waits for pending ASPI requests, then uninstalls
  VirtualBus(const VirtualBus&) = delete;
  VirtualBus& operator=(const VirtualBus&) = delete;

  // Becomes the device backend and the power status of the platform context
  // in force, and the ASPI manager's bus.
  void Install();
  void Uninstall();

  // The CD/DVD drives, in the order of the configuration.
  std::size_t DriveCount() const { return drives_.size(); }
  VirtualDrive& Drive(std::size_t index) { return *drives_.at(index); }
  // By name ("E:") or root ("E:\"); null when there is none.
  VirtualDrive* FindDrive(std::string_view name);

  CommandLog& Log() { return log_; }

  // What powers the machine; set from the configuration, changed by tests.
  platform::SimulatedPowerStatus& Power() { return power_; }

  // Every root an open was asked for, in order, and the handles open now.
  std::vector<std::string> OpenAttempts() const;
  int OpenHandleCount() const;
  bool IsOpenHandle(platform::DeviceHandle handle) const;
  int BadCloses() const;  // closes of a handle that was not open

  // Waits until every pending ASPI request has completed. A request still
  // pending when its wait ended completes into the request record and buffer
  // of its AtapiDevice: call this before such a device is destroyed.
  void WaitIdle();

  // The drive-letter platform's device calls.
  std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) override;
  std::uint32_t GetDriveType(const char* root) override;
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override;
  void CloseDevice(platform::DeviceHandle handle) override;
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override;
  bool GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) override;
  bool Simulated() const override { return true; }

 private:
  struct Entry {
    std::string root;
    std::uint32_t type;
    std::optional<std::array<int, 4>> address;
    VirtualDrive* drive;  // null for roots that are not CD/DVD drives
  };
  struct Worker {
    std::thread thread;
    bool done = false;
  };

  const Entry* FindEntry(const char* root) const;
  VirtualDrive* DriveOfHandle(platform::DeviceHandle handle) const;

  // The ASPI manager's view (see aspi/AspiHost.h).
  const Entry* AspiEntry(int adapter, int target, int lun) const;
  int AspiAdapterCount() const;
  void RunAsync(void (*fn)(void*), void* arg);
  static std::uint8_t HostSupportStatus(void* context);
  static std::uint8_t HostAdapterCount(void* context);
  static int HostAdapterPresent(void* context, std::uint8_t adapter);
  static int HostDeviceType(void* context, std::uint8_t adapter, std::uint8_t target,
                            std::uint8_t lun);
  static int HostExecute(void* context, const TarvoAspiCommand* command);
  static void HostRunAsync(void* context, void (*fn)(void*), void* arg);
  static void HostSetEvent(void* context, void* event);

  const AspiConfig aspi_;
  platform::SimulatedPowerStatus power_;
  CommandLog log_;
  std::vector<std::unique_ptr<VirtualDrive>> drives_;
  std::vector<Entry> entries_;
  TarvoAspiHost host_;
  bool installed_ = false;
  platform::Context* context_ = nullptr;  // the one installed in

  mutable std::mutex mutex_;  // handles and open attempts
  std::map<platform::DeviceHandle, VirtualDrive*> handles_;
  platform::DeviceHandle nextHandle_ = 0x100;
  std::vector<std::string> openAttempts_;
  int badCloses_ = 0;

  std::mutex asyncMutex_;  // pending ASPI requests
  platform::Signal idle_;
  int pending_ = 0;
  std::list<Worker> workers_;
};

}  // namespace tarvo::sim
