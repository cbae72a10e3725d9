/*
 * Checks view.DoseResponse, which computes relative currents over concentration at a list of
 * voltages, fits a KD to them, and exports either the curves or the fitted constants. DoseRun sets
 * up an open state and a blocked one, for which the relative current is 1 / (1 + c / KD(V)), so
 * both tables can be compared with formulas. The export choice must be set and the export begun
 * before the run.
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
constexpr int kExportDoseResponse = 32;
constexpr int kExportKD = 64;

// An open state carrying 1 pA and a blocked state: the blocker binds at
// kon(V) c = 2 exp(V / 25) c and leaves at koff = 10, so KD(V) = 5 exp(-V / 25).
double KD(double V) { return 5.0 * std::exp(-V / 25.0); }

struct DoseRun : PlotViewFixture {
  DoseRun() {
    // A[31] takes the part of c, so the blocker binds at A[0] exp(V / 25) c and leaves at A[1].
    document.model = BuildKineticModel({"A[4]", "0"}, Link(0, 1, "A[0]*EXP(V/25)*A[31]", "A[1]"));
    document.model->A[0] = 2.0;
    document.model->A[1] = 10.0;
    document.model->A[4] = 1.0;
    Params& s = Settings();
    s.c0 = 0.0;
    s.c1 = 0.1;
    s.c2 = 1000.0;
    s.nc = 20;
    s.VLeft = -50.0;
    s.Vright = 50.0;
    s.DoseDv = 25.0;
  }
  std::vector<std::vector<double>> Exported(int kind) {
    program.ExportChoice = kind;
    view.BeginExport();
    view.DoseResponse();
    return TableRows(view.ExportText);
  }
};
}  // namespace

TEST(DoseResponse, TheFittedKDOfABlockIsKoffOverKon) {
  DoseRun run;
  const auto rows = run.Exported(kExportKD);
  // -50 .. 50 by 25, and 75, the first voltage beyond the range; then an empty line.
  ASSERT_EQ(rows.size(), 7u);
  for (int j = 0; j < 6; ++j) {
    const double V = -50.0 + 25.0 * j;
    ASSERT_EQ(rows[j].size(), 2u) << V;
    EXPECT_EQ(rows[j][0], V);
    EXPECT_NEAR(rows[j][1], KD(V), 1e-4 * KD(V)) << V;
  }
  EXPECT_TRUE(rows[6].empty());
  // KD falls with voltage, so the range ends come from the two outer voltages: ln KD(75) = -1.39
  // and ln KD(-50) = 3.61.
  EXPECT_NEAR(run.view.LogRangeMin, std::log(KD(75.0)), 1e-4);
  EXPECT_NEAR(run.view.LogRangeMax, std::log(KD(-50.0)), 1e-4);
  EXPECT_TRUE(run.services->boxes.empty());
}

// A current of V times the open probability vanishes at 0 mV, where the
// currents relative to the reference have no meaning.
namespace {
struct OhmicDoseRun : DoseRun {
  OhmicDoseRun() {
    // The parameters live in the model, so replacing the one built by DoseRun means setting them
    // again.
    document.model = BuildKineticModel({"A[4]*V", "0"}, Link(0, 1, "A[0]*EXP(V/25)*A[31]", "A[1]"));
    document.model->A[0] = 2.0;
    document.model->A[1] = 10.0;
    document.model->A[4] = 1.0;
  }
};
}  // namespace

TEST(DoseResponse, TheVoltageWhereTheReferenceCurrentVanishesIsLeftOut) {
  OhmicDoseRun run;
  const auto rows = run.Exported(kExportKD);
  ASSERT_EQ(rows.size(), 6u);
  const std::vector<double> voltages = {-50.0, -25.0, 25.0, 50.0, 75.0};
  for (std::size_t j = 0; j < voltages.size(); ++j) {
    ASSERT_EQ(rows[j].size(), 2u) << voltages[j];
    EXPECT_EQ(rows[j][0], voltages[j]);
    EXPECT_NEAR(rows[j][1], KD(voltages[j]), 1e-4 * KD(voltages[j])) << voltages[j];
  }
  // Both ends belong to voltages that were kept, so the gap at 0 mV does not move them.
  EXPECT_NEAR(run.view.LogRangeMin, std::log(KD(75.0)), 1e-4);
  EXPECT_NEAR(run.view.LogRangeMax, std::log(KD(-50.0)), 1e-4);
  // Its curves are left out too.
  OhmicDoseRun curves;
  EXPECT_EQ(curves.Exported(kExportDoseResponse).size(), 5u * 20u);
}

TEST(DoseResponse, TheCurvesHoldTheRelativeCurrentsAndTheirFit) {
  DoseRun run;
  const auto rows = run.Exported(kExportDoseResponse);
  // nc segments per voltage, each written with its starting concentration.
  ASSERT_EQ(rows.size(), 6u * 20u);
  // The 20 segments start at k = 0 to 19 of 21 equal logarithmic steps, s = 0.439. The last starts
  // at about 416 and ends near 645, one factor exp(s) = 1.55 below 1000.
  const double s = std::log(1000.0 / 0.1) / 21.0;
  for (int j = 0; j < 6; ++j) {
    const double V = -50.0 + 25.0 * j;
    for (int k = 0; k < 20; ++k) {
      const auto& row = rows[j * 20 + k];
      const double c = 0.1 * std::exp(k * s), r = 1.0 / (1.0 + c / KD(V));
      ASSERT_EQ(row.size(), 3u);
      EXPECT_NEAR(row[0], c, SixDigits(c));
      EXPECT_NEAR(row[1], r, SixDigits(r) + 1e-12) << V << " " << c;
      // The fit may stray further than the calculated column, whose bound is little more than text
      // rounding.
      EXPECT_NEAR(row[2], r, 1e-4) << V << " " << c;
    }
  }
}

TEST(DoseResponse, TheVoltageStepAndRangeGiveTheVoltageList) {
  // A step of 0 or -0.05 becomes 10 with a notice, while -20 is used as 20 without one. The list
  // runs on to the first voltage above Vright, so a start already above it, 30 against -30, gives
  // that one voltage.
  struct Case {
    double DoseDv, VLeft, Vright;
    std::vector<double> voltages;
    bool notice;
  } cases[] = {
      {0.0, -10.0, 10.0, {-10.0, 0.0, 10.0, 20.0}, true},
      {-0.05, -10.0, 10.0, {-10.0, 0.0, 10.0, 20.0}, true},
      {-20.0, -10.0, 10.0, {-10.0, 10.0, 30.0}, false},
      {20.0, 30.0, 30.0, {30.0, 50.0}, false},
      {20.0, 30.0, -30.0, {30.0}, false},
  };
  for (const Case& c : cases) {
    DoseRun run;
    run.Settings().DoseDv = c.DoseDv;
    run.Settings().VLeft = c.VLeft;
    run.Settings().Vright = c.Vright;
    const auto rows = run.Exported(kExportKD);
    ASSERT_EQ(rows.size(), c.voltages.size() + 1) << c.DoseDv;
    for (std::size_t j = 0; j < c.voltages.size(); ++j) EXPECT_EQ(rows[j][0], c.voltages[j]) << c.DoseDv;
    if (c.notice) {
      ASSERT_EQ(run.services->boxes.size(), 1u);
      EXPECT_EQ(run.services->boxes[0].text, "dv is too small, will be set to 10");
      EXPECT_EQ(run.services->boxes[0].caption, "Sorry");
    } else {
      EXPECT_TRUE(run.services->boxes.empty()) << c.DoseDv;
    }
  }
}

TEST(DoseResponse, ConcentrationsRiseFromTheSmallerEnd) {
  DoseRun run;
  run.Settings().c1 = 100.0;
  run.Settings().c2 = 1.0;
  run.Settings().nc = 1;
  // A range of one point still gives two voltages, -50 and the -25 beyond it, hence two rows.
  run.Settings().Vright = run.Settings().VLeft;
  const auto rows = run.Exported(kExportDoseResponse);
  // One segment per voltage: c = 1 .. 10, the last one a factor below 100.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], 1.0);
  EXPECT_EQ(rows[1][0], 1.0);
  // The left panel's axis runs from c1 at its left edge to c2 at its right.
  const std::vector<Segment> frame = Lines(run.window.Last());
  EXPECT_EQ(frame[0].from.x, 50);
  EXPECT_EQ(frame[0].to.x, 450);
}

TEST(DoseResponse, AVaryStepWithoutDrawingOnlyWidensTheKDRange) {
  DoseRun run;
  run.view.VaryStepping = 1;
  run.view.NoDrawing = 1;
  // The range starts as if an earlier step had left it: -10 lies below each ln KD and must stay,
  // while 0 is raised to 3.61.
  run.view.LogRangeMin = -10.0;
  run.view.LogRangeMax = 0.0;
  const auto rows = run.Exported(kExportKD);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(run.view.LogRangeMin, -10.0);
  EXPECT_NEAR(run.view.LogRangeMax, std::log(KD(-50.0)), 1e-4);
  EXPECT_TRUE(Lines(run.window.Last()).empty());
}

TEST(DoseResponse, SettingsThatGiveNoCurveAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    int nc;
    // Both ends must be positive because the concentrations are spaced by a logarithm; -1 and -20
    // have a valid ratio of 20, yet are refused.
    double c1, c2;
    const char* message;
  } cases[] = {
      {0, 0.1, 20.0, "nc must lie between 1 and 10000"},
      {-5, 0.1, 20.0, "nc must lie between 1 and 10000"},
      {2000000000, 0.1, 20.0, "nc must lie between 1 and 10000"},
      {10, 0.0, 20.0, "c1 and c2 must be above 0"},
      {10, -1.0, -20.0, "c1 and c2 must be above 0"},
  };
  for (const Case& c : cases) {
    DoseRun run;
    run.Settings().nc = c.nc;
    run.Settings().c1 = c.c1;
    run.Settings().c2 = c.c2;
    run.view.DoseResponse();
    ASSERT_EQ(run.services->boxes.size(), 1u) << c.nc;
    EXPECT_EQ(run.services->boxes[0].text, c.message);
    EXPECT_TRUE(run.window.contexts.empty());
  }
}
