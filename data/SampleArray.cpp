/*
 * Resizes, copies and exchanges sample storage. Assignment goes through SetSize without keeping,
 * so it reuses storage that is large enough, while Swap copies no samples.
 */
#include "data/SampleArray.h"

#include <algorithm>
#include <cassert>
#include <utility>

void SampleArray::SetSize(int n, bool keep) {
  assert(n >= 0);
  if (n > Capacity) {
    // make_unique zeroes the new storage, so samples past the kept ones start at 0; without growth
    // they keep whatever was stored there before.
    auto grown = std::make_unique<std::int16_t[]>(n);
    if (keep && Count > 0) std::copy(Data.get(), Data.get() + Count, grown.get());
    Data = std::move(grown);
    Capacity = n;
  }
  Count = n;
}

SampleArray& SampleArray::operator=(const SampleArray& other) {
  if (this == &other) return *this;
  SetSize(other.Count, false);
  if (other.Count > 0) std::copy(other.Data.get(), other.Data.get() + other.Count, Data.get());
  return *this;
}

void SampleArray::Swap(SampleArray& other) noexcept {
  std::swap(Data, other.Data);
  std::swap(Count, other.Count);
  std::swap(Capacity, other.Capacity);
}
