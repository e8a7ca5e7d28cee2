// Counts heap allocations made by the calling thread while counting is on.
// The executable that links AllocationCounter.cpp replaces the global
// operator new for the whole process.
#pragma once

#include <cstdint>

namespace tarvo::bench {

class AllocationCounter {
 public:
  static void Start();  // zeroes this thread's counts and counts from now on
  static void Stop();
  static bool Counting();
  static std::uint64_t Count();  // allocations since Start
  static std::uint64_t Bytes();

  // Stops counting for a scope, e.g. while the simulated drive works: its
  // bookkeeping is not the host's.
  class Paused {
   public:
    Paused();
    ~Paused();
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

   private:
    bool was_;
  };
};

}  // namespace tarvo::bench
