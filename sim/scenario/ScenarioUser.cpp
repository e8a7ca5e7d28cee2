/*
 * Plays the scripted user, passing prompts and waits to a ScriptedUser and making each consumed
 * step's drive changes on the bus.
 */
#include "ScenarioUser.h"

#include "VirtualBus.h"

namespace tarvo::sim {

using toolkit::Moment;
using toolkit::Prompt;
using toolkit::UserAction;

ScenarioUser::ScenarioUser(ScenarioScript script, VirtualBus* bus)
    : steps_(std::move(script.steps), UserAction::Click("cmdClose")),
      changes_(std::move(script.changes)),
      bus_(bus) {}

std::string ScenarioUser::CheckDrives(const ScenarioScript& script, VirtualBus* bus) {
  for (std::size_t i = 0; i < script.changes.size(); ++i) {
    for (const DriveChange& c : script.changes[i]) {
      const std::string step = "step " + std::to_string(i + 1);
      if (bus == nullptr) return step + " changes a drive, but the drives are real";
      // A change that names no drive of the bus would do nothing; say so now.
      DriveChange probe;
      probe.drive = c.drive;
      if (!ApplyDriveChange(*bus, probe)) return step + " names no drive \"" + c.drive + "\"";
    }
  }
  return {};
}

std::optional<std::string> ScenarioUser::Answer(const Prompt& prompt) {
  const std::size_t before = steps_.Remaining();
  std::optional<std::string> answer = steps_.Answer(prompt);
  if (answer) TakeChanges(before);
  return answer;
}

std::optional<UserAction> ScenarioUser::NextAction(const Moment& moment) {
  const std::size_t before = steps_.Remaining();
  std::optional<UserAction> action = steps_.NextAction(moment);
  // An action that leaves Remaining unchanged consumed no step, so it brings no changes.
  if (action && steps_.Remaining() < before) TakeChanges(before);
  return action;
}

std::string ScenarioUser::Expectation() const {
  return steps_.Expectation();
}

void ScenarioUser::TakeChanges(std::size_t remainingBefore) {
  // With 3 steps and 3 remaining before, the step just taken is index 0; with no bus, or an index
  // past the end, nothing happens.
  const std::size_t index = changes_.size() - remainingBefore;
  if (bus_ == nullptr || index >= changes_.size()) return;
  for (const DriveChange& c : changes_[index]) ApplyDriveChange(*bus_, c);
}

}  // namespace tarvo::sim
