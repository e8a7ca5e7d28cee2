#include "platform/OutcomeNotice.h"

#include <mutex>

namespace tarvo::platform {

namespace {
std::mutex g_mutex;
std::string g_notices;
}  // namespace

void AddOutcomeNotice(const std::string& line) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_notices += line;
  g_notices += '\n';
}

std::string OutcomeNotices() {
  std::lock_guard<std::mutex> lk(g_mutex);
  return g_notices;
}

void ClearOutcomeNotices() {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_notices.clear();
}

}  // namespace tarvo::platform
