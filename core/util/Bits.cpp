/*
 * Checks the bit number first, since shifting by 32 or more is undefined.
 */
#include "core/util/Bits.h"

bool IsBitSet(int bit, unsigned int value) {
  if (bit < 0 || bit > 31) return false;
  return ((value >> bit) & 1u) != 0;
}

void SetBit(int bit, unsigned int& value) {
  if (bit < 0 || bit > 31) return;
  value |= 1u << bit;
}
