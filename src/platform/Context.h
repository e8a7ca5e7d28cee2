// Which services the process uses, in one object: the drives, the restart,
// what powers the machine, the hold on sleep and shutdown, the system log,
// the trace, the message box, the clock, where libraries are loaded from and
// what the machine offers.
//
// One context is in force at a time. Until a program installs its own, a
// default one is: no drive, a restart that refuses, a desktop on the mains,
// nothing that holds off sleep, no system log, no trace,
// message boxes on stderr, real time, the system's library path and the
// machine as its system reports it. The real program sets its context up in
// main, the simulator in the scenario runner and its commands, the tests in
// their fixtures; each installs it with a ScopedContext, which puts the
// previous one back at the end of its scope.
//
// The accessors the code calls (Devices(), Power(), WriteSystemLog(), Trace(),
// ShowMessageBox(), NowNs(), LoadLibrary(), GetPlatformId(), ...) read the
// context in force. Every part may be read from any thread; a context must
// outlive the threads that use it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/MessageBox.h"
#include "platform/Trace.h"

namespace tarvo::platform {

class DeviceBackend;
class PowerBackend;
class PowerStatusBackend;
class SleepInhibitor;
class SystemLogBackend;
class VirtualScheduler;
enum class LogSeverity;

// What the machine offers, where the program asks rather than assumes. The
// defaults are the machine as its system reports it.
struct MachineFacts {
  // The platform family (kPlatformWin32NT, ...); negative: as the system
  // reports it.
  std::int64_t platformId = -1;
  // False: no high-resolution counter, whatever the system reports.
  bool counterAvailable = true;
  // False: no event can be made, as on a system out of handles.
  bool eventsAvailable = true;
};

class Context {
 public:
  Context();
  // Starts with every part of `outer`, so that a context for a part of a run
  // changes only what it sets. `outer` must outlive it.
  explicit Context(const Context& outer);
  Context& operator=(const Context&) = delete;

  // The drives; nullptr: none (no drive root, every call fails).
  void SetDeviceBackend(DeviceBackend* backend);
  DeviceBackend& Devices() const;

  // The restart; nullptr: one that refuses every request.
  void SetPowerBackend(PowerBackend* backend);
  PowerBackend& Power() const;

  // What powers the machine; nullptr: a desktop on the mains.
  void SetPowerStatusBackend(PowerStatusBackend* backend);
  PowerStatusBackend& PowerStatusSource() const;

  // What holds off sleep and shutdown while firmware is written; nullptr:
  // nothing is held off.
  void SetSleepInhibitor(SleepInhibitor* inhibitor);
  SleepInhibitor& Inhibitor() const;

  // The system log; nullptr: every line is dropped. Setting waits for a line
  // being written, so that a backend is never removed under a worker's line.
  void SetSystemLogBackend(SystemLogBackend* backend);
  void WriteSystemLog(LogSeverity severity, const std::string& line) const;

  // The record of observable events; empty: nothing is recorded. Setting
  // waits for a line being recorded.
  void SetTraceSink(TraceSink sink);
  TraceSink GetTraceSink() const;
  bool TraceEnabled() const;
  void Trace(const std::string& line) const;

  // Who shows message boxes; empty: they go to stderr.
  void SetMessageBoxHandler(MessageBoxHandler handler);
  MessageBoxHandler GetMessageBoxHandler() const;

  // The virtual clock; nullptr: real time. Set by the scheduler itself.
  void SetClock(VirtualScheduler* clock);
  VirtualScheduler* Clock() const { return clock_.load(); }

  // The one folder LoadLibrary looks in, so that the simulator and its tests
  // pick the libraries they built; empty: the system's library path.
  void SetLibrarySearchPath(const std::string& folder);
  std::string LibrarySearchPath() const;

  void SetMachine(const MachineFacts& machine);
  MachineFacts Machine() const;

 private:
  std::atomic<DeviceBackend*> devices_{nullptr};
  std::atomic<PowerBackend*> power_{nullptr};
  std::atomic<PowerStatusBackend*> powerStatus_{nullptr};
  std::atomic<SleepInhibitor*> inhibitor_{nullptr};
  std::atomic<VirtualScheduler*> clock_{nullptr};
  std::atomic<std::int64_t> platformId_{-1};
  std::atomic<bool> counterAvailable_{true};
  std::atomic<bool> eventsAvailable_{true};

  // Held while a line is written or recorded.
  mutable std::mutex logMutex_;
  SystemLogBackend* log_ = nullptr;
  mutable std::mutex traceMutex_;
  TraceSink trace_;

  mutable std::mutex mutex_;  // the message box handler and the library folder
  MessageBoxHandler messageBox_;
  std::string libraryFolder_;
};

// The context in force.
Context& CurrentContext();

// Installs a context for the process for the lifetime of this object and puts
// the previous one back at its end. Installations nest, innermost first.
class ScopedContext {
 public:
  explicit ScopedContext(Context& context);
  ~ScopedContext();
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;

 private:
  Context* previous_;
};

}  // namespace tarvo::platform
