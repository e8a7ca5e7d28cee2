/*
 * Parses a scenario script from JSON into its steps and, in parallel, each step's drive changes.
 * Reader throws ScriptError through Fail at the first problem, naming its place, such as
 * "actions[2].select". A step and its changes are pushed together, so index i of both lists
 * belongs to one step.
 */
#include "ScenarioScript.h"

#include <set>
#include <sstream>

#include "JsonFields.h"

namespace tarvo::sim {

namespace {

using nlohmann::json;
using toolkit::ScriptStep;
using toolkit::UserAction;

class Reader : public JsonFields<ScriptError> {
 public:
  using JsonFields::JsonFields;

  ScenarioScript Script(const json& doc) const {
    // The top level must be an object whose only key is "actions", which holds an array; an empty
    // array yields an empty script.
    if (!doc.is_object()) Fail("top level", "expected an object with \"actions\"");
    for (const auto& [key, v] : doc.items())
      if (key != "actions") Fail("top level", "unknown key \"" + key + "\"");
    if (!doc.contains("actions") || !doc["actions"].is_array()) Fail("actions", "expected a list");
    ScenarioScript script;
    const json& list = doc["actions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "actions[" + std::to_string(i) + "]";
      script.steps.push_back(Step(list[i], where));
      script.changes.push_back(Changes(list[i], where));
    }
    return script;
  }

 private:
  ScriptStep Step(const json& e, const std::string& where) const {
    if (!e.is_object()) Fail(where, "expected an object");
    static const std::set<std::string> kinds = {"answer", "select", "click", "close_window"};
    static const std::set<std::string> allowed = {"answer",       "select", "click",
                                                  "close_window", "busy",   "drive"};
    std::string kind;
    // Exactly one of the four kind keys must appear, and "busy" or "drive" may join it. {"click":
    // "cmdUpdate", "busy": true} is a busy click, while {"answer": "Yes", "select": 1} fails,
    // naming both keys.
    for (const auto& [key, v] : e.items()) {
      if (!allowed.count(key)) Fail(where, "unknown key \"" + key + "\"");
      if (!kinds.count(key)) continue;
      if (!kind.empty()) Fail(where, "\"" + kind + "\" and \"" + key + "\" in one step");
      kind = key;
    }
    if (kind.empty()) Fail(where, "expected one of answer, select, click, close_window");
    const bool busy = e.contains("busy") && Flag(e["busy"], where + ".busy");
    if (kind == "answer") {
      // An answer fails whenever "busy" is present, even when it is false.
      if (e.contains("busy")) Fail(where, "\"busy\" belongs to actions, not to answers");
      const std::string answer = Text(e["answer"], where + ".answer");
      if (answer.empty()) Fail(where + ".answer", "empty answer");
      return ScriptStep::Answer(answer);
    }
    if (kind == "select") {
      const json& v = e["select"];
      // The value is checked as a 64-bit integer before get<int>, so 0 to 15 pass while 16, -1 or
      // 1.5 fail.
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 15)
        Fail(where + ".select", "expected a line number from 0 to 15");
      return ScriptStep::Do(UserAction::Select(v.get<int>()), busy);
    }
    if (kind == "click") {
      const std::string control = Text(e["click"], where + ".click");
      if (control.empty()) Fail(where + ".click", "expected a button name such as \"cmdUpdate\"");
      return ScriptStep::Do(UserAction::Click(control), busy);
    }
    // Only true is accepted; "close_window": false fails.
    if (!Flag(e["close_window"], where + ".close_window"))
      Fail(where + ".close_window", "expected true");
    return ScriptStep::Do(UserAction::CloseWindow(), busy);
  }

  std::vector<DriveChange> Changes(const json& e, const std::string& where) const {
    std::vector<DriveChange> out;
    // A step without "drive" gets an empty list. Either one object or an array of them is read,
    // and an array entry's place carries its index.
    if (!e.contains("drive")) return out;
    const json& v = e["drive"];
    if (v.is_array()) {
      for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(Change(v[i], where + ".drive[" + std::to_string(i) + "]"));
    } else {
      out.push_back(Change(v, where + ".drive"));
    }
    return out;
  }

  DriveChange Change(const json& v, const std::string& where) const {
    if (!v.is_object()) Fail(where, "expected an object with \"name\"");
    DriveChange c;
    // Every key but "name" is optional, and unset fields stay empty so that ApplyDriveChange
    // leaves them alone; "tray": "closed" sets trayOpen false.
    for (const auto& [key, value] : v.items()) {
      const std::string at = where + "." + key;
      if (key == "name") {
        c.drive = Text(value, at);
      } else if (key == "medium") {
        c.medium = Flag(value, at);
      } else if (key == "locked") {
        c.locked = Flag(value, at);
      } else if (key == "tray") {
        const std::string t = Text(value, at);
        if (t != "open" && t != "closed") Fail(at, "expected \"open\" or \"closed\"");
        c.trayOpen = t == "open";
      } else {
        Fail(where, "unknown key \"" + key + "\"");
      }
    }
    // This also catches a "name" given as an empty string.
    if (c.drive.empty()) Fail(where, "\"name\" names the drive, such as \"E:\" or \"#0\"");
    return c;
  }
};

}  // namespace

// The text is parsed as a JSON document first, then walked by a Reader that carries the origin for
// its messages.
ScenarioScript ParseScript(const std::string& text, const std::string& origin) {
  return Reader(origin).Script(*ParseJsonDocument<ScriptError>(text, origin));
}

ScenarioScript ReadScriptFile(const std::string& path) {
  return ParseScript(ReadJsonFileText<ScriptError>(path), path);
}

}  // namespace tarvo::sim
