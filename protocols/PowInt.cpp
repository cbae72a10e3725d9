#include "protocols/PowInt.h"

double PowInt(double x, int n) {
  // The magnitude of n as unsigned, so that the most negative int has one.
  unsigned int bits = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  double result = 1.0;
  while (bits != 0) {
    if (bits & 1u) result *= x;
    x *= x;
    bits >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}
