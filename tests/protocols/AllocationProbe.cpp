/*
 * Replaces the program's global allocation operators with malloc and free, and records request
 * sizes while a probe is alive. The figures are shared by the whole program, so probes must not
 * overlap: a second constructor resets them, and the first destructor stops the recording.
 */
#include "tests/protocols/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> armed{false};
std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> total{0};
}  // namespace

AllocationProbe::AllocationProbe() {
  largest = 0;
  total = 0;
  armed = true;
}

AllocationProbe::~AllocationProbe() { armed = false; }

std::size_t AllocationProbe::Largest() const { return largest; }

std::size_t AllocationProbe::Total() const { return total; }

void* operator new(std::size_t size) {
  if (armed) {
    total += size;
    std::size_t seen = largest;
    // A failed exchange reloads seen, so the loop ends once some thread has stored a size at least
    // this large.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Arrays too, which the sanitizer's own operator new[] would otherwise take.
void* operator new[](std::size_t size) { return operator new(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
