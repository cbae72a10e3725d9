/*
 * Turns a matrix of rates into arrow widths in pixels on a logarithmic scale: one pass finds the
 * range of magnitudes, and each rate is then placed within that range.
 */
#include "app/diagram/RateWidths.h"

#include <algorithm>
#include <cassert>
#include <cmath>

RateRange FindRateRange(double** rates, int n) {
  assert(n == 0 || rates != nullptr);
  RateRange range;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double r = std::fabs(rates[i][j]);
      if (!std::isfinite(r)) continue;
      if (r > range.max) range.max = r;
      if (r < range.min && r > 0.0) range.min = r;
    }
  }
  return range;
}

int RateWidth(double r, const RateRange& range) {
  if (!(r > 0.0)) return 0;
  if (std::isinf(r)) return MaxRateWidth;
  if (!(range.max > range.min)) return 1;
  const double lmin = std::log(range.min);
  // The share of the logarithmic range first, so that the largest rate gets
  // exactly the widest arrow.
  const double share = (std::log(r) - lmin) / (std::log(range.max) - lmin);
  // With a range of 1 to 100, a rate of 10 has share 0.5 and gets width 0.5 * 14 + 1 = 8.
  const double width = share * (MaxRateWidth - 1) + 1.0;
  if (!std::isfinite(width)) return 1;
  return static_cast<int>(std::clamp(width, 1.0, double(MaxRateWidth)));
}
