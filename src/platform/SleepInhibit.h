// Holding off sleep and shutdown while firmware is written: a drive whose
// flash is cut off half-written may never start again.
//
// Linux asks systemd-logind for a block inhibitor (linux/LogindInhibitor.h),
// Windows keeps the system awake and gives the main window a shutdown block
// reason (windows/ExecutionStateInhibitor.h). A system that cannot hold them
// off gets one line in the system log and the update goes on. The real
// inhibitor is set in the program's context (Context.h); without one nothing
// is held off, so that no test or simulated run reaches the machine's power
// management. Simulated runs record each hold (simulated/RecordingSleepInhibitor.h).
#pragma once

#include <string>

namespace tarvo::platform {

class SleepInhibitor {
 public:
  virtual ~SleepInhibitor() = default;
  // Holds off sleep, idle sleep and shutdown until Release; `why` is what the
  // system shows to whoever tries. False when the system did not take the
  // hold (the inhibitor has said why in the system log). Take and Release
  // come in pairs, on the thread that runs the windows.
  virtual bool Take(const std::string& why) = 0;
  virtual void Release() = 0;
};

// One hold on the inhibitor of the context in force when it was taken,
// released by Release or at the end of its scope, whichever comes first.
class SleepHold {
 public:
  SleepHold() = default;
  ~SleepHold() { Release(); }
  SleepHold(const SleepHold&) = delete;
  SleepHold& operator=(const SleepHold&) = delete;

  // Takes the hold unless this object holds one already; returns whether the
  // system holds sleep and shutdown off now.
  bool Take(const std::string& why);
  void Release();
  bool Taken() const { return inhibitor_ != nullptr; }

 private:
  SleepInhibitor* inhibitor_ = nullptr;
  bool granted_ = false;
};

}  // namespace tarvo::platform
