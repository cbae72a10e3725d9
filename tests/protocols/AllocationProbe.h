#pragma once

#include <cstddef>

// Records the largest single request to the global operator new while it
// lives, and the sum of all requests, so that a test can show that a reader
// refused a count before it allocated room for it, or what a read costs.
class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  std::size_t Largest() const;
  std::size_t Total() const;
};
