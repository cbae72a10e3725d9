/*
 * Checks the curves and the exported table of rate constants against voltage that
 * PlotView::ShowRates produces. A test gives the document a kinetic model, picks transitions by
 * entry number through Choose, runs the view and reads the result back from the recorded drawing
 * calls, the export text or the logged message boxes. The settings, the window and the view are
 * shared through the fixture, so an entry once chosen stays chosen for a second run in the same
 * test. The curves are drawn on a logarithmic scale, while the table holds the rates themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/PlotView.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
// The voltage axis runs from -100 to 100 in steps of 10, which gives 20 segments per curve and 21
// table rows. AllStates is set, so RateFrom and RateTo name the model's own states unless a test
// clears it.
struct ShowRatesRun : PlotViewFixture {
  ShowRatesRun() {
    Params& s = Settings();
    s.VLeft = -100.0;
    s.Vright = 100.0;
    s.dV = 10.0;
    s.AllStates = 1;
  }
  void Choose(int entry, int from, int to) {
    Settings().ShowRate[entry] = 1;
    Settings().RateFrom[entry] = from;
    Settings().RateTo[entry] = to;
  }
  // The segments of the curves: the lines after the four of the frame.
  std::vector<Segment> Curves() {
    // Needs a context with at least the four frame lines, otherwise begin() + 4 would lie past the
    // end.
    std::vector<Segment> lines = Lines(window.Last());
    return {lines.begin() + 4, lines.end()};
  }
  // The export has to begin before the rates are shown, because the table is read from the text
  // collected during that run.
  std::vector<std::vector<double>> Exported() {
    view.BeginExport();
    view.ShowRates();
    return TableRows(view.ExportText);
  }
};
}  // namespace

TEST(ShowRates, AnExponentialRateIsAStraightLnLineOfSlopeOneOver25) {
  ShowRatesRun run;
  TwoStateChannel channel;
  channel.za = 1.0;
  run.document.model = channel.Build();
  run.Choose(0, 0, 1);
  const auto rows = run.Exported();

  // With za = 1 the exponent V / 25 reaches -4 and +4 at the ends of the axis, so the range is ln
  // a0 give or take 4.
  EXPECT_NEAR(run.view.RateLogMin, std::log(channel.a0) - 4.0, 1e-12);
  EXPECT_NEAR(run.view.RateLogMax, std::log(channel.a0) + 4.0, 1e-12);
  const std::vector<Segment> curve = run.Curves();
  ASSERT_EQ(curve.size(), 20u);
  for (int j = 0; j < 20; ++j) {
    // ln a rises by 10 / 25 per step, a twentieth of the range.
    const auto x = [](double V) { return static_cast<int>((V + 100.0) * 400.0 / 200.0 + 500.0); };
    // One step is 0.05 of the range, or 19 of the 380 pixels: k = 0 lies at 390, k = 1 at 371 and
    // k = 20 at 10. The checks allow one pixel because truncation can go either way after the
    // logarithm.
    const auto y = [](int k) { return PlotY(k / 20.0, 0.0, 1.0, 400); };
    const double V = -100.0 + 10.0 * j;
    EXPECT_EQ(curve[j].from.x, x(V)) << V;
    EXPECT_EQ(curve[j].to.x, x(V + 10.0)) << V;
    EXPECT_NEAR(curve[j].from.y, y(j), 1) << V;
    EXPECT_NEAR(curve[j].to.y, y(j + 1), 1) << V;
    EXPECT_EQ(curve[j].color, RGB(255, 0, 0));
  }
  ASSERT_EQ(rows.size(), 21u);
  for (int j = 0; j < 21; ++j) {
    const double V = -100.0 + 10.0 * j;
    ASSERT_EQ(rows[j].size(), 2u);
    EXPECT_EQ(rows[j][0], V);
    EXPECT_NEAR(rows[j][1], channel.a(V), SixDigits(channel.a(V))) << V;
  }
}

TEST(ShowRates, TheSixthRateIsDrawnInThePenOfTheFirst) {
  ShowRatesRun run;
  run.document.model = TwoStateChannel().Build();
  // Even entries take 0 to 1 and odd ones 1 to 0. A step of 200 spans the whole axis, so each
  // entry leaves one segment and the segment index is the entry number.
  for (int entry = 0; entry < 8; ++entry) run.Choose(entry, entry % 2, 1 - entry % 2);
  run.Settings().dV = 200.0;
  run.view.ShowRates();
  const std::vector<Segment> curve = run.Curves();
  ASSERT_EQ(curve.size(), 8u);
  const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(50, 80, 90),
                               RGB(50, 8, 90), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(curve[k].color, expected[k]) << k;
}

TEST(ShowRates, EntriesThatNameNoActiveTransitionAreLeftOut) {
  ShowRatesRun run;
  run.document.model = BuildKineticModel({"0", "1", "0"}, Join({Link(0, 1, "1", "2"), Link(1, 2, "3", "5")}));
  run.document.model->SetRate(2, 0, "4", 0, 0);
  run.Choose(0, 1, 1);             // the same state
  run.Choose(1, 0, 3);             // beyond the states
  run.Choose(2, 0, 2);             // no such transition
  run.Choose(3, 2, 0);             // inactive
  run.Settings().ShowRate[4] = 2;  // its lowest bit is clear
  run.view.ShowRates();
  EXPECT_TRUE(run.window.contexts.empty());
  EXPECT_TRUE(run.services->boxes.empty());

  // The five rejected entries are still set here, yet each row has only the voltage and one rate:
  // the 3 from state 1 to state 2.
  run.Choose(5, 1, 2);
  const auto rows = run.Exported();
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], (std::vector<double>{-100.0, 3.0}));
}

TEST(ShowRates, RatesOfZeroHaveNoLogarithmAndAreNotDrawn) {
  ShowRatesRun run;
  run.document.model = BuildKineticModel({"0", "1"}, Link(0, 1, "FABS(V)", "1"));
  run.Choose(0, 0, 1);
  const auto rows = run.Exported();
  // The smallest rate above zero on the grid is 10, at V = -10 and 10, and the largest is 100 at
  // the ends. The zero at V = 0 must not enter the range, but its row stays in the table.
  EXPECT_NEAR(run.view.RateLogMin, std::log(10.0), 1e-12);
  EXPECT_NEAR(run.view.RateLogMax, std::log(100.0), 1e-12);
  // The steps from -10 to 0 and from 0 to 10 are left out.
  EXPECT_EQ(run.Curves().size(), 18u);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[10], (std::vector<double>{0.0, 0.0}));
}

TEST(ShowRates, AConstantRateLiesInTheMiddleOfAWidenedRange) {
  ShowRatesRun run;
  run.document.model = BuildKineticModel({"0", "1"}, Link(0, 1, "3", "1"));
  run.Choose(0, 0, 1);
  run.view.ShowRates();
  // Lowest and highest logarithm coincide, so dividing by their difference would fail. The stored
  // range stays at ln 3 and only the drawing is centred, at pixel 200.
  EXPECT_EQ(run.view.RateLogMin, std::log(3.0));
  EXPECT_EQ(run.view.RateLogMax, std::log(3.0));
  const std::vector<Segment> curve = run.Curves();
  ASSERT_EQ(curve.size(), 20u);
  for (const Segment& s : curve) {
    EXPECT_EQ(s.from.y, PlotY(0.5, 0.0, 1.0, 400));
    EXPECT_EQ(s.to.y, PlotY(0.5, 0.0, 1.0, 400));
  }
}

TEST(ShowRates, OverEffectiveStatesAFastPairIsOneState) {
  ShowRatesRun run;
  // States 0 and 1 in fast equilibrium with 1 / 0 = 3; state 1 leaves to 2 at 2 / s.
  run.document.model = BuildKineticModel({"0", "0", "1"}, Join({Link(0, 1, "3", "1", 1), Link(1, 2, "2", "5")}));
  run.Settings().AllStates = 0;
  run.Choose(0, 0, 1);
  run.Choose(1, 1, 2);  // beyond the two effective states
  const auto rows = run.Exported();
  ASSERT_EQ(rows.size(), 21u);
  ASSERT_EQ(rows[0].size(), 2u);
  // The pair spends 3 / (1 + 3) = 0.75 of its time in state 1, so the group leaves at 0.75 x 2 =
  // 1.5.
  EXPECT_NEAR(rows[0][1], 0.75 * 2.0, 1e-5);
}

TEST(ShowRates, AVaryStepWidensTheRangeOfTheStepsBefore) {
  ShowRatesRun run;
  TwoStateChannel channel;
  channel.za = 1.0;
  run.document.model = channel.Build();
  run.Choose(0, 0, 1);
  run.view.VaryStepping = 1;
  run.view.NoDrawing = 1;
  // The lower limit lies below this run's own minimum and must survive; the upper one lies below
  // its maximum and must be raised.
  run.view.RateLogMin = -50.0;
  run.view.RateLogMax = 0.0;
  run.view.ShowRates();
  EXPECT_EQ(run.view.RateLogMin, -50.0);
  EXPECT_NEAR(run.view.RateLogMax, std::log(channel.a0) + 4.0, 1e-12);
  // Without drawing only the frame is drawn.
  EXPECT_EQ(Lines(run.window.Last()).size(), 4u);
}

TEST(ShowRates, RefusalsEndTheRunBeforeItDraws) {
  struct Case {
    const char* what;
    std::vector<std::string> currents;
    double dV;
    const char* message;
  } cases[] = {
      {"not ready", {"0"}, 1.0, "Model not ready"},
      {"no step", {"0", "1"}, 0.0, "dV too small"},
      {"a backward step", {"0", "1"}, -1.0, "dV too small"},
      {"too many steps", {"0", "1"}, 1e-9, "Too many voltage steps"},
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps the box and context counts from adding up. The last case would
    // need 200 / 1e-9 = 2e11 steps, more than a 32-bit int can count.
    ShowRatesRun run;
    run.document.model =
        BuildKineticModel(c.currents, c.currents.size() > 1 ? Link(0, 1, "1", "1") : std::vector<TransitionText>{});
    run.Choose(0, 0, 1);
    run.Settings().dV = c.dV;
    run.view.ShowRates();
    ASSERT_EQ(run.services->boxes.size(), 1u) << c.what;
    EXPECT_EQ(run.services->boxes[0].text, c.message) << c.what;
    EXPECT_EQ(run.services->boxes[0].caption, "Sorry") << c.what;
    EXPECT_TRUE(run.window.contexts.empty()) << c.what;
  }
}
