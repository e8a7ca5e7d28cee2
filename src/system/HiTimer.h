// Accumulating stopwatch on the platform's high-resolution counter, in seconds.
#pragma once

#include <cstdint>

namespace tarvo {

class HiTimer {
 public:
  HiTimer();
  ~HiTimer();
  HiTimer(const HiTimer&) = default;
  HiTimer& operator=(const HiTimer&) = default;

  void Start(bool reset);
  void Stop();
  void Reset();
  // Length of the current run; 0 when stopped.
  double Peek();
  // Accumulated total, including the current run up to the last reading.
  double Elapsed() const;

  bool Unavailable() const { return unavailable != 0; }
  bool Running() const { return startCount != 0; }

 private:
  std::int64_t frequency;
  std::int64_t startCount;
  std::int64_t stopCount;
  std::int64_t total;
  std::int64_t overhead;
  std::uint8_t unavailable;
};

}  // namespace tarvo
