#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/Context.h"

namespace tarvo::platform {

int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags) {
  // Called without a lock held: the handler runs a modal loop.
  const MessageBoxHandler h = CurrentContext().GetMessageBoxHandler();
  if (h) return h(text, caption, flags);
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
  return 1;
}

}  // namespace tarvo::platform
