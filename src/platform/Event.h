// Events: a flag one thread sets and another waits for, with a time limit.
//
// On Linux each event is an eventfd. Under virtual time a wait runs on the
// virtual clock instead, so that a request still pending when its wait ends is
// reproducible and costs no real time. Events come from a fixed table: making
// and closing one allocates nothing.
#pragma once

#include <cstdint>

namespace tarvo::platform {

using EventHandle = void*;  // nullptr: no event

inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kWaitObject0 = 0x00000000u;
inline constexpr std::uint32_t kWaitTimeout = 0x00000102u;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFFu;

// Returns nullptr when no event can be made (also when the context in force
// says none can, MachineFacts in Context.h).
EventHandle CreateEvent(bool manualReset, bool initiallySet);
bool SetEvent(EventHandle event);
bool ResetEvent(EventHandle event);
// Waits until the event is set or `ms` milliseconds have passed (kInfinite: no
// limit). An auto-reset event is cleared by the wait that sees it set.
std::uint32_t WaitForSingleObject(EventHandle event, std::uint32_t ms);
void CloseEvent(EventHandle event);

}  // namespace tarvo::platform
