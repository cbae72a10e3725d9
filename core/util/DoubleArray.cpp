/*
 * Resizes by moving Count, and reallocates only beyond Capacity.
 */
#include "core/util/DoubleArray.h"

#include <algorithm>
#include <cassert>

void DoubleArray::SetSize(int n, bool keep) {
  assert(n >= 0);
  assert(Count >= 0 && Capacity >= 0 && static_cast<std::size_t>(Capacity) == Data.size());
  if (n > Capacity) {
    // Allocated before any member changes, so a throw leaves the array intact; values not copied
    // are zero.
    std::vector<double> grown(static_cast<std::size_t>(n));
    if (keep && Count > 0) std::copy_n(Data.begin(), std::min(Count, Capacity), grown.begin());
    Data = std::move(grown);
    Capacity = n;
  }
  Count = n;
}
