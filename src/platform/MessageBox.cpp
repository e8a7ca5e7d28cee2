#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace tarvo::platform {

namespace {
std::mutex g_mutex;
MessageBoxHandler g_handler;
}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags) {
  MessageBoxHandler h;
  {
    std::lock_guard<std::mutex> lk(g_mutex);
    h = g_handler;
  }
  if (h) return h(text, caption, flags);
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
  return 1;
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_handler = std::move(handler);
}

}  // namespace tarvo::platform
