// The simulated ASPI manager's side of the virtual bus: which adapters and
// devices answer, carrying out commands, and the completion threads.
#include <algorithm>

#include "VirtualBus.h"
#include "platform/Event.h"
#include "platform/Library.h"
#include "platform/Thread.h"

namespace tarvo::sim {

const VirtualBus::Entry* VirtualBus::AspiEntry(int adapter, int target, int lun) const {
  // ASPI addresses a device by adapter, target and lun; the path plays no part.
  for (const Entry& e : entries_)
    if (e.address && (*e.address)[0] == adapter && (*e.address)[2] == target &&
        (*e.address)[3] == lun)
      return &e;
  return nullptr;
}

int VirtualBus::AspiAdapterCount() const {
  if (aspi_.adapters >= 0) return aspi_.adapters;
  int highest = -1;
  for (const Entry& e : entries_)
    if (e.address) highest = std::max(highest, (*e.address)[0]);
  return highest + 1;
}

void VirtualBus::RunAsync(void (*fn)(void*), void* arg) {
  std::lock_guard<std::mutex> lk(asyncMutex_);
  // Threads that finished have left the scheduler; joining them is quick.
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
  ++pending_;
  // The manager may be unloaded while its request is pending; its code must
  // stay mapped until the completion has run.
  platform::LibraryHandle library = platform::LoadLibraryOf(reinterpret_cast<void*>(fn));
  Worker& w = workers_.emplace_back();
  Worker* self = &w;
  w.thread = platform::StartThread([this, fn, arg, self, library] {
    fn(arg);
    platform::FreeLibrary(library);
    std::lock_guard<std::mutex> done(asyncMutex_);
    self->done = true;
    --pending_;
    idle_.NotifyAll();
  });
}

void VirtualBus::WaitIdle() {
  std::list<Worker> finished;
  {
    std::unique_lock<std::mutex> lk(asyncMutex_);
    idle_.WaitUntil(
        lk, [this] { return pending_ == 0; }, -1);
    finished.swap(workers_);
  }
  for (Worker& w : finished) w.thread.join();
}

std::uint8_t VirtualBus::HostSupportStatus(void* context) {
  return static_cast<VirtualBus*>(context)->aspi_.supportStatus;
}

std::uint8_t VirtualBus::HostAdapterCount(void* context) {
  return static_cast<std::uint8_t>(static_cast<VirtualBus*>(context)->AspiAdapterCount());
}

int VirtualBus::HostAdapterPresent(void* context, std::uint8_t adapter) {
  auto* bus = static_cast<VirtualBus*>(context);
  return adapter < bus->AspiAdapterCount() && adapter != bus->aspi_.failingAdapter;
}

int VirtualBus::HostDeviceType(void* context, std::uint8_t adapter, std::uint8_t target,
                               std::uint8_t lun) {
  const Entry* e = static_cast<VirtualBus*>(context)->AspiEntry(adapter, target, lun);
  if (!e) return -1;
  return e->drive ? 0x05 : 0x00;  // CD/DVD device, or a disk
}

int VirtualBus::HostExecute(void* context, const TarvoAspiCommand* c) {
  const Entry* e = static_cast<VirtualBus*>(context)->AspiEntry(c->adapter, c->target, c->lun);
  if (!e || !e->drive) return kTarvoAspiNoAnswer;
  std::uint8_t sense[kFixedSenseSize];
  DriveReply r = e->drive->Execute(c->cdb, c->direction, c->data, c->length, sense);
  if (r.transportFailure) return kTarvoAspiNoAnswer;
  if (r.senseKey == 0) return kTarvoAspiGood;
  std::copy_n(sense, std::min<std::size_t>(c->senseLength, sizeof sense), c->sense);
  return kTarvoAspiCheckCondition;
}

void VirtualBus::HostRunAsync(void* context, void (*fn)(void*), void* arg) {
  static_cast<VirtualBus*>(context)->RunAsync(fn, arg);
}

void VirtualBus::HostSetEvent(void*, void* event) {
  platform::SetEvent(event);
}

}  // namespace tarvo::sim
