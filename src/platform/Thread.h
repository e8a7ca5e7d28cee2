// Starting a thread that takes part in virtual time when it is on.
#pragma once

#include <functional>
#include <thread>

namespace tarvo::platform {

// Starts fn on a new thread. Under virtual time the thread is registered with
// the scheduler before it starts, runs only when scheduled and leaves the
// scheduler when fn returns.
std::thread StartThread(std::function<void()> fn);

}  // namespace tarvo::platform
