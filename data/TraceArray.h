#pragma once

#include <cstdint>
#include <memory>

#include "data/Trace.h"

// The growable list of traces shared by all documents. Every allocated
// record is constructed; an appended record is the next never-used one.
struct TraceArray {
  // Capacity records, the first Count in use; replaced by SetSize when it grows and by Free.
  std::unique_ptr<Trace[]> Data;
  std::int32_t Count = 0;
  std::int32_t Capacity = 0;

  // Count becomes n; when n exceeds Capacity exactly n records are
  // allocated, the first Count old ones copied when keep is set.
  void SetSize(int n, bool keep);
  void Free();
  // Trace k of the user interface, 1-based.
  Trace& operator[](int k) { return Data[k - 1]; }
};
