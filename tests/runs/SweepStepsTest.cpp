/*
 * Checks how many values a sweep with a fixed step visits, and which ranges and steps give no
 * count at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "runs/SweepSteps.h"

TEST(SweepSteps, TheValuesNotAboveTheEndAreCounted) {
  // From -100 in steps of 7 the 29th value is 96; the next, 103, would pass the end.
  struct Case {
    double from, to, step;
    std::optional<int> count;
  } cases[] = {
      {-100.0, 100.0, 1.0, 201},
      {-100.0, 100.0, 7.0, 29},
      {0.0, 0.0, 1.0, 1},
      {1.0, 0.0, 1.0, 0},
      // A step below the resolution of the voltage repeats it; the sweep still ends.
      {1e20, 1e20, 0.1, 2},
      {0.0, 1.0, 0.0, std::nullopt},
      {0.0, 1.0, -1.0, std::nullopt},
      {0.0, 1.0, std::nan(""), std::nullopt},
      {0.0, 1.0, 1e-9, std::nullopt},
      {-1e308, 1e308, 1.0, std::nullopt},
      {0.0, kMaxSweepValues - 1.0, 1.0, kMaxSweepValues},
  };
  for (const Case& c : cases) EXPECT_EQ(CountSweepValues(c.from, c.to, c.step), c.count) << c.from << " " << c.step;
}
