/*
 * Holds the services that platform code reaches through a Context: device, power, power-status and
 * sleep-inhibit backends, plus a system log, trace sink, message-box handler, library folder and
 * machine facts. Backend pointers live in atomics, and a null pointer falls back to a stateless
 * object that acts like a machine without that service. The log, trace sink, message box and
 * folder sit behind mutexes. CurrentContext returns the context installed by the innermost
 * ScopedContext, or a default context that is never freed. Because ScopedContext swaps a single
 * process-wide pointer, scopes must end in the reverse order of their start.
 */
#include "platform/Context.h"

#include "platform/DeviceIo.h"
#include "platform/PowerStatus.h"
#include "platform/SleepInhibit.h"
#include "platform/System.h"
#include "platform/SystemLog.h"

namespace tarvo::platform {

namespace {

// Without a device backend the machine looks like one without drives.
class NoDevices final : public DeviceBackend {
 public:
  std::uint32_t GetLogicalDriveStrings(std::uint32_t, char*) override { return 0; }
  std::uint32_t GetDriveType(const char*) override { return kDriveNoRootDir; }
  // This reports file not found through error only when the caller gave somewhere to put it.
  DeviceHandle OpenDriveDevice(const char*, std::uint32_t* error) override {
    if (error) *error = kErrorFileNotFound;
    return kInvalidDeviceHandle;
  }
  void CloseDevice(DeviceHandle) override {}
  bool ScsiPassThrough(DeviceHandle, SptdRequest*) override { return false; }
  bool GetScsiAddress(DeviceHandle, ScsiAddress*) override { return false; }
};

// Without a power backend every restart request is refused.
class RefusingPower final : public PowerBackend {
 public:
  bool OpenProcessToken() override { return false; }
  std::uint32_t EnableShutdownPrivilege() override { return kErrorNotAllAssigned; }
  bool ExitSystem(std::uint32_t) override { return false; }
};

// Without a power reading the machine is a desktop on the mains.
class DesktopOnMains final : public PowerStatusBackend {
 public:
  PowerStatus Read() override { return {}; }
};

// Without an inhibitor nothing is held off.
class NoInhibitor final : public SleepInhibitor {
 public:
  bool Take(const std::string&) override { return false; }
  void Release() override {}
};

// These are the fallback objects returned by reference for a null backend pointer. They have no
// data members, so every context uses the same instances.
NoDevices g_noDevices;
RefusingPower g_refusingPower;
DesktopOnMains g_desktopOnMains;
NoInhibitor g_noInhibitor;

// The default context is never destroyed: a thread still running while the
// process ends may still reach it.
Context& DefaultContext() {
  static Context& context = *new Context;
  return context;
}

// The process's one piece of state for its services: which context is in force.
std::atomic<Context*> g_inForce{nullptr};

}  // namespace

Context::Context() = default;

// Copies a snapshot of another context. Each of outer's mutexes is locked on its own in turn,
// never two at once, and the object being built needs no lock of its own.
Context::Context(const Context& outer)
    : devices_(outer.devices_.load()),
      power_(outer.power_.load()),
      powerStatus_(outer.powerStatus_.load()),
      inhibitor_(outer.inhibitor_.load()),
      clock_(outer.clock_.load()),
      platformId_(outer.platformId_.load()),
      counterAvailable_(outer.counterAvailable_.load()),
      eventsAvailable_(outer.eventsAvailable_.load()) {
  {
    std::lock_guard<std::mutex> lk(outer.logMutex_);
    log_ = outer.log_;
  }
  trace_ = outer.GetTraceSink();
  std::lock_guard<std::mutex> lk(outer.mutex_);
  messageBox_ = outer.messageBox_;
  libraryFolder_ = outer.libraryFolder_;
}

void Context::SetDeviceBackend(DeviceBackend* backend) {
  devices_.store(backend);
}

DeviceBackend& Context::Devices() const {
  DeviceBackend* b = devices_.load();
  // A null backend falls back to the shared fallback object, so callers always get a reference
  // they can call.
  return b ? *b : g_noDevices;
}

void Context::SetPowerBackend(PowerBackend* backend) {
  power_.store(backend);
}

PowerBackend& Context::Power() const {
  PowerBackend* p = power_.load();
  return p ? *p : g_refusingPower;
}

void Context::SetPowerStatusBackend(PowerStatusBackend* backend) {
  powerStatus_.store(backend);
}

PowerStatusBackend& Context::PowerStatusSource() const {
  PowerStatusBackend* p = powerStatus_.load();
  return p ? *p : g_desktopOnMains;
}

void Context::SetSleepInhibitor(SleepInhibitor* inhibitor) {
  inhibitor_.store(inhibitor);
}

SleepInhibitor& Context::Inhibitor() const {
  SleepInhibitor* i = inhibitor_.load();
  return i ? *i : g_noInhibitor;
}

void Context::SetSystemLogBackend(SystemLogBackend* backend) {
  std::lock_guard<std::mutex> lk(logMutex_);
  log_ = backend;
}

// The write runs while logMutex_ is held, so a backend must not call this context's log methods
// from inside Write.
void Context::WriteSystemLog(LogSeverity severity, const std::string& line) const {
  std::lock_guard<std::mutex> lk(logMutex_);
  if (log_) log_->Write(severity, line);
}

void Context::SetTraceSink(TraceSink sink) {
  std::lock_guard<std::mutex> lk(traceMutex_);
  trace_ = std::move(sink);
}

TraceSink Context::GetTraceSink() const {
  std::lock_guard<std::mutex> lk(traceMutex_);
  return trace_;
}

bool Context::TraceEnabled() const {
  std::lock_guard<std::mutex> lk(traceMutex_);
  return static_cast<bool>(trace_);
}

// The sink is called while traceMutex_ is held. A sink that calls Trace, SetTraceSink,
// GetTraceSink or TraceEnabled on the same context would lock a mutex it already holds.
void Context::Trace(const std::string& line) const {
  std::lock_guard<std::mutex> lk(traceMutex_);
  if (trace_) trace_(line);
}

void Context::SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lk(mutex_);
  messageBox_ = std::move(handler);
}

MessageBoxHandler Context::GetMessageBoxHandler() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return messageBox_;
}

void Context::SetClock(VirtualScheduler* clock) {
  clock_.store(clock);
}

void Context::SetLibrarySearchPath(const std::string& folder) {
  std::lock_guard<std::mutex> lk(mutex_);
  libraryFolder_ = folder;
}

std::string Context::LibrarySearchPath() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return libraryFolder_;
}

void Context::SetMachine(const MachineFacts& machine) {
  platformId_.store(machine.platformId);
  counterAvailable_.store(machine.counterAvailable);
  eventsAvailable_.store(machine.eventsAvailable);
}

MachineFacts Context::Machine() const {
  return {platformId_.load(), counterAvailable_.load(), eventsAvailable_.load()};
}

Context& CurrentContext() {
  Context* c = g_inForce.load();
  return c ? *c : DefaultContext();
}

// Installs this context for the whole process rather than for one thread, and keeps the context it
// replaced.
ScopedContext::ScopedContext(Context& context) : previous_(g_inForce.exchange(&context)) {}

ScopedContext::~ScopedContext() {
  // Puts back the context this scope replaced, so nested scopes must end innermost first.
  g_inForce.store(previous_);
}

}  // namespace tarvo::platform
