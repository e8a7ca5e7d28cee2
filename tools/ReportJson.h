// A report of tarvo-pack as JSON text, written by the program's own JSON
// writer (platform/JsonWriter.h), so that tarvo-pack inspect --json reads as
// tarvo --list --json and tarvo --update --json do.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tarvo::pack {

// The report's keys in their order; texts, whole numbers, true, false and
// null (a report holds nothing else). Ends with a line feed.
std::string WriteReportJson(const nlohmann::ordered_json& report);

}  // namespace tarvo::pack
