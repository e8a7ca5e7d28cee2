/*
 * Windows-style events on Linux: a fixed table of 64 slots, each holding an eventfd, a set flag
 * and a Signal, reached through handles that pack a slot index and a generation. CreateEvent
 * claims a free slot under the table lock. SetEvent, ResetEvent and WaitForSingleObject take only
 * the slot's own mutex. CloseEvent takes the table lock and then the slot lock, the same order
 * CreateEvent uses. A wait sleeps on the Signal when a virtual scheduler is attached and otherwise
 * polls the eventfd with the lock released.
 */
#include "platform/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Signal.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::platform {

namespace {

constexpr std::size_t kMaxEvents = 64;

// set is the state callers see. The eventfd counter mirrors it (nonzero while set) so poll can
// wait on it. generation is bumped each time CreateEvent reuses the slot.
struct EventSlot {
  std::mutex m;
  Signal signal;
  bool used = false;
  bool manualReset = false;
  bool set = false;
  int fd = -1;
  std::uintptr_t generation = 0;
};

std::mutex g_table;
EventSlot g_slots[kMaxEvents];

// A handle names a slot and the slot's generation, so that a late SetEvent on
// a closed event cannot set the next event made in the same slot.
constexpr std::uintptr_t kIndexBits = 7;
static_assert(kMaxEvents < (1u << kIndexBits));

EventHandle MakeHandle(std::size_t index, std::uintptr_t generation) {
  // The index is stored plus one so that no handle is null: slot 2 at generation 3 gives (3 << 7)
  // | 3 = 387.
  return reinterpret_cast<EventHandle>((generation << kIndexBits) | (index + 1));
}

// The caller locks the slot and checks Current() before using it.
EventSlot* Slot(EventHandle event) {
  auto value = reinterpret_cast<std::uintptr_t>(event);
  // 387 & 127 = 3 selects g_slots[2]; index 0 (a null handle) or an index above 64 is refused
  // before any lock is taken.
  std::uintptr_t index = value & ((1u << kIndexBits) - 1);
  if (index == 0 || index > kMaxEvents) return nullptr;
  return &g_slots[index - 1];
}

bool Current(const EventSlot& slot, EventHandle event) {
  // 387 >> 7 = 3 must equal the slot's generation, so a closed slot, or one reopened since the
  // handle was made, does not match.
  return slot.used && (reinterpret_cast<std::uintptr_t>(event) >> kIndexBits) == slot.generation;
}

void Drain(int fd) {
  std::uint64_t count;
  // The eventfd is non-blocking and not in semaphore mode, so the first read zeroes the counter
  // and the next one fails with EAGAIN, which ends the loop.
  while (read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
}

bool InVirtualTime() {
  VirtualScheduler* s = VirtualScheduler::Current();
  return s && s->IsAttached();
}

}  // namespace

EventHandle CreateEvent(bool manualReset, bool initiallySet) {
  if (!CurrentContext().Machine().eventsAvailable) return nullptr;
  std::lock_guard<std::mutex> table(g_table);
  for (std::size_t i = 0; i < kMaxEvents; ++i) {
    EventSlot& slot = g_slots[i];
    std::lock_guard<std::mutex> lk(slot.m);
    if (slot.used) continue;
    int fd = eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) return nullptr;
    slot.used = true;
    slot.manualReset = manualReset;
    slot.set = initiallySet;
    slot.fd = fd;
    // Keep generations small enough for the handle on every pointer width.
    slot.generation = (slot.generation + 1) & 0xFFFFFF;
    return MakeHandle(i, slot.generation);
  }
  return nullptr;
}

bool SetEvent(EventHandle event) {
  EventSlot* slot = Slot(event);
  if (!slot) return false;
  std::lock_guard<std::mutex> lk(slot->m);
  if (!Current(*slot, event)) return false;
  // Writing only when the event goes from clear to set keeps the counter from growing. Waiters are
  // notified even when the event was already set.
  if (!slot->set) {
    slot->set = true;
    std::uint64_t one = 1;
    if (write(slot->fd, &one, sizeof one) < 0) return false;
  }
  slot->signal.NotifyAll();
  return true;
}

bool ResetEvent(EventHandle event) {
  EventSlot* slot = Slot(event);
  if (!slot) return false;
  std::lock_guard<std::mutex> lk(slot->m);
  if (!Current(*slot, event)) return false;
  slot->set = false;
  Drain(slot->fd);
  return true;
}

std::uint32_t WaitForSingleObject(EventHandle event, std::uint32_t ms) {
  EventSlot* slot = Slot(event);
  if (!slot) return kWaitFailed;
  // The deadline is fixed before the mutex is taken, so time spent waiting for the lock counts
  // against ms; kInfinite gives -1, meaning no deadline.
  std::int64_t deadline = ms == kInfinite ? -1 : NowNs() + static_cast<std::int64_t>(ms) * 1000000;
  std::unique_lock<std::mutex> lk(slot->m);
  if (!Current(*slot, event)) return kWaitFailed;
  // A manual-reset event stays set for every waiter. An auto-reset event is cleared by the first
  // waiter that returns, while it holds the slot lock.
  auto consume = [&] {
    if (!slot->manualReset) {
      slot->set = false;
      Drain(slot->fd);
    }
    return kWaitObject0;
  };
  if (InVirtualTime()) {
    bool set = slot->signal.WaitUntil(
        lk, [&] { return slot->set; }, deadline);
    return set ? consume() : kWaitTimeout;
  }
  while (!slot->set) {
    int timeout = -1;
    if (deadline >= 0) {
      std::int64_t left = deadline - NowNs();
      if (left <= 0) return kWaitTimeout;
      // Round up so that the wait never ends early.
      std::int64_t leftMs = (left + 999999) / 1000000;
      // For example, 1,500,000 ns left rounds up to 2 ms. A wait longer than an int can hold is
      // cut to 0x7FFFFFFF ms, and the loop polls again afterwards.
      timeout = leftMs > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(leftMs);
    }
    int fd = slot->fd;
    // The lock is dropped during poll so that SetEvent and ResetEvent can run. After relocking,
    // the loop checks set again, because the poll may have timed out or been interrupted, or
    // another waiter may have consumed the event.
    lk.unlock();
    pollfd p{fd, POLLIN, 0};
    int rc = poll(&p, 1, timeout);
    lk.lock();
    if (rc < 0 && errno != EINTR) return kWaitFailed;
  }
  return consume();
}

void CloseEvent(EventHandle event) {
  EventSlot* slot = Slot(event);
  if (!slot) return;
  std::lock_guard<std::mutex> table(g_table);
  std::lock_guard<std::mutex> lk(slot->m);
  // The generation is left unchanged here; the next CreateEvent of this slot bumps it, so old
  // handles stop matching.
  if (!Current(*slot, event)) return;
  close(slot->fd);
  slot->fd = -1;
  slot->used = false;
  slot->set = false;
}

}  // namespace tarvo::platform
