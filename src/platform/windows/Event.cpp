// Events on Windows: kernel event objects (CreateEventA, SetEvent,
// WaitForSingleObject, CloseHandle). A handle is the system's own, so that an
// ASPI manager can set it with the system's SetEvent.
//
// Under virtual time a wait runs on the virtual clock: the event's state stays
// in the kernel object and the waiter looks at it without waiting, blocking on
// the scheduler in between. Every event shares one wake-up channel; a waiter
// woken for another event looks again and blocks again.
#include "platform/Event.h"

#include <mutex>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Signal.h"
#include "platform/simulated/VirtualScheduler.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {

static_assert(kInfinite == INFINITE);
static_assert(kWaitObject0 == WAIT_OBJECT_0);
static_assert(kWaitTimeout == WAIT_TIMEOUT);
static_assert(kWaitFailed == WAIT_FAILED);

namespace {

std::mutex g_mutex;
Signal g_changed;

HANDLE Native(EventHandle event) {
  return static_cast<HANDLE>(event);
}

bool InVirtualTime() {
  VirtualScheduler* s = VirtualScheduler::Current();
  return s && s->IsAttached();
}

}  // namespace

EventHandle CreateEvent(bool manualReset, bool initiallySet) {
  if (!CurrentContext().Machine().eventsAvailable) return nullptr;
  return ::CreateEventA(nullptr, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, nullptr);
}

bool SetEvent(EventHandle event) {
  if (!event) return false;
  std::lock_guard<std::mutex> lk(g_mutex);
  if (!::SetEvent(Native(event))) return false;
  g_changed.NotifyAll();
  return true;
}

bool ResetEvent(EventHandle event) {
  if (!event) return false;
  return ::ResetEvent(Native(event)) != 0;
}

std::uint32_t WaitForSingleObject(EventHandle event, std::uint32_t ms) {
  if (!event) return kWaitFailed;
  if (!InVirtualTime()) return ::WaitForSingleObject(Native(event), ms);

  const std::int64_t deadline =
      ms == kInfinite ? -1 : NowNs() + static_cast<std::int64_t>(ms) * 1000000;
  std::unique_lock<std::mutex> lk(g_mutex);
  DWORD result = WAIT_TIMEOUT;
  // A zero wait consumes an auto-reset event exactly as a real wait does.
  g_changed.WaitUntil(
      lk,
      [&] {
        result = ::WaitForSingleObject(Native(event), 0);
        return result != WAIT_TIMEOUT;
      },
      deadline);
  return result;
}

void CloseEvent(EventHandle event) {
  if (event) ::CloseHandle(Native(event));
}

}  // namespace tarvo::platform
