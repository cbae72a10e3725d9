/*
 * Checks how VeSeries turns currents in pA into 16-bit samples with one scale for the whole
 * series. Each test appends sweeps with allocated traces, then passes StoreCurrents one row
 * pointer per sweep and compares samples and ChannelScale. The largest finite magnitude among the
 * stored points maps to 8000 units.
 */
#include "protocols/VeSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/protocols/RecordingFixtures.h"

namespace {
// A series of sweeps of the given point counts, with leak samples when asked.
std::unique_ptr<VeSeries> Recorded(const std::vector<int>& points, bool leaks) {
  auto series = std::make_unique<VeSeries>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto* s = new Sweep;
    s->SweepNumber = static_cast<int>(i) + 1;
    s->Points = points[i];
    s->LeakFlag = leaks ? 1 : 0;
    // Points and LeakFlag are set before the trace is allocated.
    s->AllocateTrace(0, leaks);
    series->AppendSweep(s);
  }
  return series;
}
}  // namespace

TEST(VeSeries, TheLargestCurrentBecomesFullScale) {
  VeSeries series;
  auto* first = new Sweep;
  first->SweepNumber = 1;
  first->Points = 3;
  first->AllocateTrace(0, false);
  auto* second = new Sweep;
  second->SweepNumber = 2;
  second->Points = 2;
  second->AllocateTrace(0, false);
  series.AppendSweep(first);
  series.AppendSweep(second);
  EXPECT_EQ(series.SweepCount, 2);
  // Row 1 holds a point beyond the sweep's two, which plays no part.
  const double row0[] = {12.5, -3.0, 0.75};
  // If the -1000 counted, full scale would be 1000 pA and 12.5 pA would store as 100, not 2500.
  const double row1[] = {-40.0, 20.0, -1000.0};
  const double* rows[] = {row0, row1};
  series.StoreCurrents(rows, nullptr, 2);
  // 1 pA = 200 units: 8000 units for the largest magnitude, 40 pA.
  EXPECT_DOUBLE_EQ(series.ChannelScale[0], 1e-12 * 40.0 / 8000.0);
  EXPECT_EQ(Samples(*first), (std::vector<std::int16_t>{2500, -600, 150}));
  const std::vector<std::int16_t> extremes = Samples(*second);
  // Scaling 40 pA can land just under 8000 in floating point, so a truncated -7999 is accepted
  // too.
  EXPECT_TRUE(extremes[0] == -8000 || extremes[0] == -7999) << extremes[0];
  EXPECT_EQ(extremes[1], 4000);
  // A sample times the scale is the current in A.
  EXPECT_NEAR(extremes[0] * series.ChannelScale[0], -40e-12, 40e-12 / 8000);
}

TEST(VeSeries, LeakCurrentsShareTheScale) {
  std::unique_ptr<VeSeries> recorded = Recorded({2}, true);
  VeSeries& series = *recorded;
  const double current[] = {1.0, -2.0};
  const double leak[] = {4.0, 0.5};
  const double* currents[] = {current};
  const double* leaks[] = {leak};
  series.StoreCurrents(currents, leaks, 1);
  // The leak's 4 pA is the largest magnitude, giving 2000 units per pA: -2 pA becomes -4000 and
  // the leak's 0.5 pA becomes 1000.
  EXPECT_DOUBLE_EQ(series.ChannelScale[0], 1e-12 * 4.0 / 8000.0);
  EXPECT_EQ(Samples(*series.Sweeps), (std::vector<std::int16_t>{2000, -4000}));
  EXPECT_EQ(Samples(*series.Sweeps, true), (std::vector<std::int16_t>{8000, 1000}));
}

TEST(VeSeries, ZeroAndNonFiniteCurrentsBecomeZeroSamples) {
  std::unique_ptr<VeSeries> recorded = Recorded({4}, false);
  VeSeries& series = *recorded;
  const double current[] = {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -0.0};
  const double* currents[] = {current};
  series.StoreCurrents(currents, nullptr, 1);
  EXPECT_EQ(Samples(*series.Sweeps), (std::vector<std::int16_t>{0, 0, 0, 0}));
  // With no finite non-zero current, 1e-200 stands in for the maximum, so the scale stays finite
  // and above zero. Had the infinity counted as the maximum, the scale would be infinite.
  EXPECT_EQ(series.ChannelScale[0], 1e-12 / (8000.0 / 1e-200));
}
