// How far a firmware download has come, for a display on another thread: the
// step it is in, the steps it has entered, and the blocks of the current
// pass done out of how many.
// The download functions write it on the flash worker; the command line's
// progress display reads it on the main thread's timer. Lock-free atomics
// only: writing costs the download no lock and no allocation, and a reader
// sees each value whole (the three may be a block apart, which a display
// does not mind).
#pragma once

#include <atomic>
#include <cstdint>

namespace tarvo {

enum class DownloadPhase : std::uint8_t {
  kNotStarted,
  kIdentify,    // readiness, stop, the flash identification
  kProfile,     // the flash-profile upload
  kWriting,     // the blocks (on the verified path each one read back)
  kCommitting,  // the commit (vendor end, or the pause and WRITE BUFFER commit)
  kWritten,     // the download ended well
  kFailed,      // the download failed (LastStep says in which step)
};

class DownloadProgress {
 public:
  void Enter(DownloadPhase phase) {
    entered_.fetch_or(Bit(phase), std::memory_order_relaxed);
    phase_.store(phase, std::memory_order_relaxed);
  }
  // A pass over `total` blocks begins.
  void StartPass(std::uint32_t total) {
    done_.store(0, std::memory_order_relaxed);
    total_.store(total, std::memory_order_relaxed);
    Enter(DownloadPhase::kWriting);
  }
  void BlocksDone(std::uint32_t done) { done_.store(done, std::memory_order_relaxed); }
  // The download has ended, well or not, at `nowNs` (the platform clock).
  void End(bool ok, std::int64_t nowNs) {
    endNs_.store(nowNs, std::memory_order_relaxed);
    ended_.store(ok ? DownloadPhase::kWritten : DownloadPhase::kFailed, std::memory_order_relaxed);
  }

  // The step now, or how the download ended.
  DownloadPhase Phase() const {
    const DownloadPhase ended = ended_.load(std::memory_order_relaxed);
    return ended != DownloadPhase::kNotStarted ? ended : LastStep();
  }
  // The last step the download entered: where a failed one stopped.
  DownloadPhase LastStep() const { return phase_.load(std::memory_order_relaxed); }
  // Whether the download has entered `phase`, however briefly: a display
  // that looks now and then may have missed it.
  bool Entered(DownloadPhase phase) const {
    return (entered_.load(std::memory_order_relaxed) & Bit(phase)) != 0;
  }
  // When the download ended; 0 while it has not.
  std::int64_t EndNs() const { return endNs_.load(std::memory_order_relaxed); }
  // Whole per cent of the current pass, 0 to 100.
  int Percent() const {
    const std::uint32_t total = total_.load(std::memory_order_relaxed);
    const std::uint32_t done = done_.load(std::memory_order_relaxed);
    if (total == 0) return 0;
    return static_cast<int>(static_cast<std::uint64_t>(done < total ? done : total) * 100 / total);
  }

 private:
  static constexpr std::uint8_t Bit(DownloadPhase phase) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase));
  }

  std::atomic<DownloadPhase> phase_{DownloadPhase::kNotStarted};
  std::atomic<std::uint8_t> entered_{0};
  std::atomic<DownloadPhase> ended_{DownloadPhase::kNotStarted};
  std::atomic<std::uint32_t> done_{0};
  std::atomic<std::uint32_t> total_{0};
  std::atomic<std::int64_t> endNs_{0};

  static_assert(std::atomic<DownloadPhase>::is_always_lock_free);
  static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
  static_assert(std::atomic<std::int64_t>::is_always_lock_free);
};

}  // namespace tarvo
