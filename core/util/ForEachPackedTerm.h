#pragma once

#include <cassert>

// Walks a packed-real list of n terms: a real term takes one place, a complex
// pair two consecutive places with isReal false at the first. A last place
// that would start a pair has no partner and counts as real. Calls real(k)
// for the real term at k and pair(k) for the pair at k, k + 1, in order.
template <typename Real, typename Pair>
void ForEachPackedTerm(int n, const bool* isReal, Real&& real, Pair&& pair) {
  assert(n <= 0 || isReal != nullptr);
  for (int k = 0; k < n;) {
    if (isReal[k] || k + 1 >= n) {
      real(k);
      k += 1;
    } else {
      pair(k);
      k += 2;
    }
  }
}
