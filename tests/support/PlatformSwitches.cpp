/*
 * Each switch copies the current context's machine facts, changes one field and stores the whole
 * set back. The change lasts until it is switched back or that context is replaced.
 */
#include "tests/support/PlatformSwitches.h"

#include "platform/Context.h"

namespace tarvo::test {

namespace {
template <class Change>
void ChangeMachine(Change change) {
  platform::Context& context = platform::CurrentContext();
  platform::MachineFacts machine = context.Machine();
  change(machine);
  context.SetMachine(machine);
}
}  // namespace

void SetCounterAvailable(bool available) {
  ChangeMachine([&](platform::MachineFacts& m) { m.counterAvailable = available; });
}

void SetEventCreationFails(bool fails) {
  // The facts say whether events are available, so a failing switch stores the inverse.
  ChangeMachine([&](platform::MachineFacts& m) { m.eventsAvailable = !fails; });
}

void SetPlatformIdOverride(std::int64_t id) {
  ChangeMachine([&](platform::MachineFacts& m) { m.platformId = id; });
}

}  // namespace tarvo::test
