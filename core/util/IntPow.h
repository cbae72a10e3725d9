#pragma once

// x multiplied n times in 32-bit unsigned arithmetic, wrapping on overflow;
// 1 when n < 1.
unsigned int IntPow(unsigned int x, int n);
