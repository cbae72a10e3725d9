#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
struct VarianceCase {
  const char* name;
  int NPulses;
  double t1, dt1, DV1;
};

struct VarianceRun : PlotViewFixture, ::testing::TestWithParam<VarianceCase> {
  TwoStateChannel channel;

  VarianceRun() {
    document.model = channel.Build();
    Params& s = Settings();
    s.VHold = -80.0;
    s.V1 = 40.0;
    s.V2 = -40.0;
    s.t0 = 1.0;
    s.t2 = 1.0;
    s.dt = 0.125;
  }

  // i(V)^2 p (1 - p) of one channel at V with open probability p.
  long double Var(double V, double p) const {
    const long double i = channel.g * (V - channel.E);
    return i * i * p * (1.0L - p);
  }

  // The rows (time, variance) the run records: per pulse the steps of pulse 1
  // and of pulse 2, each row holding the start of its step; the first step
  // of pulse 2 starts where pulse 1 ended, at its voltage.
  std::vector<std::pair<double, long double>> ExpectedRows() {
    const Params& s = Settings();
    std::vector<std::pair<double, long double>> rows;
    for (int k = 0; k < s.NPulses; ++k) {
      const double V1 = s.V1 + k * s.DV1, T1 = s.t1 + k * s.dt1;
      const double pHold = channel.POpen(s.VHold);
      double end = 0.0;
      for (int j = 0; (j + 1) * s.dt <= T1; ++j) {
        rows.push_back({s.t0 + j * s.dt, Var(V1, channel.POpenAfter(V1, pHold, j * s.dt))});
        end = (j + 1) * s.dt;
      }
      const double pEnd = channel.POpenAfter(V1, pHold, end);
      for (int j = 0; (j + 1) * s.dt <= s.t2; ++j)
        rows.push_back({s.t0 + T1 + j * s.dt,
                        j == 0 ? Var(V1, pEnd) : Var(s.V2, channel.POpenAfter(s.V2, pEnd, j * s.dt))});
    }
    return rows;
  }
};
}  // namespace

TEST_P(VarianceRun, RowsHoldTheSingleChannelVarianceOfEachPulse) {
  const VarianceCase& c = GetParam();
  Params& s = Settings();
  s.NPulses = c.NPulses;
  s.t1 = c.t1;
  s.dt1 = c.dt1;
  s.DV1 = c.DV1;
  ASSERT_TRUE(view.BeginExport());
  view.Variance();
  view.EndExport();
  ASSERT_TRUE(services->boxes.empty());
  const auto rows = TableRows(services->clipboardWrites.back());
  const auto expected = ExpectedRows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 2u) << r;
    EXPECT_DOUBLE_EQ(rows[r][0], expected[r].first) << r;
    const double v = static_cast<double>(expected[r].second);
    EXPECT_NEAR(rows[r][1], v, SixDigits(v)) << r;
  }
  // The frame's vertical line at t0 + t1 whatever dt1, from y 0 to y 1 of
  // the view's range 0..1, on the axis of the longest pulses.
  const double total = s.t0 + std::max(s.t1, s.t1 + (s.NPulses - 1) * s.dt1) + s.t2;
  const int x = static_cast<int>((s.t0 + s.t1) * 980.0 / total + 10.0);
  bool found = false;
  for (const Segment& line : Lines(window.Last()))
    found = found || (line.from.x == x && line.to.x == x && line.from.y == 390 && line.to.y == 10);
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Pulses, VarianceRun,
                         ::testing::Values(VarianceCase{"OnePulse", 1, 1.0, 0.0, 0.0},
                                           VarianceCase{"FamilyOfLongerPulses", 3, 1.0, 0.5, -20.0},
                                           VarianceCase{"FirstPulseShorterThanDt", 1, 0.1, 0.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variance, ProtocolWithoutDurationIsRefusedBeforeDrawing) {
  PlotViewFixture run;
  run.document.model = TwoStateChannel().Build();
  Params& s = run.Settings();
  s.t0 = s.t1 = s.t2 = 0.0;
  run.view.Variance();
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "all durations are 0");
  EXPECT_TRUE(run.window.contexts.empty());
}
