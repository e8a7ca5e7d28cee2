/*
 * Starts threads that, when a virtual scheduler is current, join it before running fn and leave it
 * afterwards.
 */
#include "platform/Thread.h"

#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::platform {

std::thread StartThread(std::function<void()> fn) {
  VirtualScheduler* s = VirtualScheduler::Current();
  if (!s) return std::thread(std::move(fn));
  // Reserving here, on the starting thread, registers the new thread with the scheduler before it
  // can run.
  int id = s->Reserve();
  return std::thread([s, id, fn = std::move(fn)] {
    s->Attach(id);
    fn();
    s->Detach();
  });
}

}  // namespace tarvo::platform
