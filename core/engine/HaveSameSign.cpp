/*
 * Stops at the first negative product; zero or NaN products pass.
 */
#include "core/engine/HaveSameSign.h"

bool HaveSameSign(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[i] * b[i] < 0.0) return false;
  return true;
}
