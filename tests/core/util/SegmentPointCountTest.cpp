#include "core/util/SegmentPointCount.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SegmentPointCount, CountsWholeIntervalsToleratingRounding) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const int largest = std::numeric_limits<int>::max();
  struct Case {
    double duration;
    double interval;
    int count;
  };
  const Case cases[] = {
      {0.3e-3, 0.1e-3, 3},  {0.7, 0.1, 7},    {0.003, 0.001, 3}, {1.0, 0.1, 10},   {0.35, 0.1, 3},
      {0.0105, 0.001, 10},  {0.1, 0.3, 0},    {0.0, 0.1, 0},     {-1.0, 0.1, 0},   {nan, 0.1, 0},
      {1.0, 0.0, 0},        {1.0, -0.1, 0},   {1.0, nan, 0},     {inf, 0.1, largest},
      {1e300, 1e-300, largest},
      // A quotient just below a whole number by more than rounding stays below it.
      {3.0 - 1e-12, 1.0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentPointCount(c.duration, c.interval), c.count) << c.duration << " / " << c.interval;
}

}  // namespace
