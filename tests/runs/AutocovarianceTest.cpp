#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
constexpr COLORREF kFifthPen = RGB(50, 8, 90);

// The two-state channel held at V = 20 mV in both pulses; the autocovariance
// starts from the fixed initial probabilities, set to the stationary ones
// there, while the mean current relaxes from the steady state at VHold.
struct AutocovarianceRun : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;
  const double V = 20.0;

  AutocovarianceRun() {
    document.model = channel.Build();
    Params& s = Settings();
    s.VHold = -80.0;
    s.V1 = s.V2 = V;
    s.NPulses = 4;
    s.t0 = 20.0;
    s.t1 = 1.0;
    s.t2 = 2.0;
    s.dt = 0.125;
    s.UseVHold = 0;
    s.InitProb[0] = 1.0 - channel.POpen(V);
    s.InitProb[1] = channel.POpen(V);
    s.PCode[0] = 2;
    s.PCode[1] = s.PCode[2] = s.PCode[3] = 0;
  }

  // i^2 p (1 - p) exp(-lag / tau) of the stationary channel at V.
  long double Expected(double lag) const {
    const long double i = channel.g * (V - channel.E), p = channel.POpen(V);
    return i * i * p * (1.0L - p) * std::exp(-static_cast<long double>(lag) / channel.Tau(V));
  }

  std::vector<RecordingDC::Call> Curves() { return window.Last().CallsOf(RecordingDC::Kind::Polyline); }
};
}  // namespace

TEST_F(AutocovarianceRun, CurvesOfAStationaryChannelDecayWithItsTimeConstantFromEachStartTime) {
  view.BeginExport();
  view.Autocovariance();
  view.EndExport();
  ASSERT_TRUE(services->boxes.empty());

  // The scanned range runs from 0 to the variance at lag 0.
  EXPECT_EQ(view.AcRangeMin, 0.0);
  EXPECT_NEAR(view.AcRangeMax, static_cast<double>(Expected(0.0)), 1e-9 * Expected(0.0));

  // Curves start at 0, 5, 10 and 15 on the axis 0..22 and span lags 0..2.
  const auto curves = Curves();
  ASSERT_EQ(curves.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const RecordingDC::Call& curve = curves[k];
    EXPECT_EQ(curve.state.pen.Color(), kFifthPen);
    ASSERT_EQ(curve.points.size(), 17u) << k;
    for (int j = 0; j < 17; ++j) {
      const double t = 5.0 * k + j * 0.125;
      EXPECT_EQ(curve.points[j].x, static_cast<int>(t * 980.0 / 22.0 + 10.0)) << k << " " << j;
      const double y = 400.0 - static_cast<double>(Expected(j * 0.125) / Expected(0.0)) * 380.0 - 10.0;
      EXPECT_LE(std::abs(curve.points[j].y - y), 1.0) << k << " " << j;
    }
  }
  // The zero line lies at the bottom of the autocovariance scale.
  const auto lines = Lines(window.Last());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].from.y, 390);
  EXPECT_EQ(lines[0].to.y, 390);
  EXPECT_EQ(lines[0].from.x, 10);
  EXPECT_EQ(lines[0].to.x, 990);
  EXPECT_EQ(lines[0].color, kFifthPen);

  // The mean current relaxes from the steady state at VHold, in rows of the
  // time since the step to V2, its current and P(O).
  const auto rows = TableRows(services->clipboardWrites.back());
  ASSERT_EQ(rows.size(), 22u * 8);
  const double pStart = channel.POpenAfter(V, channel.POpen(-80.0), 1.0);
  for (std::size_t r : {std::size_t{0}, std::size_t{5}, rows.size() - 1}) {
    const double t = r * 0.125, p = channel.POpenAfter(V, pStart, t);
    ASSERT_EQ(rows[r].size(), 3u);
    EXPECT_DOUBLE_EQ(rows[r][0], t);
    EXPECT_NEAR(rows[r][1], channel.Current(V, p), SixDigits(channel.Current(V, p))) << t;
    EXPECT_NEAR(rows[r][2], p, SixDigits(p)) << t;
  }
}

TEST_F(AutocovarianceRun, WhileVarySteppingTheRangeAccumulatesAndNothingIsDrawnWithoutDrawing) {
  view.VaryStepping = 1;
  view.NoDrawing = 1;
  view.AcRangeMax = 1.0;
  view.AcRangeMin = -3.0;
  view.Autocovariance();
  EXPECT_NEAR(view.AcRangeMax, static_cast<double>(Expected(0.0)), 1e-9 * Expected(0.0));
  EXPECT_EQ(view.AcRangeMin, -3.0);
  EXPECT_TRUE(Strokes(window.Last()).empty());
  EXPECT_TRUE(frame.ResultText.empty());
}

TEST_F(AutocovarianceRun, ZeroCurrentsAndZeroDurationsAreDrawnInAWidenedRange) {
  // A channel without current has the autocovariance 0 everywhere: the
  // empty range 0..0 is drawn as -1..1, so the curves lie in the middle.
  channel.g = 0.0;
  document.model = channel.Build();
  view.Autocovariance();
  EXPECT_EQ(view.AcRangeMin, 0.0);
  EXPECT_EQ(view.AcRangeMax, 0.0);
  for (const RecordingDC::Call& curve : Curves())
    for (const POINT& point : curve.points) EXPECT_EQ(point.y, 200);

  // t0 = t2 = 0: one point per curve and the zero line, all at the start
  // of the axis, which is widened around 0 as well.
  Settings().t0 = Settings().t2 = 0.0;
  document.model = TwoStateChannel().Build();
  view.Autocovariance();
  int atStart = 0;
  for (const Segment& line : Lines(window.Last())) {
    if (line.color != kFifthPen) continue;
    EXPECT_EQ(line.from.x, 500);
    EXPECT_EQ(line.to.x, 500);
    ++atStart;
  }
  EXPECT_EQ(atStart, 4 + 1);
}
