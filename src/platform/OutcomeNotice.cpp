/*
 * Keeps one line per subject in a list for the whole process, guarded by a mutex, so that any
 * thread may set a notice while another reads them all.
 */
#include "platform/OutcomeNotice.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo::platform {

namespace {
std::mutex g_mutex;
// Subject and line, in the order the subjects first appeared.
std::vector<std::pair<std::string, std::string>> g_notices;
}  // namespace

void SetOutcomeNotice(const std::string& subject, const std::string& line) {
  std::lock_guard<std::mutex> lk(g_mutex);
  // Linear search by subject: a known subject keeps its place and only its line changes.
  auto it = std::find_if(g_notices.begin(), g_notices.end(),
                         [&](const auto& notice) { return notice.first == subject; });
  if (it == g_notices.end())
    g_notices.emplace_back(subject, line);
  else
    it->second = line;
}

std::string OutcomeNotices() {
  std::lock_guard<std::mutex> lk(g_mutex);
  std::string out;
  for (const auto& notice : g_notices) out += notice.second + '\n';
  return out;
}

void ClearOutcomeNotices() {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_notices.clear();
}

}  // namespace tarvo::platform
