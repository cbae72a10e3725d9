#pragma once

// False when a[i] b[i] < 0 for some i < n, else true.
bool HaveSameSign(const double* a, const double* b, int n);
