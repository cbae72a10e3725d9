/*
 * Checks that a solved model can be saved into caller-owned buffers and later restored, and when
 * either is refused. The round trip solves at one voltage, prepares a jump, samples the time
 * course and saves; it then overwrites everything with another voltage and jump, restores, and
 * samples again. The buffers are sized by effective states, so two states in fast equilibrium take
 * one entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/model/KineticModels.h"

namespace {

// 0-1 fast, 1-2 slow, voltage-dependent, with the automatic gating current.
std::unique_ptr<Model> GatedChain() {
  auto model = BuildKineticModel({"0", "-1", "-4"}, Join({Link(0, 1, "300*EXP(V/50)", "100*EXP(-V/50)", 1),
                                                        Link(1, 2, "40*EXP(V/30)", "25*EXP(-V/40)")}));
  // The model is returned unsolved; callers choose the voltage and solve it themselves.
  EXPECT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  return model;
}

struct Sample {
  double I, IAll, var;
  std::vector<double> p;
};

// Reads the current over effective states and over all states, and the variance, from whichever
// jump was prepared last. The chain's three states form two effective ones, hence the sizes of q
// and p.
std::vector<Sample> TimeCourse(Model& model) {
  std::vector<Sample> samples;
  for (double t : {0.0, 0.004, 0.02, 0.1}) {
    Sample s{0.0, 0.0, 0.0, std::vector<double>(3)};
    double q[2];
    EXPECT_TRUE(model.GetTimeCourse(t, &s.I, q));
    EXPECT_TRUE(model.GetTimeCourseAllStates(t, &s.IAll, s.p.data()));
    EXPECT_TRUE(model.GetVarianceAtTime(t, &s.var));
    samples.push_back(s);
  }
  return samples;
}

TEST(Solution, RestoredAfterASolveAtAnotherVoltageGivesTheSameTimeCourse) {
  auto model = GatedChain();
  const double start[3] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(model->SetVoltage(-40.0, true));
  ASSERT_TRUE(model->PrepareJumpAllStates(start));
  const std::vector<Sample> before = TimeCourse(*model);

  double pInf[2], taus[2], effCurrents[2];
  RowMatrix amps(2);
  SolutionContext context;
  // Saved after the jump is prepared, since the start distribution has to come back too: nothing
  // prepares it again after the restore.
  ASSERT_TRUE(model->SaveSolution(pInf, taus, amps, effCurrents, context));

  ASSERT_TRUE(model->SetVoltage(60.0, true));
  const double other[3] = {0.0, 0.0, 1.0};
  ASSERT_TRUE(model->PrepareJumpAllStates(other));
  ASSERT_TRUE(model->RestoreSolution(pInf, taus, amps, effCurrents, context));
  EXPECT_EQ(model->V, -40.0);

  const std::vector<Sample> after = TimeCourse(*model);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_DOUBLE_EQ(after[k].I, before[k].I) << k;
    EXPECT_DOUBLE_EQ(after[k].IAll, before[k].IAll) << k;
    EXPECT_DOUBLE_EQ(after[k].var, before[k].var) << k;
    for (int s = 0; s < 3; ++s) EXPECT_DOUBLE_EQ(after[k].p[s], before[k].p[s]) << k << " " << s;
  }
}

TEST(Solution, IsRefusedWhenUnsolvedOrOfAnotherSize) {
  auto model = GatedChain();
  double pInf[2], taus[2], effCurrents[2];
  RowMatrix amps(2);
  SolutionContext context;
  EXPECT_FALSE(model->SaveSolution(pInf, taus, amps, effCurrents, context));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  // This save succeeds, so the refusal below comes from the changed model and not from an empty
  // context.
  ASSERT_TRUE(model->SaveSolution(pInf, taus, amps, effCurrents, context));

  State extra;
  // The fourth state makes three effective states, while the buffers hold two.
  ASSERT_EQ(model->AddState(extra), 3);
  ASSERT_TRUE(model->SetRate(2, 3, "5", 0, 1));
  EXPECT_FALSE(model->RestoreSolution(pInf, taus, amps, effCurrents, context));
  EXPECT_FALSE(model->Solved);
}

TEST(Solution, IsRefusedWithoutASteadyState) {
  // 0 -> 1 and 0 -> 2 only: two absorbing states.
  auto model = BuildKineticModel({"0", "-1", "-1"}, {{0, 1, "5"}, {0, 2, "5"}});
  // The model counts as ready, so the refusal below is due to the steady state: any split between
  // states 1 and 2 is stationary, and none is unique.
  ASSERT_TRUE(model->IsReady());
  model->SetVoltage(0.0, true);
  double pInf[3], taus[3], effCurrents[3];
  RowMatrix amps(3);
  SolutionContext context;
  EXPECT_FALSE(model->SaveSolution(pInf, taus, amps, effCurrents, context));
}

}  // namespace
