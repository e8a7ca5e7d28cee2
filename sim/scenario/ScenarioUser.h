// The user of a scenario run: follows the script's steps in order, makes the
// drive changes that come with a step just before taking it, and clicks Close
// whenever the window waits after the last step.
#pragma once

#include <string>

#include "ScenarioScript.h"
#include "toolkit/ScriptedUser.h"
#include "toolkit/UserActor.h"

namespace tarvo::sim {

class VirtualBus;

class ScenarioUser : public toolkit::UserActor {
 public:
  // The drives the script changes must exist on `bus` (CheckDrives); without
  // a bus (real drives) the script may change none.
  ScenarioUser(ScenarioScript script, VirtualBus* bus);

  // Empty when every drive the script changes exists, else the problem.
  static std::string CheckDrives(const ScenarioScript& script, VirtualBus* bus);

  std::optional<std::string> Answer(const toolkit::Prompt& prompt) override;
  std::optional<toolkit::UserAction> NextAction(const toolkit::Moment& moment) override;
  std::string Expectation() const override;

  std::size_t Remaining() const { return steps_.Remaining(); }

 private:
  // Makes the changes of the step just taken, before the program sees it.
  void TakeChanges(std::size_t remainingBefore);

  toolkit::ScriptedUser steps_;
  std::vector<std::vector<DriveChange>> changes_;
  VirtualBus* bus_;
};

}  // namespace tarvo::sim
