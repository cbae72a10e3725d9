/*
 * Checks helpers that the plot view's runs build on: normalising the initial probabilities, the
 * steady current at a given concentration, and drawing a histogram segment. The expected currents
 * come from a closed formula for a two-state binding model, and the drawing is read back from the
 * recording device context.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"

namespace {
struct PlotHelpers : PlotViewFixture, ::testing::Test {};

// C <-> O: binding a = 10 c with c in A[31], unbinding b = 5 e^(-V/25); the
// open state carries 2 pA.
std::unique_ptr<Model> BindingChannel() {
  return BuildKineticModel({"0", "2"}, Link(0, 1, "A[31]*10", "5*EXP(-V/25)"));
}

// The open fraction a / (a + b) times 2 pA; at 0 mV and c = 0.5 both rates are 5, which gives 1
// pA.
double OpenCurrent(double V, double c) {
  const long double a = 10.0L * c;
  const long double b = 5.0L * std::exp(-static_cast<long double>(V) / 25.0L);
  return static_cast<double>(2.0L * a / (a + b));
}
}  // namespace

TEST_F(PlotHelpers, InitialProbabilitiesAreNormalised) {
  double* initProb = Settings().InitProb;
  initProb[0] = 0.01;
  initProb[1] = 0.01;
  initProb[2] = 0.02;
  double p[3] = {};
  view.GetInitialProbs(3, p);
  for (int i = 0; i < 3; ++i) {
    // The entries add up to 0.04, so 0.01 becomes 0.25 and 0.02 becomes 0.5.
    EXPECT_DOUBLE_EQ(p[i], i < 2 ? 0.25 : 0.5);
    // The normalised values are also written back to the settings.
    EXPECT_EQ(initProb[i], p[i]);
  }
  EXPECT_EQ(initProb[3], 0.01);

  // A sum of zero or below cannot be divided out, so every state gets the same share.
  for (const double fill : {0.0, -0.2}) {
    initProb[0] = initProb[1] = initProb[2] = fill;
    view.GetInitialProbs(3, p);
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(p[i], 1.0 / 3.0) << fill;
      EXPECT_EQ(initProb[i], p[i]);
    }
  }
}

TEST_F(PlotHelpers, CurrentAtConcentrationIsTheBindingEquilibrium) {
  document.model = BindingChannel();
  Model& model = document.DocModel();
  // Differs from each tested c, so finding 7 afterwards shows that the concentration was put back.
  model.A[31] = 7.0;
  for (const int allStates : {0, 1}) {
    Settings().AllStates = allStates;
    for (const double V : {-50.0, 0.0, 25.0})
      for (const double c : {0.1, 0.5, 4.0}) {
        double I = -1.0;
        ASSERT_TRUE(view.CurrentAtConcentration(V, c, &I));
        EXPECT_NEAR(I, OpenCurrent(V, c), 1e-12) << "V " << V << ", c " << c;
        EXPECT_EQ(model.A[31], 7.0);
      }
  }
  EXPECT_EQ(view.pModel, &model);
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PlotHelpers, CurrentAtConcentrationNeedsAReadyModelAndAParameterInRange) {
  // Starting from -1 shows that a failing call still sets the current to 0.
  double I = -1.0;
  EXPECT_FALSE(view.CurrentAtConcentration(0.0, 1.0, &I));
  EXPECT_EQ(I, 0.0);
  EXPECT_TRUE(services->boxes.empty());

  document.model = BindingChannel();
  for (const int index : {-1, 500}) {
    Settings().DoseConcParam = index;
    I = -1.0;
    EXPECT_FALSE(view.CurrentAtConcentration(0.0, 1.0, &I));
    EXPECT_EQ(I, 0.0);
  }
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].caption, "Alert");
  EXPECT_EQ(services->boxes[0].text, "The concentration parameter -1 lies outside the parameter array");
}

TEST_F(PlotHelpers, HistogramSegmentsDrawAndExportTheirStart) {
  view.HistogramWidth = 200.0;
  view.HistogramLeft = 100;
  // The run supplies the device context and client rectangle that the segment is drawn with.
  PlotRun drawing(view);
  ASSERT_TRUE(view.BeginExport());
  // With this flag set, the segment is neither drawn nor exported.
  view.NoDrawing = 1;
  view.DrawHistogramSegment(2.5, 5.0, 0.0, 10.0, 0.5, 0.25);
  EXPECT_TRUE(window.Last().calls.empty());
  EXPECT_EQ(view.ExportText, "");

  view.NoDrawing = 0;
  view.DrawHistogramSegment(2.5, 5.0, 0.0, 10.0, 0.5, 0.25);
  // 2.5 of 0..10 is a quarter of the width: 100 + 0.25 x 200 = 150. The value 0.5 lies halfway
  // between 390 and 10, at 200.
  EXPECT_EQ(Strokes(window.Last()), (std::vector<std::string>{"M 150 200", "L 150 200 200 295"}));
  EXPECT_EQ(view.ExportText, "2.5 \t0.5 \r\n");
}
