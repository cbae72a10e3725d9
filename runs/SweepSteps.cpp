/*
 * Counts a sweep's values in advance, correcting the quotient by the values themselves.
 */
#include "runs/SweepSteps.h"

#include <cmath>

#include "core/util/Sorry.h"

std::optional<int> CountSweepValues(double from, double to, double step) {
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to)) return std::nullopt;
  if (to < from) return 0;
  const double steps = std::floor((to - from) / step);
  // Stops a huge or infinite quotient before the conversion to int.
  if (!(steps < kMaxSweepValues)) return std::nullopt;
  // The values themselves decide where the sweep ends, rounding and all.
  int n = static_cast<int>(steps) + 1;
  // For 0 to 0.3 by 0.1 the quotient floors to 2 and n stays 3, because 3 * 0.1 rounds to just
  // above 0.3.
  if (n > 1 && from + (n - 1) * step > to)
    --n;
  else if (from + n * step <= to)
    ++n;
  if (n > kMaxSweepValues) return std::nullopt;
  return n;
}

std::optional<int> CountRunSweepValues(double from, double to, double step) {
  const std::optional<int> count = CountSweepValues(from, to, step);
  if (!count) Sorry(step > 0.0 ? "Too many voltage steps" : "dV too small");
  return count;
}
