// Reading the simulator's JSON files (drives files, scripts): every value is
// checked for its kind, and a wrong one throws Error naming the file, the
// place and the problem.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "StrictJson.h"

namespace tarvo::sim {

template <class Error>
class JsonFields {
 public:
  using json = nlohmann::json;

  explicit JsonFields(std::string origin) : origin_(std::move(origin)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Error(origin_ + ": " + where + ": " + what);
  }

  void OnlyKeys(const json& object, const std::string& where,
                const std::set<std::string>& allowed) const {
    if (!object.is_object()) Fail(where, "expected an object");
    for (const auto& [key, value] : object.items())
      if (!allowed.count(key)) Fail(where, "unknown key \"" + key + "\"");
  }

  std::string Text(const json& v, const std::string& where) const {
    if (!v.is_string()) Fail(where, "expected a text");
    return v.get<std::string>();
  }

  bool Flag(const json& v, const std::string& where) const {
    if (!v.is_boolean()) Fail(where, "expected true or false");
    return v.get<bool>();
  }

 private:
  std::string origin_;
};

// The document in text, or Error naming origin and where the syntax fails,
// which number is too large, which key is given twice or where the nesting
// goes deeper than any of the files needs.
template <class Error>
json_check::StrictDocument ParseJsonDocument(const std::string& text, const std::string& origin) {
  try {
    return json_check::ParseStrictJson(
        text,
        [&](const std::string& where, const std::string& key) {
          JsonFields<Error>(origin).Fail(where.empty() ? "top level" : where,
                                         "duplicate key \"" + key + "\"");
        },
        [&](const std::string& place) {
          throw Error(origin + ": " + json_check::TooDeepText(place));
        });
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number too large for any type (out_of_range).
    throw Error(origin + ": " + e.what());
  }
}

// The whole file as text, or Error when it cannot be read. A FIFO or device
// would block the reading: only a regular file is opened.
template <class Error>
std::string ReadJsonFileText(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    throw Error(path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarvo::sim
