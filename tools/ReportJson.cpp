/*
 * Turns a report into JSON text by walking it depth first into platform::JsonWriter, so the output
 * has the same shape as the program's own JSON.
 */
#include "ReportJson.h"

#include "platform/JsonWriter.h"

namespace tarvo::pack {

namespace {

void Write(platform::JsonWriter& w, const nlohmann::ordered_json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::object:
      w.BeginObject();
      // Keys are written in insertion order, as ordered_json keeps them.
      for (const auto& [key, child] : v.items()) {
        w.Key(key);
        Write(w, child);
      }
      w.EndObject();
      break;
    case nlohmann::json::value_t::array:
      w.BeginArray();
      for (const auto& child : v) Write(w, child);
      w.EndArray();
      break;
    case nlohmann::json::value_t::string:
      w.String(v.get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::boolean:
      w.Bool(v.get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      // Both integer kinds are written through the one signed 64-bit call.
      w.Int(v.get<std::int64_t>());
      break;
    default:
      // Null, and what a report never holds.
      w.Null();
      break;
  }
}

}  // namespace

std::string WriteReportJson(const nlohmann::ordered_json& report) {
  platform::JsonWriter w;
  Write(w, report);
  return w.Take();
}

}  // namespace tarvo::pack
