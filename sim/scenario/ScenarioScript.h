// The script of a scenario run: the user's steps in order.
//
//   {"actions": [{"answer": "Yes"}, {"select": 1}, {"click": "cmdUpdate"},
//                {"answer": "OK", "drive": {"name": "E:", "medium": false}},
//                {"answer": "cmdRebootNow"}]}
//
// An answer names a message-dialog button ("Yes", "No", "OK", "Cancel"), a
// form's button by its control name, "enter", "escape" or "close". The
// actions taken when the window waits: "select" (a line of the drive list),
// "click" (a button of the main window), "close_window" (the title bar's
// close box). "busy": true takes an action while the program is busy instead
// (workers running, or a handler processing messages). "drive" (an object or
// a list of them) changes simulated drives just before the step: "name",
// "medium", "tray" ("open" or "closed"), "locked".
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "DriveChange.h"
#include "toolkit/ScriptedUser.h"

namespace tarvo::sim {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScenarioScript {
  std::vector<toolkit::ScriptStep> steps;
  // Per step, the drive changes that come with it.
  std::vector<std::vector<DriveChange>> changes;
};

// Both throw ScriptError naming the origin, the step and the problem.
ScenarioScript ParseScript(const std::string& json, const std::string& origin = "script");
ScenarioScript ReadScriptFile(const std::string& path);

}  // namespace tarvo::sim
