/*
 * Runs the model commands of the plot view on small kinetic models and checks their effect on the
 * model, the settings and the message boxes. Each test puts a model into the fake document, calls
 * one command and reads the results from the fixture. The expected numbers follow from the rate
 * constants by hand. A fixture left with its default model serves for the cases where no ready
 * model exists.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "runs/PlotView.h"
#include "tests/core/model/KineticModels.h"
#include "tests/runs/PlotFakes.h"

namespace {
// 0 <-> 1 <-> 2 with k01 = 1, k10 = 2, k12 = 3, k21 = 4: the steady state is
// proportional to 1, k01 / k10, k01 k12 / (k10 k21).
std::unique_ptr<Model> Chain(const std::vector<std::string>& currents = {"0", "1", "0"}) {
  // The last two texts of a link are its forward and backward rates, so the first link has k01 = 1
  // and k10 = 2.
  return BuildKineticModel(currents, Join({Link(0, 1, "1", "2"), Link(1, 2, "3", "4")}));
}

// Caption and text are joined, so one comparison covers both as well as the number and order of
// the boxes.
std::vector<std::string> BoxTexts(ScriptedServices& services) {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : services.boxes) texts.push_back(box.caption + ": " + box.text);
  return texts;
}
}  // namespace

TEST(ModelCommands, InitialProbabilitiesFromTheHoldingPotentialAreItsSteadyState) {
  PlotViewFixture f;
  f.document.model = Chain();
  // State 3 does not exist in the three-state chain; its value is a marker that the command must
  // leave alone.
  f.Settings().InitProb[3] = 0.7;
  f.view.CalcInitProbFromVHold();
  const double* p = f.Settings().InitProb;
  // The weights are 1, 1 / 2 and 1 x 3 / (2 x 4) = 0.375, which add up to 1.875.
  EXPECT_NEAR(p[0], 1.0 / 1.875, 1e-12);
  EXPECT_NEAR(p[1], 0.5 / 1.875, 1e-12);
  EXPECT_NEAR(p[2], 0.375 / 1.875, 1e-12);
  EXPECT_NEAR(p[0] + p[1] + p[2], 1.0, 1e-12);
  EXPECT_EQ(p[3], 0.7);
  EXPECT_EQ(p[99], 0.01);
  EXPECT_TRUE(f.services->boxes.empty());
}

TEST(ModelCommands, ShowAggregatesListsTheClassesOfEqualCurrent) {
  PlotViewFixture f;
  // Three equal currents put all states into one class, hence one aggregate of three states.
  f.document.model = Chain({"1", "1", "1"});
  f.view.ShowAggregates();
  EXPECT_EQ(BoxTexts(*f.services), (std::vector<std::string>{"NAG: 1.", "NS: 3.", "s: 0.", "s: 1.", "s: 2."}));

  PlotViewFixture notReady;
  notReady.view.ShowAggregates();
  EXPECT_EQ(BoxTexts(*notReady.services), (std::vector<std::string>{"NAG: 0.", "Sorry: NAG <1"}));
}

TEST(ModelCommands, AggregateOrdersTheStatesClassByClass) {
  PlotViewFixture f;
  // The two states without current are separated by the conducting one, so the command has to
  // reorder them.
  f.document.model = Chain({"0", "1", "0"});
  f.view.Aggregate();
  const Model& m = *f.document.model;
  ASSERT_EQ(m.GetNStates(), 3);
  EXPECT_EQ(m.States[0].Current, "0");
  EXPECT_EQ(m.States[1].Current, "0");
  EXPECT_EQ(m.States[2].Current, "1");
  EXPECT_TRUE(m.IsReady());
}

TEST(ModelCommands, MakeNChannelsTakesTwoChannelsOrMore) {
  // Two channels of two states each give three distinguishable states: none, one or both open. The
  // answers 1 and 0 leave the model at two states.
  for (auto [answer, states] : {std::pair{"1", 2}, std::pair{"0", 2}, std::pair{"2", 3}}) {
    PlotViewFixture f;
    f.document.model = BuildKineticModel({"0", "1"}, Link(0, 1, "1", "2"));
    f.services->promptAnswers.push_back(answer);
    f.view.MakeNChannels();
    ASSERT_EQ(f.services->prompts.size(), 1u);
    EXPECT_EQ(f.services->prompts[0].prompt, "Number of channels");
    EXPECT_EQ(f.services->prompts[0].initialText, "2");
    EXPECT_EQ(f.document.model->GetNStates(), states) << answer;
    if (states == 2) {
      EXPECT_TRUE(f.services->boxes.empty()) << answer;
    }
  }
}

TEST(ModelCommands, CopyModelLeavesTheModelAsItWas) {
  PlotViewFixture f;
  f.document.model = Chain();
  // A marker in the parameter array, to show that the values survive the copy.
  f.document.model->A[7] = 3.5;
  f.view.CopyModel();
  Model& m = *f.document.model;
  ASSERT_TRUE(m.IsReady());
  EXPECT_EQ(m.A[7], 3.5);
  double I = 0.0, p[3];
  ASSERT_TRUE(m.SetVoltage(0.0, true));
  ASSERT_TRUE(m.GetSteadyStateAllStates(&I, p, nullptr));
  EXPECT_NEAR(p[1], 0.5 / 1.875, 1e-12);
  EXPECT_NEAR(I, 0.5 / 1.875, 1e-12);
}

TEST(ModelCommands, TheDefectiveMatrixSearchStepsByOneMillivolt) {
  struct Case {
    double VLeft, Vright;
    const char* message;
  } cases[] = {
      // With k01 = k21 and k02 + k20 = k10 + k12 the reduced generator is
      // triangular with equal diagonal entries: at 0 mV alone it has a double
      // eigenvalue with one eigenvector.
      {-3.0, 3.0, "Alert: Found defective transition matrix at v = 0."},
      {-3.5, 3.0, "Alert: No defective transition matrix found"},
      {3.0, -3.0, "Alert: No defective transition matrix found"},
  };
  // From -3 the steps reach -2, -1 and 0, a hit. From -3.5 they go from -0.5 to 0.5 and pass over
  // it. With the left end above the right one nothing is found.
  for (const Case& c : cases) {
    PlotViewFixture f;
    // Here k01 = k21 = 1, k10 + k12 = 3 and k02 + k20 = 1 + 2 exp(V / 25), which equals 3 only at
    // V = 0.
    f.document.model = BuildKineticModel(
        {"0", "0", "1"}, Join({Link(0, 1, "1", "1"), Link(0, 2, "1", "2*EXP(V/25)"), Link(1, 2, "2", "1")}));
    f.Settings().VLeft = c.VLeft;
    f.Settings().Vright = c.Vright;
    f.view.CheckDefectiveMatrix();
    EXPECT_EQ(BoxTexts(*f.services), std::vector<std::string>{c.message}) << c.VLeft;
  }
}

TEST(ModelCommands, TheExplicitAutomaticCurrentNeedsAnAutomaticCurrentFunction) {
  PlotViewFixture f;
  f.document.model = Chain();
  f.view.ExplicitAuto();
  EXPECT_EQ(
      BoxTexts(*f.services),
      std::vector<std::string>{"Sorry: This function works only for automatic transporter / gating current function"});

  PlotViewFixture automatic;
  automatic.document.model = Chain();
  automatic.document.model->Changecurrent("AUTO");
  automatic.document.model->SetUseCurrentFunction(1);
  // Three states form the pairs 0-1, 0-2 and 1-2, hence three boxes.
  automatic.view.ExplicitAuto();
  // One term per pair of states.
  EXPECT_EQ(automatic.services->boxes.size(), 3u);
}

TEST(ModelCommands, CommandsThatNeedAReadyModelSaySo) {
  // The commands are called through member pointers on a fresh fixture each, whose default model
  // is not ready.
  for (void (PlotView::*command)() :
       {&PlotView::ExplicitAuto, &PlotView::CalcInitProbFromVHold, &PlotView::CheckDefectiveMatrix}) {
    PlotViewFixture f;
    (f.view.*command)();
    EXPECT_EQ(BoxTexts(*f.services), std::vector<std::string>{"Sorry: Model not ready"});
  }
}
