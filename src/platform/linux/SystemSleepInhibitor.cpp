// The hold on the machine's own sleep and shutdown. Linked only into the real
// program, never into a test.
#include "platform/Context.h"
#include "platform/linux/LogindInhibitor.h"

namespace tarvo::platform {

void UseSystemSleepInhibitor(Context& context) {
  static LogindInhibitor inhibitor;
  context.SetSleepInhibitor(&inhibitor);
}

}  // namespace tarvo::platform
