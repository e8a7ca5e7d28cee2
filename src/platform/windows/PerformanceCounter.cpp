#include "platform/windows/PerformanceCounter.h"

#include "platform/windows/WindowsApi.h"

namespace tarvo::platform::win32 {

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;

// The frequency is fixed while the system runs: asked once. 0: no counter.
std::int64_t Frequency() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f;
    if (!::QueryPerformanceFrequency(&f) || f.QuadPart <= 0) return std::int64_t{0};
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  return frequency;
}

}  // namespace

bool PerformanceCounterAvailable() {
  return Frequency() != 0;
}

std::int64_t PerformanceCounterNs() {
  const std::int64_t f = Frequency();
  // Without a counter: the millisecond tick count, which every Windows has.
  if (f == 0) return static_cast<std::int64_t>(::GetTickCount()) * 1000000;
  LARGE_INTEGER c;
  ::QueryPerformanceCounter(&c);
  const std::int64_t ticks = c.QuadPart;
  // Whole seconds and the rest apart, so that the product cannot overflow.
  return ticks / f * kNsPerSecond + ticks % f * kNsPerSecond / f;
}

void SleepNs(std::int64_t ns) {
  if (ns <= 0) return;
  std::int64_t ms = (ns + 999999) / 1000000;
  // INFINITE (0xFFFFFFFF) would never return: long sleeps go in pieces.
  while (ms > 0) {
    const DWORD piece = ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(ms);
    ::Sleep(piece);
    ms -= piece;
  }
}

}  // namespace tarvo::platform::win32
