/*
 * Growth copies the kept records into new storage and destroys the old ones, so a reference to a
 * trace does not outlive it.
 */
#include "data/TraceArray.h"

#include <cassert>

void TraceArray::SetSize(int n, bool keep) {
  assert(n >= 0);
  if (n > Capacity) {
    auto grown = std::make_unique<Trace[]>(n);
    if (keep)
      for (int i = 0; i < Count; ++i) grown[i] = Data[i];
    Data = std::move(grown);
    Capacity = n;
  }
  Count = n;
}

void TraceArray::Free() {
  Data.reset();
  Count = 0;
  Capacity = 0;
}
