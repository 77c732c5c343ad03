// Counts heap allocations by replacing the global operator new. Include it in exactly one source file of
// a benchmark program: the replacement is program-wide by nature, and so is its counter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace lumivane::bench {

inline std::atomic<std::size_t>& AllocationCounter() {
  static std::atomic<std::size_t> count{0};
  return count;
}

inline std::size_t AllocationCount() { return AllocationCounter().load(std::memory_order_relaxed); }

}  // namespace lumivane::bench

void* operator new(std::size_t size) {
  lumivane::bench::AllocationCounter().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
