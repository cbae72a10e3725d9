#include "core/util/SegmentPointCount.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {
// How far, in units of the quotient's magnitude, a quotient may lie from a
// whole number and still count as it: a few rounding steps of the division
// and of the product that made the duration.
constexpr double kTolerance = 8 * DBL_EPSILON;
}  // namespace

int SegmentPointCount(double duration, double interval) {
  if (!(interval > 0.0) || !std::isfinite(duration) || !std::isfinite(interval)) return 0;
  const double quotient = duration / interval;
  const double nearest = std::nearbyint(quotient);
  double count = std::fabs(quotient - nearest) <= kTolerance * std::fabs(nearest) ? nearest : std::trunc(quotient);
  if (count >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (count <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(count);
}
