#include "core/util/SegmentPointCount.h"

#include <cmath>
#include <limits>

namespace {

// Rounding errors of the duration, the interval and their quotient, with room.
constexpr double kUlps = 4.0;

}  // namespace

int SegmentPointCount(double duration, double interval) {
  if (!(interval > 0.0)) return 0;
  const double ratio = duration / interval;
  if (!(ratio > 0.0)) return 0;
  constexpr double kLargest = std::numeric_limits<int>::max();
  if (ratio >= kLargest) return std::numeric_limits<int>::max();
  const double nearest = std::round(ratio);
  const bool whole = std::fabs(ratio - nearest) <= kUlps * std::numeric_limits<double>::epsilon() * nearest;
  return static_cast<int>(whole ? nearest : std::floor(ratio));
}
