// JSON parsing for the files the tools read (package descriptions, drives
// files, scripts): a key given twice in one object is refused instead of the
// last one silently winning. A second "rules": [] would otherwise turn an
// image restricted to one model into one that accepts every drive.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace tarvo::json_check {

// Where a value sits, as the readers name it: "images[0].rules[1].low";
// the empty text at the top level.
inline std::string JoinPath(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// Parses text like nlohmann::json::parse (throwing its parse_error on bad
// syntax); a duplicate key calls duplicate(where, key), which must throw.
// `where` names the object holding the key.
inline nlohmann::json ParseUniqueKeys(
    const std::string& text,
    const std::function<void(const std::string& where, const std::string& key)>& duplicate) {
  struct Frame {
    bool array = false;
    std::string path;            // this object's or array's place
    std::size_t elements = 0;    // arrays: elements seen so far
    std::set<std::string> keys;  // objects: keys seen so far
    std::string key;             // objects: the key whose value comes next
  };
  std::vector<Frame> frames;
  // The place of the value that starts now, counting it in its array.
  auto placeOfNext = [&]() -> std::string {
    if (frames.empty()) return "";
    Frame& parent = frames.back();
    if (parent.array) return parent.path + "[" + std::to_string(parent.elements++) + "]";
    return JoinPath(parent.path, parent.key);
  };
  using Event = nlohmann::json::parse_event_t;
  return nlohmann::json::parse(text, [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start: {
        Frame f;
        f.array = event == Event::array_start;
        f.path = placeOfNext();
        frames.push_back(std::move(f));
        break;
      }
      case Event::object_end:
      case Event::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case Event::key: {
        Frame& object = frames.back();
        const std::string& key = parsed.get_ref<const std::string&>();
        if (!object.keys.insert(key).second) duplicate(object.path, key);
        object.key = key;
        break;
      }
      case Event::value:
        placeOfNext();
        break;
    }
    return true;
  });
}

}  // namespace tarvo::json_check
