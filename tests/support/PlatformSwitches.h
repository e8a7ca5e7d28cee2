// What the tests need of a machine but cannot have: no performance counter,
// no event handle left, another platform family. Each switch changes the
// machine facts of the platform context in force; a test that installs a
// context of its own (platform::ScopedContext) has them undone with it,
// others switch back themselves. Production code never links these.
#pragma once

#include <cstdint>

namespace tarvo::test {

// Makes the counter look absent, as on a system without one.
void SetCounterAvailable(bool available);
// Makes every CreateEvent fail, as on a system out of handles.
void SetEventCreationFails(bool fails);
// Pretends to be another platform family (negative: the system's own).
void SetPlatformIdOverride(std::int64_t id);

}  // namespace tarvo::test
