/*
 * Plays the user from a fixed list of steps, with one cursor next_ shared by answers and actions.
 * A step is used only when it is asked for in its kind, and for actions in its busy state;
 * otherwise the cursor waits. Answers are given to dialogs, and actions are taken when the window
 * offers input. After the last step only the optional whenDone action remains.
 */
#include "toolkit/ScriptedUser.h"

namespace tarvo::toolkit {

ScriptedUser::ScriptedUser(std::vector<ScriptStep> steps, std::optional<UserAction> whenDone)
    : steps_(std::move(steps)), whenDone_(std::move(whenDone)) {}

std::optional<std::string> ScriptedUser::Answer(const Prompt& prompt) {
  // No answer comes when the steps are used up or the next step is an action.
  if (next_ >= steps_.size() || steps_[next_].kind != ScriptStep::Kind::kAnswer)
    return std::nullopt;
  // Only prompts that got an answer are recorded in seen_.
  seen_.push_back(prompt);
  return steps_[next_++].answer;
}

std::optional<UserAction> ScriptedUser::NextAction(const Moment& moment) {
  if (next_ >= steps_.size()) {
    // The whenDone action is offered only while idle, and repeatedly, since it is never used up.
    if (moment.busy) return std::nullopt;
    return whenDone_;
  }
  const ScriptStep& s = steps_[next_];
  // The busy flag must match exactly: a step marked whileBusy waits through idle moments, and an
  // ordinary step waits through busy ones.
  if (s.kind != ScriptStep::Kind::kAction || s.whileBusy != moment.busy) return std::nullopt;
  ++next_;
  return s.action;
}

std::string ScriptedUser::Expectation() const {
  if (next_ >= steps_.size()) return "the script has no steps left";
  const ScriptStep& s = steps_[next_];
  // Steps are numbered from 1 for people; next_ 0 reads as "step 1".
  std::string n = std::to_string(next_ + 1);
  if (s.kind == ScriptStep::Kind::kAnswer)
    return "step " + n + " is the answer \"" + s.answer + "\"";
  std::string what = "step " + n + " is the action " + std::string(ActionName(s.action.kind));
  if (!s.action.control.empty()) what += " " + s.action.control;
  // A negative index is left out.
  if (s.action.index >= 0) {
    // Appended in two steps: GCC 12 at -O3 warns falsely that " " + a
    // temporary string copies overlapping memory (-Wrestrict).
    what += ' ';
    what += std::to_string(s.action.index);
  }
  if (s.whileBusy) what += " (while busy)";
  return what;
}

}  // namespace tarvo::toolkit
