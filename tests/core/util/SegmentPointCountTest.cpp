/*
 * Checks how many whole sampling intervals a duration holds: whole quotients must not lose a point
 * to rounding, while true fractions, unusable arguments and results beyond int have fixed
 * outcomes.
 */
#include "core/util/SegmentPointCount.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(SegmentPointCount, WholeQuotientsCountInFull) {
  for (double interval : {0.1, 0.02, 0.05, 0.001, 0.3, 1.0 / 3.0}) {
    for (int n = 0; n <= 20000; ++n) {
      ASSERT_EQ(SegmentPointCount(n * interval, interval), n) << n << " at " << interval;
    }
  }
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double duration;
    double interval;
    int points;
  };
  // In double, 0.3 / 0.1 comes out just below 3, so plain truncation would give 2. The allowance
  // for such rounding has to stay tiny: 3.0 - 1e-12 at 1.0 must still count 2.
  const Case cases[] = {{0.3, 0.1, 3},           {0.3e-3, 0.1e-3, 3},      {0.003, 0.001, 3},
                        {0.7, 0.1, 7},           {0.29, 0.1, 2},           {0.35, 0.1, 3},
                        {0.0105, 0.001, 10},     {-0.05, 0.1, 0},          {-0.3, 0.1, -3},
                        {1.0, 0.0, 0},           {1.0, -0.1, 0},           {NAN, 0.1, 0},
                        {1.0, NAN, 0},           {inf, 0.1, 0},            {1e300, 1e-10, INT_MAX},
                        {-1e300, 1e-10, INT_MIN}, {0.1 * (1 - 1e-12), 0.1, 0}, {3.0 - 1e-12, 1.0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(SegmentPointCount(c.duration, c.interval), c.points) << c.duration << " at " << c.interval;
}

}  // namespace
