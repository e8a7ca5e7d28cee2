// A user who follows a list of steps in order: answers to dialogs as they
// appear and actions when the window waits. When the steps run out, an
// optional last action (say, clicking Close) is taken whenever the window waits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

struct ScriptStep {
  enum class Kind { kAnswer, kAction };
  Kind kind = Kind::kAnswer;
  std::string answer;
  UserAction action;
  // An action taken while the program is busy (workers running, or a handler
  // processing messages) instead of when the window waits.
  bool whileBusy = false;

  static ScriptStep Answer(std::string answer) {
    return {Kind::kAnswer, std::move(answer), {}, false};
  }
  static ScriptStep Do(UserAction action, bool whileBusy = false) {
    return {Kind::kAction, {}, std::move(action), whileBusy};
  }
};

class ScriptedUser : public UserActor {
 public:
  explicit ScriptedUser(std::vector<ScriptStep> steps,
                        std::optional<UserAction> whenDone = std::nullopt);

  std::optional<std::string> Answer(const Prompt& prompt) override;
  std::optional<UserAction> NextAction(const Moment& moment) override;
  std::string Expectation() const override;

  std::size_t Remaining() const { return steps_.size() - next_; }
  // The dialogs answered so far, in order.
  const std::vector<Prompt>& Seen() const { return seen_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::optional<UserAction> whenDone_;
  std::vector<Prompt> seen_;
};

}  // namespace tarvo::toolkit
