#pragma once

// The largest element, the smallest element and the largest magnitude of
// a[0..n-1]; 0 when n is less than 1.
double GetMaxValue(const double* a, int n);
double GetMinValue(const double* a, int n);
double GetMaxAbsValue(const double* a, int n);
