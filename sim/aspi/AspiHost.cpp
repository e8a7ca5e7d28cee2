// One registration shared by the process and every simulated ASPI manager it
// loads: a library of its own, so that both see the same one.
#include "aspi/AspiHost.h"

#include <atomic>

namespace {
std::atomic<const TarvoAspiHost*> g_host{nullptr};
}  // namespace

extern "C" {

void TarvoSetAspiHost(const TarvoAspiHost* host) {
  g_host.store(host);
}

const TarvoAspiHost* TarvoGetAspiHost(void) {
  return g_host.load();
}

}  // extern "C"
