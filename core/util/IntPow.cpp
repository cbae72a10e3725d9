/*
 * Squares x once per bit of n: x^5 becomes x times x^4.
 */
#include "core/util/IntPow.h"

unsigned int IntPow(unsigned int x, int n) {
  unsigned int result = 1;
  for (; n > 0; n >>= 1) {
    if (n & 1) result *= x;
    x *= x;
  }
  return result;
}
