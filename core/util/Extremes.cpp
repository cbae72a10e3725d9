/*
 * Linear scans that start from the first element rather than from 0, so GetMaxValue of -3, -1, -2
 * is -1, not 0.
 */
#include "core/util/Extremes.h"

#include <cmath>

double GetMaxValue(const double* a, int n) {
  if (n < 1) return 0.0;
  double result = a[0];
  for (int i = 1; i < n; ++i)
    if (a[i] > result) result = a[i];
  return result;
}

double GetMinValue(const double* a, int n) {
  if (n < 1) return 0.0;
  double result = a[0];
  for (int i = 1; i < n; ++i)
    if (a[i] < result) result = a[i];
  return result;
}

double GetMaxAbsValue(const double* a, int n) {
  if (n < 1) return 0.0;
  double result = std::fabs(a[0]);
  for (int i = 1; i < n; ++i)
    if (std::fabs(a[i]) > result) result = std::fabs(a[i]);
  return result;
}
