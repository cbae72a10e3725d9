#pragma once

#include <cstdint>
#include <vector>

// A growable array of doubles whose storage never shrinks. Data holds
// Capacity values, of which the first Count are in use.
struct DoubleArray {
  std::vector<double> Data;
  std::int32_t Count = 0;
  std::int32_t Capacity = 0;

  // Count becomes n. When n exceeds Capacity, the storage grows to exactly n
  // values and keeps the first Count old ones when keep is set; otherwise
  // values beyond the old Count stay as they are. Throws std::bad_alloc when
  // the storage cannot be had. n must not be negative.
  void SetSize(int n, bool keep);
};
