/*
 * Checks the lumping of states joined by fast links into effective states, which hold their
 * members at the equilibrium of those links. The solver then works with the slow rates between the
 * groups, and results for single states are recovered by sharing out a group's probability among
 * its members. The tests compare this with values worked out by hand and with the same chain
 * solved without lumping. They also cover the two limits: a model that collapses into one group,
 * and a group whose rates allow no equilibrium.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/core/model/KineticModels.h"

namespace {

TEST(EffectiveStates, ChainOfFastLinksKeepsDiscoveryOrderAndPlacesByMember) {
  // 0-2 and 2-1 fast, 1-3 slow. Inside the group p0 : p2 : p1 = 2 : 1 : 3.
  auto model = BuildKineticModel(
      {"1", "2", "3", "10"}, Join({Link(0, 2, "1", "2", 1), Link(2, 1, "3", "1", 1), Link(1, 3, "5", "10")}));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_EQ(model->NF, 2);
  const EffectiveState& group = model->EffectiveStates[0];
  ASSERT_EQ(group.NMembers, 3);
  // Members are listed as the fast links reach them from state 0, so state 2 comes before state 1.
  // The group's probabilities follow this list and not the state numbers.
  EXPECT_EQ(std::vector<int>(group.Member, group.Member + 3), (std::vector<int>{0, 2, 1}));
  EXPECT_NEAR(group.P[0], 2.0 / 6, 1e-12);
  EXPECT_NEAR(group.P[1], 1.0 / 6, 1e-12);
  EXPECT_NEAR(group.P[2], 3.0 / 6, 1e-12);
  // Member currents weighted by their shares: (2 * 1 + 1 * 3 + 3 * 2) / 6 = 11/6.
  EXPECT_NEAR(group.I, 11.0 / 6, 1e-12);
  EXPECT_EQ(model->EffectiveStates[1].Member[0], 3);

  // Group to state 3: P(member 1) * 5 = 2.5; back 10.
  EXPECT_NEAR(model->K[0][1], 2.5, 1e-12);
  EXPECT_NEAR(model->K[1][0], 10.0, 1e-12);
  double I = 0.0, q[2], p[4], gating = -1.0;
  ASSERT_TRUE(model->GetSteadyState(&I, q));
  // Two effective states with the rates 2.5 and 10 between them put 10 / 12.5 = 0.8 into the
  // group.
  EXPECT_NEAR(q[0], 0.8, 1e-12);
  EXPECT_NEAR(I, 0.8 * 11.0 / 6 + 0.2 * 10.0, 1e-12);
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, p, &gating));
  // Here the order is that of the states again, so state 1 has the share 3/6 and state 2 the share
  // 1/6.
  const double expected[4] = {0.8 * 2 / 6, 0.8 * 3 / 6, 0.8 * 1 / 6, 0.2};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], expected[k], 1e-12) << k;
  EXPECT_EQ(gating, 0.0);
}

TEST(EffectiveStates, AllFastIsOneEffectiveStateWithoutSolver) {
  auto model = BuildKineticModel({"-1", "-4", "0"},
                                 Join({Link(0, 1, "10", "30", 1), Link(1, 2, "20", "40", 1), Link(2, 0, "1", "2", 1)}));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_EQ(model->NF, 1);
  EXPECT_EQ(model->n, 0);
  const EffectiveState& group = model->EffectiveStates[0];
  // The rates round this fast cycle do not balance: two links ask for p2/p0 = 1/6 and the third
  // for 2. The reference is therefore taken from the group's own shares and not from a ratio of
  // rates.
  double reference = 0.0;
  for (int m = 0; m < 3; ++m) reference += group.P[m] * model->States[group.Member[m]].I;

  double I = 0.0, q[1] = {}, p[3] = {}, taus[1] = {-7.0};
  ASSERT_TRUE(model->GetSteadyState(&I, q));
  EXPECT_EQ(q[0], 1.0);
  EXPECT_NEAR(I, reference, 1e-12);
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, p, nullptr));
  EXPECT_NEAR(p[0] + p[1] + p[2], 1.0, 1e-12);
  ASSERT_TRUE(model->GetTimeConstants(taus));
  // One effective state has no relaxation, so the call succeeds without writing a time constant
  // and the marker of -7 stays.
  EXPECT_EQ(taus[0], -7.0);
  RowMatrix P(1);
  ASSERT_TRUE(model->GetTransitionMatrix(0.1, P));
  EXPECT_EQ(P[0][0], 1.0);
  const double start[1] = {1.0};
  ASSERT_TRUE(model->PrepareJump(start));
  double var = -1.0;
  ASSERT_TRUE(model->GetVarianceAtTime(0.01, &var));
  EXPECT_EQ(var, 0.0);
  int n = -1;
  double amps[1];
  ASSERT_TRUE(model->GetTausAndAmplitudes(&n, taus, amps));
  EXPECT_EQ(n, 0);
  // Without exponentials the first amplitude, which is the constant part, holds the whole current.
  EXPECT_NEAR(amps[0], reference, 1e-12);
  ASSERT_TRUE(model->PrepareAutocovariance(start));
  EXPECT_EQ(model->GetAutocovariance(0.0, 0.01), 0.0);
}

// 0-1 with fast rates, 1-2 slow: lumped at the fast equilibrium p0 : p1 = 2 : 1.
std::unique_ptr<Model> FastThenSlow(int fast) {
  return BuildKineticModel({"0", "-1", "-3"}, Join({Link(0, 1, "1e6", "2e6", fast), Link(1, 2, "30", "10")}));
}

TEST(EffectiveStates, LumpedChainAgreesWithTheUnlumpedChain) {
  auto lumped = FastThenSlow(1);
  // The same rates without the fast flag keep three separate states, which serve as the reference.
  auto full = FastThenSlow(0);
  ASSERT_TRUE(lumped->SetVoltage(0.0, true));
  ASSERT_TRUE(full->SetVoltage(0.0, true));
  ASSERT_EQ(lumped->NF, 2);
  ASSERT_EQ(full->NF, 3);

  double Ilumped = 0.0, Ifull = 0.0, pLumped[3], pFull[3];
  ASSERT_TRUE(lumped->GetSteadyStateAllStates(&Ilumped, pLumped, nullptr));
  ASSERT_TRUE(full->GetSteadyStateAllStates(&Ifull, pFull, nullptr));
  // A chain without a cycle has a steady state in which the link 0-1 is balanced, so lumping is
  // exact here. The time courses below agree only approximately, because the real link takes a
  // short time to balance.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pLumped[k], pFull[k], 1e-9) << k;
  EXPECT_NEAR(Ilumped, Ifull, 1e-9);

  // The slow relaxation: 1 / (p1 k12 + k21) = 1 / (30/3 + 10).
  double tau[1], tausFull[2];
  ASSERT_TRUE(lumped->GetTimeConstants(tau));
  EXPECT_NEAR(tau[0], 0.05, 1e-12);
  ASSERT_TRUE(full->GetTimeConstants(tausFull));
  // The full chain has a second, very short time constant of about 1 / 3e6, so the larger of the
  // two is the one to compare.
  EXPECT_NEAR(std::max(tausFull[0], tausFull[1]), 0.05, 1e-5);

  // The start already has the fast ratio 2 : 1. Another split would relax quickly in the full
  // chain, which the lumped one cannot show.
  const double start[3] = {2.0 / 3, 1.0 / 3, 0.0};
  ASSERT_TRUE(lumped->PrepareJumpAllStates(start));
  ASSERT_TRUE(full->PrepareJumpAllStates(start));
  for (double t : {0.0, 0.01, 0.05, 0.2}) {
    ASSERT_TRUE(lumped->GetTimeCourseAllStates(t, &Ilumped, pLumped));
    ASSERT_TRUE(full->GetTimeCourseAllStates(t, &Ifull, pFull));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pLumped[k], pFull[k], 1e-5) << t << " " << k;
    EXPECT_NEAR(Ilumped, Ifull, 1e-5) << t;
  }
}

TEST(EffectiveStates, GroupWithoutEquilibriumFailsTheEvaluation) {
  auto model = BuildKineticModel({"0", "0", "-1"}, Join({Link(0, 1, "0", "0", 1), Link(1, 2, "30", "10")}));
  ASSERT_TRUE(model->IsReady());
  // Being ready does not depend on the values of the rates, so the missing equilibrium appears at
  // the evaluation. The shares must stay finite even then, as a division by the zero sum of the
  // weights would leave NaN in them.
  EXPECT_FALSE(model->SetVoltage(0.0, true));
  EXPECT_FALSE(model->Solved);
  double I = 0.0, p[2];
  EXPECT_FALSE(model->GetSteadyState(&I, p));
  const EffectiveState& group = model->EffectiveStates[0];
  EXPECT_TRUE(std::isfinite(group.P[0]) && std::isfinite(group.P[1]));
}

}  // namespace
