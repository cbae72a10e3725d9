/*
 * Checks view.CalculateLoop, which picks a loop of the model's state graph, then tabulates and
 * draws its fluxes over the voltage range. Its first argument says whether to ask the user, its
 * second whether the loop is chosen by index or by a typed list of states. The tests queue the
 * answers first, then read the settings, the export text, the message boxes and the recorded
 * drawing. Expected fluxes come from closed formulas for a three-state ring or from the model
 * itself.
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
constexpr int kExportLoops = 1024;

// A triangle 0 -> 1 -> 2 -> 0 with k01 = exp(V / 25), k12 = 2, k20 = 3 and
// the reverse k02 = 4, k21 = 5 exp(-V / 50), k10 = 6.
struct Triangle {
  static std::unique_ptr<Model> Build() {
    // Link takes the forward rate before the reverse one, so Link(2, 0, "3", "4") is k20 = 3 and
    // k02 = 4; the texts must agree with the numbers below.
    return BuildKineticModel(
        {"0", "0", "0"}, Join({Link(0, 1, "EXP(V/25)", "6"), Link(1, 2, "2", "5*EXP(-V/50)"), Link(2, 0, "3", "4")}));
  }
  double k01, k12 = 2, k20 = 3, k02 = 4, k21, k10 = 6;
  explicit Triangle(double V) : k01(std::exp(V / 25)), k21(5 * std::exp(-V / 50)) {}
  // The King-Altman terms of the steady state and the net flux around the loop.
  double NetFlux() const {
    // Each term sums the three products of rates that lead both other states into this one. At V =
    // 0, with k01 = 1 and k21 = 5, they are 54, 28 and 34, so the net flux is (54 * 1 - 28 * 6) /
    // 116 = -0.98.
    const double p0 = k10 * k20 + k12 * k20 + k21 * k10;
    const double p1 = k01 * k21 + k02 * k21 + k20 * k01;
    const double p2 = k02 * k12 + k01 * k12 + k10 * k02;
    // In the steady state each link of the ring carries the same net flux, so link 0-1 stands for
    // the loop.
    return (p0 * k01 - p1 * k10) / (p0 + p1 + p2);
  }
  // At V = 0 this is log10(6 / 120) = -1.30, negative like the net flux.
  double Log10Ratio() const { return std::log10(k01 * k12 * k20 / (k02 * k21 * k10)); }
};

// Every directed cycle of a complete graph of four states: 14 loops.
std::unique_ptr<Model> CompleteSquare() {
  // Four triangles and three squares, each run in both directions, make the 14.
  std::vector<TransitionText> transitions;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j) transitions.push_back({i, j, std::to_string(1 + i + 2 * j)});
  return BuildKineticModel({"0", "0", "0", "0"}, transitions);
}

struct LoopRun : PlotViewFixture {
  LoopRun() {
    Params& s = Settings();
    s.VLeft = -50.0;
    s.Vright = 50.0;
    s.dV = 25.0;
    program.ExportChoice = kExportLoops;
  }
  std::vector<std::vector<double>> Exported(int ask, int byIndex) {
    // The export has to begin before the run that fills it, with the choice already set by the
    // constructor.
    view.BeginExport();
    EXPECT_EQ(view.CalculateLoop(ask, byIndex), 1);
    return TableRows(view.ExportText);
  }
  std::string Title() { return Texts(window.Last()).at(0); }
};

class LoopFluxSweep : public ::testing::TestWithParam<int> {};
}  // namespace

TEST_P(LoopFluxSweep, ForwardLessBackwardIsTheNetFluxAndTheRatioThatOfTheRateProducts) {
  LoopRun run;
  run.document.model = Triangle::Build();
  run.Settings().UseSparseForLoops = GetParam();
  const auto rows = run.Exported(0, 1);
  // One row per step with its starting voltage, then an empty line.
  ASSERT_EQ(rows.size(), 5u);
  for (int j = 0; j < 4; ++j) {
    const double V = -50.0 + 25.0 * j;
    const Triangle t(V);
    ASSERT_EQ(rows[j].size(), 4u);
    EXPECT_EQ(rows[j][0], V);
    // Both columns are read back from rounded text, so the tolerance adds the rounding of the two.
    EXPECT_NEAR(rows[j][1] - rows[j][2], t.NetFlux(), SixDigits(rows[j][1]) + SixDigits(rows[j][2])) << V;
    EXPECT_NEAR(rows[j][3], t.Log10Ratio(), 1e-5) << V;
  }
  EXPECT_TRUE(rows[4].empty());
  EXPECT_TRUE(run.services->boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(DenseAndSparse, LoopFluxSweep, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Sparse" : "Dense"; });

TEST(CalculateLoop, ChoosingByIndexStoresTheLoopAndItsStates) {
  LoopRun run;
  run.document.model = Triangle::Build();
  run.services->promptAnswers.push_back("1");
  run.view.CalculateLoop(1, 1);
  ASSERT_EQ(run.services->prompts.size(), 1u);
  EXPECT_EQ(run.services->prompts[0].prompt, "Loop to calculate");
  EXPECT_EQ(run.services->prompts[0].initialText, "0");
  EXPECT_TRUE(run.services->boxes.empty());  // no tree yet: nothing to ask
  EXPECT_EQ(run.Settings().LoopIndex, 1);
  EXPECT_EQ(run.Settings().LoopString, "2 1 0");
  EXPECT_EQ(run.Title(), "Loop 1 : 2 1 0; min = 1.e+200; max = -1.e+200");

  // With a tree the user is asked; No keeps it.
  const ModelTree* tree = run.document.model->GetModelTree();
  run.services->boxAnswers.push_back(MessageResult::No);
  run.services->promptAnswers.push_back("0");
  run.view.CalculateLoop(1, 1);
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "Recalculate tree");
  EXPECT_EQ(run.services->boxes[0].caption, "Please confirm");
  EXPECT_EQ(run.services->boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(run.services->boxes[0].icon, MessageIcon::Question);
  EXPECT_EQ(run.document.model->GetModelTree(), tree);
  EXPECT_EQ(run.services->prompts[1].initialText, "1");
}

TEST(CalculateLoop, AStoredIndexIsReadThroughItsAbsoluteValue) {
  // Indices 0 to 13 exist, so 13 is the last one kept and 14 falls back to 0. The smallest int
  // also gives 0, as its absolute value does not fit in an int.
  struct Case {
    int stored;
    const char* title;
  } cases[] = {{-2, "Loop 2 :"}, {13, "Loop 13 :"}, {14, "Loop 0 :"}, {-2147483647 - 1, "Loop 0 :"}};
  for (const Case& c : cases) {
    LoopRun run;
    run.document.model = CompleteSquare();
    run.Settings().LoopIndex = c.stored;
    run.view.CalculateLoop(0, 1);
    EXPECT_EQ(run.Title().substr(0, std::string(c.title).size()), c.title) << c.stored;
  }
}

TEST(CalculateLoop, ATypedSequenceIsTheLoopOfBothPasses) {
  LoopRun run;
  run.document.model = CompleteSquare();
  run.Settings().LoopIndex = 0;
  run.services->promptAnswers.push_back("3 - 1 - 2");
  run.view.MeasurePass = 1;
  ASSERT_EQ(run.view.CalculateLoop(1, 0), 1);
  // The typed 3 - 1 - 2 and the 1 2 3 below are the same directed cycle started at different
  // states, so both must give one index.
  int typed = -1;
  ASSERT_TRUE(ModelTree::GetLoopFromString(run.document.model->GetModelTree(), "1 2 3", &typed));
  EXPECT_EQ(run.Settings().LoopIndex, typed);
  EXPECT_EQ(run.Settings().LoopString, "3 - 1 - 2");
  // The measuring pass scanned the fluxes of the typed loop.
  EXPECT_NE(typed, 0);
  // These rates do not depend on voltage, so one calculation gives the extremes of the whole pass.
  LoopFluxes expected;
  ASSERT_TRUE(run.document.model->CalculateLoop(typed, &expected, true));
  EXPECT_NEAR(run.view.ScanYMin, std::min(expected.Forward, expected.Backward), 1e-12);
  EXPECT_NEAR(run.view.ScanYMax, std::max(expected.Forward, expected.Backward), 1e-12);
}

TEST(CalculateLoop, VoltagesWithoutFluxesAreReportedAndLeftOut) {
  LoopRun run;
  // SQRT(V)+1 gives 1 at 0 mV and 6 at 25 mV, but no real value at -50 and -25.
  run.document.model = BuildKineticModel(
      {"0", "0", "0"}, Join({Link(0, 1, "SQRT(V)+1", "6"), Link(1, 2, "2", "5"), Link(2, 0, "3", "4")}));
  const auto rows = run.Exported(1, 1);
  // The steps from 0 and from 25 mV; below 0 the rate has no value.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], 0.0);
  EXPECT_EQ(rows[1][0], 25.0);
  ASSERT_FALSE(run.services->boxes.empty());
  // The step at -25 fails too, yet the last box still names -50.
  EXPECT_EQ(run.services->boxes.back().text, "Could not calculate the loop fluxes at v = -50.");
  // Three panels of two segments each, after the frames and axes.
  const std::vector<Segment> lines = Lines(run.window.Last());
  EXPECT_EQ(lines.size(), 3u * 4u + 1u + 3u + 3u * 2u);
}

TEST(CalculateLoop, ARatioOfOneLiesOnTheMiddleLineOfItsPanel) {
  // With no decade above and below, the ratio panel is widened to one.
  for (double decades : {1.0, 0.0}) {
    LoopRun run;
    // With all rates at 1 the products of both directions are equal, so the ratio is 1 and its
    // logarithm 0.
    std::vector<TransitionText> all;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (i != j) all.push_back({i, j, "1"});
    run.document.model = BuildKineticModel({"0", "0", "0"}, all);
    run.view.YMin = 0.2;
    run.view.YMax = 3.0;
    // One step of 10 from 10 to 20 leaves a single segment per panel.
    run.Settings().VLeft = 10.0;
    run.Settings().Vright = 20.0;
    run.Settings().dV = 10.0;
    run.Settings().NLog10Units = decades;
    run.view.CalculateLoop(0, 1);
    const std::vector<Segment> lines = Lines(run.window.Last());
    // Frames of four lines, the middle line after the third frame, then one
    // step in each panel.
    ASSERT_EQ(lines.size(), 4u + 4u + 4u + 1u + 3u);
    const Segment& middle = lines[12];
    // Segments 13 and 14 are the steps of the two flux panels, so 15 belongs to the ratio.
    const Segment& ratio = lines[15];
    EXPECT_EQ(ratio.from.y, middle.from.y) << decades;
    EXPECT_EQ(ratio.to.y, middle.from.y) << decades;
    EXPECT_EQ(ratio.from.x, 650);
  }
}

TEST(CalculateLoop, AVoltageStepOfZeroIsRefused) {
  LoopRun run;
  run.document.model = Triangle::Build();
  run.Settings().dV = 0.0;
  EXPECT_EQ(run.view.CalculateLoop(1, 1), 0);
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "dV too small");
  // The step is checked before the loop is asked for.
  EXPECT_TRUE(run.services->prompts.empty());
}

TEST(CalculateLoop, RefusalsAreReportedOnlyWhenAsking) {
  struct Case {
    const char* what;
    // A function rather than a model, as each run takes ownership of a fresh one.
    std::unique_ptr<Model> (*model)();
    std::optional<std::string> answer;
    int byIndex;
    // Null when nothing is said.
    const char* message;
    // Refused without asking too.
    bool refusedSilently;
  } cases[] = {
      {"not ready", [] { return BuildKineticModel({"0"}, {}); }, "0", 1, "Model not ready", true},
      {"no loops",
       [] {
         // One link and its reverse do not count as a loop.
         return BuildKineticModel({"0", "1"}, Link(0, 1, "1", "1"));
       },
       "0", 1, "no loops", true},
      {"index beyond the loops", Triangle::Build, "2", 1, "Bad loop index", false},
      {"a negative index", Triangle::Build, "-1", 1, "Bad loop index", false},
      {"no such loop", Triangle::Build, "0 1", 0, "could not get loop from string", false},
      {"cancelled", Triangle::Build, std::nullopt, 1, nullptr, false},
  };
  for (const Case& c : cases) {
    for (int ask : {1, 0}) {
      // Refusals that depend on the typed answer cannot arise without a prompt, so just the first
      // two cases also run with ask = 0.
      if (!ask && !c.refusedSilently) continue;
      LoopRun run;
      run.document.model = c.model();
      run.services->promptAnswers.push_back(c.answer);
      EXPECT_EQ(run.view.CalculateLoop(ask, c.byIndex), 0) << c.what << ask;
      if (ask && c.message != nullptr) {
        ASSERT_EQ(run.services->boxes.size(), 1u) << c.what;
        EXPECT_EQ(run.services->boxes[0].text, c.message) << c.what;
      } else {
        EXPECT_TRUE(run.services->boxes.empty()) << c.what << ask;
      }
      EXPECT_TRUE(run.window.contexts.empty()) << c.what;
    }
  }
}

TEST(CalculateLoop, StatesInFastEquilibriumGiveNoTree) {
  LoopRun run;
  run.document.model =
      BuildKineticModel({"0", "1", "0"}, Join({Link(0, 1, "1", "1", 1), Link(1, 2, "1", "1"), Link(2, 0, "1", "1")}));
  EXPECT_EQ(run.view.CalculateLoop(1, 1), 0);
  // Another box comes before this one; just the last is checked for its text.
  ASSERT_EQ(run.services->boxes.size(), 2u);
  EXPECT_EQ(run.services->boxes[1].text, "no tree");
  EXPECT_EQ(run.services->boxes[1].caption, "Alert");
}

TEST(CalculateLoop, AnEditLeavesNoTreeOfTheGraphBefore) {
  LoopRun run;
  run.document.model = Triangle::Build();
  ASSERT_EQ(run.view.CalculateLoop(0, 1), 1);
  ASSERT_NE(run.document.model->GetModelTree(), nullptr);
  // Both directions go, which leaves the open chain 0 - 1 - 2 without a loop.
  run.document.model->DeleteRate(2, 0);
  run.document.model->DeleteRate(0, 2);
  EXPECT_EQ(run.view.CalculateLoop(1, 1), 0);
  // A single box shows that no question about the old tree came first.
  ASSERT_EQ(run.services->boxes.size(), 1u);
  EXPECT_EQ(run.services->boxes[0].text, "no loops");
}
