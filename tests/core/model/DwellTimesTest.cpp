/*
 * Checks how effective states are split into subsets of equal current and how the dwell times
 * within a subset are distributed. A subset is a bit mask in which bit i stands for effective
 * state i. The distribution comes back as rates and amplitudes of a sum of exponentials, which the
 * tests compare with the closed solution of a short chain. A query needs an evaluated model and a
 * determination of the subsets that no later PrepareJump has undone. Refusals return false and
 * leave their texts in the scripted message boxes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "core/engine/SumOfExponentials.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

// The same numbers stand as rate texts in ClosedClosedOpen and must change together with them. The
// digits count states from 1, so k12 is the rate from state 0 to state 1.
constexpr double k12 = 40.0, k21 = 60.0, k23 = 100.0, k32 = 500.0;

// C1 <-> C2 <-> O.
std::unique_ptr<Model> ClosedClosedOpen() {
  return BuildKineticModel({"0", "0", "-1"}, Join({Link(0, 1, "40", "60"), Link(1, 2, "100", "500")}));
}

TEST(DwellTimes, ClosedSubsetOfTwoStates) {
  ScopedScriptedServices services;
  auto model = ClosedClosedOpen();
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  int nSubsets = 0;
  unsigned masks[3];
  ASSERT_TRUE(model->DetermineConductanceSubsets(&nSubsets, masks));
  ASSERT_EQ(nSubsets, 2);
  // States 0 and 1 carry no current and give bits 1 + 2 = 3; the open state 2 gives bit 4.
  EXPECT_EQ(masks[0], 3u);
  EXPECT_EQ(masks[1], 4u);

  double rates[3], amps[3];
  bool isReal[3] = {true, true, true};
  ASSERT_TRUE(model->GetDwellTimeDistribution(masks[0], rates, amps, isReal));
  ASSERT_EQ(std::popcount(masks[0]), 2);
  // With these rates the equation is r^2 - 200 r + 4000 = 0, which has the two real roots of about
  // 177.5 and 22.5. The amplitudes are fractions of the dwells, so they sum to 1, and the mean
  // dwell is 100 / 4000 = 0.025.
  EXPECT_TRUE(isReal[0] && isReal[1]);
  EXPECT_NEAR(amps[0] + amps[1], 1.0, 1e-12);
  // Entered through C2 only: the mean dwell (k12 + k21) / (k12 k23).
  EXPECT_NEAR(amps[0] / rates[0] + amps[1] / rates[1], (k12 + k21) / (k12 * k23), 1e-12);
  // The rates solve r^2 - (k12 + k21 + k23) r + k12 k23 = 0.
  EXPECT_NEAR(rates[0] + rates[1], k12 + k21 + k23, 1e-9);
  EXPECT_NEAR(rates[0] * rates[1], k12 * k23, 1e-7);
  EXPECT_NEAR(SumOfExponentials(0.0, 2, rates, amps, isReal), 1.0, 1e-12);

  ASSERT_TRUE(model->GetDwellTimeDistribution(masks[1], rates, amps, isReal));
  // A single state is left at its total exit rate, so one exponential with the whole amplitude
  // remains.
  EXPECT_NEAR(rates[0], k32, 1e-9);
  EXPECT_EQ(amps[0], 1.0);
  EXPECT_TRUE(services->boxes.empty());
}

TEST(DwellTimes, SubsetsCompareWithTheFirstMembersCurrent) {
  struct Case {
    std::vector<std::string> currents;
    std::vector<unsigned> masks;
  };
  // A difference of 1e-7 still counts as equal, while one of 0.1 does not. Members need not be
  // neighbours: states 0 and 2 give 1 + 4 = 5, states 1 and 3 give 2 + 8 = 10.
  const Case cases[] = {
      {{"0", "0", "-1", "-1.0000001"}, {3u, 12u}},
      {{"2", "-1", "2", "-1"}, {5u, 10u}},
      {{"1", "1.1", "1.2", "1.3"}, {1u, 2u, 4u, 8u}},
  };
  for (const Case& c : cases) {
    auto model = BuildKineticModel(c.currents, Join({Link(0, 1, "1", "1"), Link(1, 2, "1", "1"), Link(2, 3, "1", "1")}));
    ASSERT_TRUE(model->SetVoltage(0.0, true));
    int n = 0;
    unsigned masks[4];
    ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
    // Just the first n masks are compared, since the array is uninitialized and the rest may never
    // have been written.
    EXPECT_EQ(std::vector<unsigned>(masks, masks + n), c.masks) << c.currents[3];
  }
}

TEST(DwellTimes, NoSubsetsWithoutCurrent) {
  auto model = BuildKineticModel({"0", "0"}, Link(0, 1, "1", "2"));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  int n = -1;
  unsigned masks[2];
  // With zero current in both states there is nothing to tell open from closed, so the call fails
  // and the subsets stay undetermined.
  EXPECT_FALSE(model->DetermineConductanceSubsets(&n, masks));
  EXPECT_FALSE(model->SubsetsDetermined);
}

TEST(DwellTimes, QueryReportsMissingPrerequisites) {
  ScopedScriptedServices services;
  double rates[3], amps[3];
  bool isReal[3];
  int n = 0;
  unsigned masks[3];

  auto notReady = BuildKineticModel({"-1"}, {});
  EXPECT_FALSE(notReady->GetDwellTimeDistribution(1, rates, amps, isReal));

  auto model = ClosedClosedOpen();
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  EXPECT_FALSE(model->GetDwellTimeDistribution(3, rates, amps, isReal));
  ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
  const double start[3] = {1.0, 0.0, 0.0};
  // Preparing a jump discards the subsets, so the same query that would have been accepted a
  // moment earlier is refused.
  ASSERT_TRUE(model->PrepareJump(start));
  EXPECT_FALSE(model->GetDwellTimeDistribution(3, rates, amps, isReal));

  // The distribution takes the storage of the relaxation.
  ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
  ASSERT_TRUE(model->GetDwellTimeDistribution(3, rates, amps, isReal));
  double I = 0.0, p[3];
  EXPECT_FALSE(model->GetTimeCourse(0.0, &I, p));

  // The fast link has zero rates in both directions and thus no equilibrium. The currents can
  // still be sorted into subsets, but the distribution needs the evaluation that failed.
  auto unsolved = BuildKineticModel({"0", "0", "-1"}, Join({Link(0, 1, "0", "0", 1), Link(1, 2, "100", "500")}));
  EXPECT_FALSE(unsolved->SetVoltage(0.0, true));
  ASSERT_TRUE(unsolved->DetermineConductanceSubsets(&n, masks));
  EXPECT_FALSE(unsolved->GetDwellTimeDistribution(1, rates, amps, isReal));

  std::vector<std::string> texts;
  for (const auto& box : services->boxes) texts.push_back(box.text);
  // The four texts follow the order of the refused queries. The refused GetTimeCourse adds none,
  // as it answers false without a message.
  EXPECT_EQ(texts, (std::vector<std::string>{"NOT READY", "NOT conductancesubsetsdetermined",
                                             "NOT conductancesubsetsdetermined", "NOT INITIALIZED"}));
}

TEST(DwellTimes, SingleEffectiveStateHasOneSubsetAndNoDistribution) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"-1", "-1"}, Link(0, 1, "1", "2", 1));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  int n = 0;
  unsigned masks[1];
  ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(masks[0], 1u);
  double rates[1], amps[1];
  bool isReal[1];
  // The one subset covers the whole model, so there is no state outside it to which a dwell could
  // end.
  EXPECT_FALSE(model->GetDwellTimeDistribution(1, rates, amps, isReal));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Too many states selected");
}

TEST(DwellTimes, RefusedSubsetsAndAMissingSteadyStateAnswerFalse) {
  ScopedScriptedServices services;
  // The values of -1 mark the arrays, so that the last checks can tell whether a refused query
  // wrote into them.
  double rates[3] = {-1, -1, -1}, amps[3] = {-1, -1, -1};
  bool isReal[3];
  int n = 0;
  unsigned masks[3];
  auto model = ClosedClosedOpen();
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
  EXPECT_FALSE(model->GetDwellTimeDistribution(0, rates, amps, isReal));
  // Mask 7 selects the three states of the model, which leaves no exit from the subset.
  EXPECT_FALSE(model->GetDwellTimeDistribution(7, rates, amps, isReal));

  // 0 -> 1 and 0 -> 2 only: two absorbing states, so no unique steady state.
  auto absorbing = BuildKineticModel({"0", "-1", "-1"}, {{0, 1, "5"}, {0, 2, "5"}});
  ASSERT_TRUE(absorbing->IsReady());
  // The answer is not checked here; what counts is that the subsets {0} and {1, 2} can be found
  // while the distribution is refused.
  absorbing->SetVoltage(0.0, true);
  ASSERT_TRUE(absorbing->DetermineConductanceSubsets(&n, masks));
  ASSERT_EQ(n, 2);
  EXPECT_FALSE(absorbing->GetDwellTimeDistribution(masks[1], rates, amps, isReal));

  std::vector<std::string> texts;
  for (const auto& box : services->boxes) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"No state selected", "Too many states selected", "NOT INITIALIZED"}));
  EXPECT_EQ(rates[0], -1.0);
  EXPECT_EQ(amps[0], -1.0);
}

TEST(DwellTimes, EffectiveStatesBeyondTheMaskAreRefused) {
  ScopedScriptedServices services;
  // A chain of 34 states whose last state carries the current of state 0.
  std::vector<std::string> currents(34, "-1");
  // State 33 belongs to the subset of state 0 but has no bit in a 32-bit mask, so the first mask
  // is just 1. The second holds bits 1 to 31 and cannot show state 32. A distribution from such a
  // mask would describe the wrong subset, hence the refusal.
  currents[0] = currents[33] = "0";
  std::vector<TransitionText> transitions;
  for (int i = 0; i + 1 < 34; ++i)
    for (const TransitionText& t : Link(i, i + 1, "10", "10")) transitions.push_back(t);
  auto model = BuildKineticModel(currents, transitions);
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  int n = 0;
  unsigned masks[34];
  ASSERT_TRUE(model->DetermineConductanceSubsets(&n, masks));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(masks[0], 1u);
  EXPECT_EQ(masks[1], 0xFFFFFFFEu);
  double rates[34], amps[34];
  bool isReal[34];
  EXPECT_FALSE(model->GetDwellTimeDistribution(masks[0], rates, amps, isReal));
  EXPECT_EQ(services->boxes.size(), 1u);
}

}  // namespace
