#pragma once

// Bit flags in an unsigned 32-bit word; bit 0 is the least significant.
// Bit numbers outside 0..31 are never set and change nothing.
bool IsBitSet(int bit, unsigned int value);
void SetBit(int bit, unsigned int& value);
