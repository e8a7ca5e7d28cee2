#include "platform/System.h"

#include <atomic>

#if defined(_WIN32)
#include "platform/windows/WindowsVersion.h"
#endif

namespace tarvo::platform {

namespace {
std::atomic<std::int64_t> g_platformOverride{-1};

class RefusingPower final : public PowerBackend {
 public:
  bool OpenProcessToken() override { return false; }
  std::uint32_t EnableShutdownPrivilege() override { return kErrorNotAllAssigned; }
  bool ExitSystem(std::uint32_t) override { return false; }
};

RefusingPower g_refusing;
std::atomic<PowerBackend*> g_power{nullptr};
}  // namespace

std::uint32_t GetPlatformId() {
  std::int64_t o = g_platformOverride.load();
  if (o >= 0) return static_cast<std::uint32_t>(o);
#if defined(_WIN32)
  return win32::WindowsPlatformId();
#else
  return kPlatformWin32NT;
#endif
}

void SetPlatformIdOverride(std::int64_t id) {
  g_platformOverride.store(id);
}

void SetPowerBackend(PowerBackend* backend) {
  g_power.store(backend);
}

PowerBackend& Power() {
  PowerBackend* p = g_power.load();
  return p ? *p : g_refusing;
}

}  // namespace tarvo::platform
