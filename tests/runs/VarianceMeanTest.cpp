#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0);

// The two-state channel closed at V1 and relaxing at V2 through 33 points.
struct VarianceMeanRun : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;

  VarianceMeanRun() {
    Params& s = Settings();
    s.VHold = -80.0;
    s.V1 = -120.0;
    s.t1 = 1.0;
    s.V2 = 40.0;
    s.t2 = 2.0;
    s.dt = 0.0625;
    view.YMin = -3.0;
    view.YMax = 7.0;
    view.XMin = 0.25;
  }

  void Run() {
    document.model = channel.Build();
    view.VarianceMean();
  }

  // The fitted (i, N) read from the text written last.
  std::pair<double, double> Fitted() {
    const std::string text = Texts(window.Last()).back();
    const std::size_t n = text.find(" N = ");
    EXPECT_EQ(text.substr(0, 4), "i = ");
    EXPECT_NE(n, std::string::npos);
    return {std::atof(text.substr(4, n - 4).c_str()), std::atof(text.substr(n + 5).c_str())};
  }

  std::vector<Segment> RedLines() {
    std::vector<Segment> red;
    for (const Segment& line : Lines(window.Last()))
      if (line.color == kRed) red.push_back(line);
    return red;
  }
};
}  // namespace

TEST_F(VarianceMeanRun, FitOfASingleChannelRecoversItsCurrentAndOneChannel) {
  for (double V2 : {40.0, -40.0}) {
    Settings().V2 = V2;
    services->pumpCount = 0;
    ASSERT_TRUE(view.BeginExport());
    Run();
    view.EndExport();
    // The rows hold the mean current and the variance i I - I^2 of one
    // channel at the start of each step: the first step runs from the point
    // of time 0 to itself, step k from point k - 1 to point k.
    const double i = channel.g * (V2 - channel.E);
    const double pStart = channel.POpenAfter(-120.0, channel.POpen(-80.0), 1.0);
    const auto rows = TableRows(services->clipboardWrites.back());
    ASSERT_EQ(rows.size(), 33u + 32u) << V2;
    for (int k = 0; k < 33; ++k) {
      const double t = (k == 0 ? 0 : k - 1) * 0.0625;
      const long double p = channel.POpenAfter(V2, pStart, t), I = i * p, v = i * I - I * I;
      ASSERT_EQ(rows[k].size(), 2u);
      EXPECT_NEAR(rows[k][0], static_cast<double>(I), SixDigits(static_cast<double>(I))) << V2 << " " << k;
      EXPECT_NEAR(rows[k][1], static_cast<double>(v), SixDigits(static_cast<double>(v))) << V2 << " " << k;
    }
    const auto [fittedI, fittedN] = Fitted();
    EXPECT_NEAR(fittedI, i, 1e-5 * std::abs(i)) << V2;
    EXPECT_NEAR(fittedN, 1.0, 1e-5) << V2;
    // Without a key the objective is evaluated 5002 times, one key poll each.
    EXPECT_EQ(services->pumpCount, 5002) << V2;
    // Every point lies inside the plot: the x range runs from 0 to the
    // largest current, or from the lowest current to 0 when none is positive.
    const auto red = RedLines();
    EXPECT_EQ(red.size(), 32u);
    for (const Segment& line : Lines(window.Last())) {
      EXPECT_GE(line.to.x, 10) << V2;
      EXPECT_LE(line.to.x, 990) << V2;
      EXPECT_GE(line.to.y, 9) << V2;  // the fitted peak may round past vmax
      EXPECT_LE(line.to.y, 390) << V2;
    }
  }
  // The plot ranges get their values back.
  EXPECT_EQ(view.YMin, -3.0);
  EXPECT_EQ(view.YMax, 7.0);
  EXPECT_EQ(view.XMin, 0.25);
}

TEST_F(VarianceMeanRun, KeyIAsksTheFourValuesAndRestartsThereUntilF12) {
  services->PressKey(Keys::Letter('i'));
  services->PressKey(Keys::F12);
  services->promptAnswers = {std::string("300"), std::string("2"), std::nullopt, std::string("5000")};
  Run();
  ASSERT_EQ(services->prompts.size(), 4u);
  EXPECT_EQ(services->prompts[0].prompt, "i");
  EXPECT_EQ(services->prompts[1].prompt, "N");
  EXPECT_EQ(services->prompts[2].prompt, "StepSize");
  EXPECT_EQ(services->prompts[2].initialText, "0.2");
  EXPECT_EQ(services->prompts[3].prompt, "MaxIter");
  EXPECT_EQ(services->prompts[3].initialText, "5000");
  // The restarted fit evaluates its start once before F12 ends it.
  EXPECT_EQ(services->pumpCount, 2);
  EXPECT_EQ(Texts(window.Last()).back(), "i = 300. N = 2.");
}

TEST_F(VarianceMeanRun, KeyRRestartsWithoutAskingAndCountsAfresh) {
  services->PressKey(Keys::Letter('r'));
  Run();
  EXPECT_TRUE(services->prompts.empty());
  // The count starts again at the evaluation the restart follows.
  EXPECT_EQ(services->pumpCount, 5002);
  EXPECT_NEAR(Fitted().second, 1.0, 1e-5);
}

TEST_F(VarianceMeanRun, WithoutUsablePointsTheStartPointIsTheResult) {
  struct Case {
    const char* what;
    double g, t2;
    std::size_t dataLines;
  };
  // No point at all (t2 < 0); currents of 0, whose empty ranges are widened;
  // currents so large that every objective value overflows.
  for (const Case& c : {Case{"no point", 10.0, -1.0, 0}, Case{"no current", 0.0, 2.0, 33},
                        Case{"overflow", 1e200, 2.0, 33}}) {
    channel.g = c.g;
    Settings().t2 = c.t2;
    const std::size_t before = window.contexts.size();
    Run();
    ASSERT_EQ(window.contexts.size(), before + 1) << c.what;
    const auto texts = Texts(window.Last());
    ASSERT_EQ(texts.size(), 2u) << c.what;
    EXPECT_EQ(texts[0], std::string(65, ' ')) << c.what;
    EXPECT_EQ(texts[1], "i = 0.5 N = 1.") << c.what;
    const auto lines = Lines(window.Last());
    EXPECT_EQ(lines.size(), c.dataLines + (c.dataLines > 0 ? c.dataLines - 1 : 0)) << c.what;
    if (c.g == 0.0) {
      for (const Segment& line : lines) EXPECT_EQ(line.to.x, 500) << c.what;
    }
  }
}
