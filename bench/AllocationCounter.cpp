/*
 * Replaces the global operator new and delete for the whole process so that heap allocations can
 * be counted per thread. Every new form goes through Allocate or AllocateAligned. These add to
 * thread-local counters only while this thread's flag is on, then take memory from malloc or
 * aligned_alloc. Start zeroes the counters and turns the flag on, Stop turns it off, and Paused
 * switches it off for a scope.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace tarvo::bench {

namespace {
// Thread-local, so allocations on other threads never reach this thread's counts.
thread_local bool t_counting = false;
thread_local std::uint64_t t_count = 0;
thread_local std::uint64_t t_bytes = 0;

void* Allocate(std::size_t size) {
  if (t_counting) {
    ++t_count;
    t_bytes += size;
  }
  // A zero-size request asks malloc for 1 byte, so `new` of size 0 does not get null and throw.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (t_counting) {
    ++t_count;
    t_bytes += size;
  }
  const auto a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, e.g. size 100 at 64 gives 128, while Bytes records
  // the 100 asked for.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void AllocationCounter::Start() {
  t_count = 0;
  t_bytes = 0;
  t_counting = true;
}
void AllocationCounter::Stop() {
  t_counting = false;
}
bool AllocationCounter::Counting() {
  return t_counting;
}
std::uint64_t AllocationCounter::Count() {
  return t_count;
}
std::uint64_t AllocationCounter::Bytes() {
  return t_bytes;
}

// Keeps the previous flag, so a nested Paused restores the outer state rather than turning
// counting on.
AllocationCounter::Paused::Paused() : was_(t_counting) {
  t_counting = false;
}
AllocationCounter::Paused::~Paused() {
  t_counting = was_;
}

}  // namespace tarvo::bench

using tarvo::bench::Allocate;
using tarvo::bench::AllocateAligned;

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow forms turn Allocate's bad_alloc into a null return.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  // Both malloc and aligned_alloc memory is released with std::free, so every delete form, sized
  // or aligned, does only this.
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
