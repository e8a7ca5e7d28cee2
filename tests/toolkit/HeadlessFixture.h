// An application on the headless front-end in virtual time, recorded, with a
// scripted user playing and the transcript captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/simulated/VirtualScheduler.h"
#include "tests/toolkit/SampleForm.h"
#include "toolkit/Application.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/ScriptedUser.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace tarvo::toolkit::testing {

// Start builds the scripted user, hands it to the recording backend as the actor and only then
// creates the application on that backend. Each test calls Start once, before any form or dialog
// runs. headless_ is declared before backend_, which wraps it, so headless_ is constructed first.
class HeadlessFixture : public ::testing::Test {
 protected:
  void Start(std::vector<ScriptStep> steps, std::optional<UserAction> whenDone = std::nullopt) {
    user_ = std::make_unique<ScriptedUser>(std::move(steps), std::move(whenDone));
    backend_.SetActor(user_.get());
    app_ = std::make_unique<Application>(backend_);
  }
  // The application is destroyed in TearDown, before the fixture's members.
  void TearDown() override { app_.reset(); }

  Application& app() { return *app_; }
  ScriptedUser& user() { return *user_; }

  platform::VirtualScheduler clock_;
  TraceCapture trace_;
  HeadlessBackend headless_;
  RecordingBackend backend_{headless_};
  std::unique_ptr<ScriptedUser> user_;
  std::unique_ptr<Application> app_;
};

inline ScriptStep Answer(const char* a) {
  return ScriptStep::Answer(a);
}
inline ScriptStep Click(const char* c) {
  return ScriptStep::Do(UserAction::Click(c));
}

}  // namespace tarvo::toolkit::testing
