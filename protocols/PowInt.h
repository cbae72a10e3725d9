#pragma once

// x to the integer power n by repeated squaring; the reciprocal for negative
// n, 1 for n = 0.
double PowInt(double x, int n);
