/*
 * Checks steady states, relaxations, variances and transition matrices of models against closed
 * solutions or long double references. A model is first edited, then evaluated by SetVoltage, and
 * only then answers queries. Time courses also need a PrepareJump, whose result is lost when
 * another calculation takes the same storage. Further tests follow what the rates read: parameters
 * with their alternatives, variables evaluated in order, and the voltage. The last ones use models
 * that are numerically hard, with probabilities many decades apart or with eigenvalues that
 * coincide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/LongDoubleReference.h"
#include "tests/core/model/KineticModels.h"

namespace {

// C <-> O with a = A[0] e^(V/25) and b = A[1] e^(-V/25); the open state carries -2 pA.
std::unique_ptr<Model> ClosedOpen() {
  auto model = BuildKineticModel({"0", "-2"}, Link(0, 1, "A[0]*EXP(V/25)", "A[1]*EXP(-V/25)"));
  // The rate texts read A when the model is evaluated, so values can be set or changed after
  // building without editing a rate. A new SetVoltage is needed before they show in the results.
  model->A[0] = 30.0;
  model->A[1] = 70.0;
  return model;
}

// These two repeat the rate texts of ClosedOpen in plain arithmetic and have to be changed
// together with them.
double Opening(double V) { return 30.0 * std::exp(V / 25.0); }
double Closing(double V) { return 70.0 * std::exp(-V / 25.0); }

class ClosedOpenAtVoltage : public ::testing::TestWithParam<double> {};

TEST_P(ClosedOpenAtVoltage, MatchesTheTwoStateSolution) {
  const double V = GetParam();
  const double a = Opening(V), b = Closing(V);
  // At V = 0 the rates are 30 and 70, which gives an open probability of 0.3 and a time constant
  // of 0.01.
  const double pOpen = a / (a + b), tau = 1.0 / (a + b);
  auto model = ClosedOpen();
  ASSERT_TRUE(model->IsReady());
  ASSERT_TRUE(model->SetVoltage(V, true));
  ASSERT_EQ(model->GetNEffectiveStates(), 2);

  double I = 0.0, p[2] = {};
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], pOpen, 1e-12);
  EXPECT_NEAR(I, -2.0 * pOpen, 1e-12);

  // Two states have a single relaxation; in general a model with n effective states has n - 1 time
  // constants.
  double taus[1] = {};
  ASSERT_TRUE(model->GetTimeConstants(taus));
  EXPECT_NEAR(taus[0], tau, 1e-12 * tau);

  const double closed[2] = {1.0, 0.0};
  ASSERT_TRUE(model->PrepareJump(closed));
  for (double t : {0.0, 0.3 * tau, tau, 4.0 * tau}) {
    const double open = pOpen * (1.0 - std::exp(-t / tau));
    ASSERT_TRUE(model->GetTimeCourse(t, &I, p));
    EXPECT_NEAR(p[1], open, 1e-12) << t;
    EXPECT_NEAR(I, -2.0 * open, 1e-12) << t;
    double var = -1.0;
    ASSERT_TRUE(model->GetVarianceAtTime(t, &var));
    // The channel carries either 0 or -2, so the variance is the squared current 4 times p (1 -
    // p). It starts at 0, since the channel is surely closed then.
    EXPECT_NEAR(var, 4.0 * open * (1.0 - open), 1e-12) << t;
  }

  int n = 0;
  double amps[2] = {};
  ASSERT_TRUE(model->GetTausAndAmplitudes(&n, taus, amps));
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(taus[0], tau, 1e-12 * tau);
  // The first amplitude is the final current and the second belongs to the time constant. Their
  // sum is the current at t = 0, which is 0 from the closed state.
  EXPECT_NEAR(amps[0], -2.0 * pOpen, 1e-12);
  EXPECT_NEAR(amps[1], 2.0 * pOpen, 1e-12);

  RowMatrix P(2);
  ASSERT_TRUE(model->GetTransitionMatrix(tau / 2, P));
  EXPECT_NEAR(P[0][1], pOpen * (1.0 - std::exp(-0.5)), 1e-10);
  EXPECT_NEAR(P[0][0] + P[0][1], 1.0, 1e-10);
  // The transition matrix takes the storage of the relaxation.
  EXPECT_FALSE(model->GetTimeCourse(tau, &I, p));

  // Starting in the steady state makes the first time irrelevant, so only the lag of one time
  // constant remains, as the factor e^-1. At V = 0 the value is 0.84 * 0.368 = 0.309.
  const double stationary[2] = {1.0 - pOpen, pOpen};
  ASSERT_TRUE(model->PrepareAutocovariance(stationary));
  EXPECT_NEAR(model->GetAutocovariance(0.5 * tau, tau), 4.0 * pOpen * (1.0 - pOpen) * std::exp(-1.0), 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Voltages, ClosedOpenAtVoltage, ::testing::Values(-60.0, 0.0, 35.0));

// Each voltage evaluates the rates as last edited; a rate reading P[0] (0
// for a rate) is evaluated from its tree, the others from their programs.
TEST(Kinetics, RatesEditedBetweenVoltagesAreTheOnesSolved) {
  auto model = ClosedOpen();
  double I = 0.0, p[2] = {}, tau = 0.0;
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 0.3, 1e-14);
  // P[0] reads as 0 in a rate, so the closing rate becomes 10. At V = 0 that gives 30 / 40 = 0.75
  // and a time constant of 1/40.
  ASSERT_TRUE(model->SetRate(1, 0, "10+P[0]", 0, 1));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 0.75, 1e-14);
  ASSERT_TRUE(model->GetTimeConstants(&tau));
  EXPECT_NEAR(tau, 1.0 / 40.0, 1e-15);
  ASSERT_TRUE(model->SetVoltage(25.0, true));
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 30.0 * M_E / (30.0 * M_E + 10.0), 1e-14);
}

TEST(Kinetics, CurrentScaleDividesOnlyWhileSwitchedOn) {
  auto model = ClosedOpen();
  model->ScaleCurrent = 4.0;
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double pOpen = 0.3;
  double I = 0.0, p[2];
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(I, -2.0 * pOpen / 4.0, 1e-12);
  // The switch acts when the current is read, so no new SetVoltage is needed: the result goes from
  // -0.15 to -0.6.
  model->UseScaleCurrent = 0;
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(I, -2.0 * pOpen, 1e-12);
  const double all[2] = {0.25, 0.75};
  // CalcCurrent takes probabilities from the caller, here 0.75 open, and with the scale switched
  // off returns 0.75 * -2 = -1.5.
  EXPECT_NEAR(model->CalcCurrent(all), -1.5, 1e-12);
}

TEST(Kinetics, QueriesNeedTheirPrerequisites) {
  auto model = ClosedOpen();
  double I = 0.0, p[2] = {}, taus[1];
  const double closed[2] = {1.0, 0.0};
  // The model has its states and rates but no evaluation yet, so the queries are refused even
  // though it is ready.
  EXPECT_FALSE(model->GetSteadyState(&I, p));
  EXPECT_FALSE(model->PrepareJump(closed));
  EXPECT_FALSE(model->GetTimeConstants(taus));
  EXPECT_EQ(model->CalcCurrent(closed), 0.0);
  // Ready, but not evaluated since the last edit.
  EXPECT_EQ(model->GetStateCurrent(0.0, 1), 0.0);
  EXPECT_EQ(model->GetEffectiveStateCurrent(0.0, 1), 0.0);

  ASSERT_TRUE(model->SetVoltage(0.0, true));
  // An evaluation alone gives no starting probabilities; PrepareJump has to supply them before a
  // time course can be read.
  EXPECT_FALSE(model->GetTimeCourse(0.0, &I, p));
  ASSERT_TRUE(model->PrepareJump(closed));
  EXPECT_TRUE(model->GetTimeCourse(0.0, &I, p));
  // Preparing the autocovariance replaces the prepared jump, so the time course that worked one
  // line earlier is refused.
  ASSERT_TRUE(model->PrepareAutocovariance(closed));
  EXPECT_FALSE(model->GetTimeCourse(0.0, &I, p));
  EXPECT_EQ(model->GetStateCurrent(10.0, 1), -2.0);

  auto single = BuildKineticModel({"1"}, {});
  EXPECT_FALSE(single->SetVoltage(0.0, true));
  auto inactive = BuildKineticModel({"0", "1"}, {});
  // The last argument marks the transition as inactive. It exists but does not link the states, so
  // the model counts as not ready.
  inactive->SetRate(0, 1, "5", 0, 0);
  EXPECT_FALSE(inactive->IsReady());
  EXPECT_FALSE(inactive->SetVoltage(0.0, true));
}

TEST(Kinetics, VoltageWithoutSolveKeepsThePreviousSteadyState) {
  auto model = ClosedOpen();
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  // Without solving, the rates move to 50 mV while the steady state remains that of 0 mV. A caller
  // that mixes the two reads values of different voltages.
  ASSERT_TRUE(model->SetVoltage(50.0, false));
  double I = 0.0, p[2];
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 0.3, 1e-12);
  EXPECT_NEAR(model->K[0][1], Opening(50.0), 1e-9);
}

TEST(Kinetics, SingleValuesAreRangeChecked) {
  auto model = ClosedOpen();
  // Linear in V, so the expected values are 0.5 + 0.2 = 0.7 at 20 and 0.5 + 0.3 = 0.8 at 30.
  model->SetStateSigma(1, "0.5+V/100");
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  EXPECT_NEAR(model->GetRateValue(20.0, 0, 1), Opening(20.0), 1e-9);
  EXPECT_NEAR(model->GetEffectiveRateValue(20.0, 1, 0), Closing(20.0), 1e-9);
  EXPECT_NEAR(model->GetStateSigma(20.0, 1, true), 0.7, 1e-12);
  EXPECT_NEAR(model->GetStateSigma(30.0, 1, false), 0.8, 1e-12);
  struct Case {
    int i, j;
  };
  // Covers a negative index, an index equal to the number of states, and the diagonal, which holds
  // no transition. Out of range has to answer 0 and not read beyond the tables.
  for (const Case c : {Case{-1, 0}, Case{0, 2}, Case{1, 1}, Case{2, 0}, Case{0, -5}}) {
    EXPECT_EQ(model->GetRateValue(0.0, c.i, c.j), 0.0) << c.i << " " << c.j;
    EXPECT_EQ(model->GetEffectiveRateValue(0.0, c.i, c.j), 0.0) << c.i << " " << c.j;
  }
  for (int k : {-1, 2, 100}) {
    EXPECT_EQ(model->GetStateSigma(0.0, k, false), 0.0) << k;
    EXPECT_EQ(model->GetStateSigma(0.0, k, true), 0.0) << k;
    EXPECT_EQ(model->GetStateCurrent(0.0, k), 0.0) << k;
    EXPECT_EQ(model->GetEffectiveStateCurrent(0.0, k), 0.0) << k;
    EXPECT_EQ(model->GetCharge(k, 0), 0.0) << k;
  }
  // The remaining rate 0 -> 1 still links the states, so the evaluation succeeds and the deleted
  // direction reads as 0.
  model->DeleteRate(1, 0);
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  EXPECT_EQ(model->GetRateValue(0.0, 1, 0), 0.0);
}

TEST(Kinetics, AlternativeParametersReplaceWithoutChangingA) {
  auto model = ClosedOpen();
  // The alternative of A[k] is stored at A[64 + k]. It takes effect only if UseAltParam[k] and the
  // common switch UseAltArray are both set.
  model->A[64] = 90.0;
  model->UseAltParam[0] = 1;
  model->UseAltArray = 1;
  EXPECT_NEAR(model->GetRateValue(0.0, 0, 1), 90.0, 1e-12);
  EXPECT_EQ(model->A[0], 30.0);
  double I = 0.0, p[2];
  // No SetVoltage is called here: reading the rate has evaluated the model at 0 with the
  // alternative value, so the steady state is already 90 / (90 + 70) = 0.5625.
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 90.0 / 160.0, 1e-12);
  model->UseAltArray = 0;
  EXPECT_NEAR(model->GetRateValue(0.0, 0, 1), 30.0, 1e-12);
}

// Variables, rates and automatic charges see an alternative value exactly as
// they see the same value in A, and A again once the alternatives are off.
TEST(Kinetics, AlternativeParametersReachVariablesRatesAndCharges) {
  auto build = [] {
    // A[0] reaches the forward rate through the variable W[0], and A[2] sets the steepness of the
    // backward rate, so the automatic charge depends on A[2] too.
    auto model = BuildKineticModel({"0", "-2"}, Link(0, 1, "W[0]*EXP(V/25)", "A[1]*EXP(-V/A[2])"));
    EXPECT_TRUE(model->AddVariable("A[0]+V/100"));
    EXPECT_TRUE(model->Changecurrent("AUTO"));
    model->SetUseCurrentFunction(1);
    model->A[0] = 30.0;
    model->A[1] = 70.0;
    model->A[2] = 40.0;
    return model;
  };
  auto plain = build();
  plain->A[2] = 20.0;
  auto alternative = build();
  // A[2] itself stays at 40 in this model. Both models thus compute with 20, by the same
  // arithmetic, which is why the comparisons below are exact.
  alternative->A[64 + 2] = 20.0;
  alternative->UseAltParam[2] = 1;
  alternative->UseAltArray = 1;
  for (double V : {-40.0, 15.0}) {
    ASSERT_TRUE(plain->SetVoltage(V, true));
    ASSERT_TRUE(alternative->SetVoltage(V, true));
    EXPECT_EQ(alternative->K[0][1], plain->K[0][1]) << V;
    EXPECT_EQ(alternative->K[1][0], plain->K[1][0]) << V;
    EXPECT_EQ(alternative->GetCharge(0, 1), plain->GetCharge(0, 1)) << V;
    EXPECT_EQ(alternative->w[0], plain->w[0]) << V;
  }
  alternative->UseAltArray = 0;
  // A changed value of A[0] shows that the variable reads A again: 50 + 0/100 = 50. At V = 0 the
  // backward rate is 70 whatever its steepness.
  alternative->A[0] = 50.0;
  ASSERT_TRUE(alternative->SetVoltage(0.0, true));
  EXPECT_EQ(alternative->w[0], 50.0);
  EXPECT_EQ(alternative->K[1][0], 70.0);
}

TEST(Kinetics, VariablesAreEvaluatedInOrderAtTheVoltage) {
  auto model = ClosedOpen();
  ASSERT_TRUE(model->AddVariable("V*2"));
  // Reads the variable before it, so the order matters: at V = 5, W[0] = 10 and W[1] = 10 + 30 =
  // 40.
  ASSERT_TRUE(model->AddVariable("W[0]+A[0]"));
  ASSERT_TRUE(model->SetRate(0, 1, "W[1]", 0, 1));
  ASSERT_TRUE(model->SetVoltage(5.0, true));
  double value = 0.0;
  ASSERT_TRUE(model->GetVariableValue(1, value));
  EXPECT_EQ(value, 40.0);
  EXPECT_NEAR(model->K[0][1], 40.0, 1e-12);
}

// The automatic charges evaluate the variables at V + 1; SetVoltage must
// still leave them, and the rates that read them, at V.
TEST(Kinetics, VariablesEndAtTheVoltageWithAndWithoutAutomaticCharges) {
  for (const bool automaticCharges : {false, true}) {
    SCOPED_TRACE(automaticCharges);
    auto model = ClosedOpen();
    ASSERT_TRUE(model->AddVariable("V+A[0]"));
    ASSERT_TRUE(model->AddVariable("W[0]*3"));
    // The rate depends on V only through both variables. At V = 5 they are 35 and 105; variables
    // left at V + 1 would give 36 and 108 instead.
    ASSERT_TRUE(model->SetRate(0, 1, "W[1]", 0, 1));
    if (automaticCharges) {
      ASSERT_TRUE(model->Changecurrent("AUTO"));
      model->SetUseCurrentFunction(1);
    }
    for (double V : {5.0, -7.0}) {
      ASSERT_TRUE(model->SetVoltage(V, true));
      double first = 0.0, second = 0.0;
      ASSERT_TRUE(model->GetVariableValue(0, first));
      ASSERT_TRUE(model->GetVariableValue(1, second));
      EXPECT_EQ(first, V + 30.0);
      EXPECT_EQ(second, 3.0 * (V + 30.0));
      EXPECT_EQ(model->K[0][1], 3.0 * (V + 30.0));
    }
  }
}

TEST(Kinetics, ARateThatIsNegativeOrNotFiniteIsRefusedByName) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"0", "-1"}, Link(0, 1, "5*V", "LOG(V+30)"));
  // At -20 the forward rate is -100, while the backward one is LOG(10) and thus valid, so the
  // message names the transition 0 -> 1.
  EXPECT_FALSE(model->SetVoltage(-20.0, true));
  double I = 0.0, p[2];
  EXPECT_FALSE(model->GetSteadyState(&I, p));
  // Reported once, however often the model is evaluated there.
  EXPECT_FALSE(model->SetVoltage(-20.0, false));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "The rate from state 0 to state 1 is negative or not finite at -20 mV");
  // At 20 the rates are 100 and LOG(50), about 3.91, so the model recovers without an edit once
  // the voltage allows it.
  ASSERT_TRUE(model->SetVoltage(20.0, true));
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  EXPECT_NEAR(p[1], 100.0 / (100.0 + std::log(50.0)), 1e-12);
  // Another voltage is a new failure and is reported again, with its own value in the text.
  EXPECT_FALSE(model->SetVoltage(-40.0, true));
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_NE(services->boxes[1].text.find("at -40 mV"), std::string::npos);
}

// The nicotinic mechanism of Colquhoun and Hawkes (1982): AR*, A2R*, A2R,
// AR, R, with the agonist concentration in A[0].
std::unique_ptr<Model> CH82() {
  // The text 2/3 is divided as real numbers when the rate is evaluated. The rate products both
  // ways round the cycle 0, 1, 2, 3 are equal, as 500 * 4000 * 15 = 3000 * 15000 * 2/3 with the
  // same concentration factor on both sides.
  return BuildKineticModel({"-1", "-1", "0", "0", "0"}, {{0, 1, "5e8*A[0]"},
                                                          {0, 3, "3000"},
                                                          {1, 0, "2/3"},
                                                          {1, 2, "500"},
                                                          {2, 1, "15000"},
                                                          {2, 3, "4000"},
                                                          {3, 0, "15"},
                                                          {3, 2, "5e8*A[0]"},
                                                          {3, 4, "2000"},
                                                          {4, 3, "1e8*A[0]"}});
}

// Holds the rates of CH82 for the reference solution, with k[i][j] from state i to state j. The
// rates are kept in long double so that the reference is more precise than the result it judges;
// both lists must change together.
LongRates CH82Rates(long double c) {
  LongRates k(5, std::vector<long double>(5, 0.0L));
  k[0][1] = 5e8L * c, k[0][3] = 3000, k[1][0] = 2.0L / 3.0L, k[1][2] = 500, k[2][1] = 15000;
  k[2][3] = 4000, k[3][0] = 15, k[3][2] = 5e8L * c, k[3][4] = 2000, k[4][3] = 1e8L * c;
  return k;
}

TEST(Kinetics, SteadyStateOfCH82AtOneNanomolarHoldsInEveryState) {
  auto model = CH82();
  model->A[0] = 1e-9;
  ASSERT_TRUE(model->SetVoltage(-100.0, true));
  const auto reference = ReferenceStationary(CH82Rates(1e-9L));
  double I = 0.0, effective[5], all[5];
  ASSERT_TRUE(model->GetSteadyState(&I, effective));
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, all, nullptr));
  for (int i = 0; i < 5; ++i) {
    // The tolerance is relative to the probability of the state. At this concentration state 2
    // holds only about 6e-9, where an absolute 1e-12 would accept an error in the fourth digit.
    EXPECT_LE(std::fabs(effective[i] - static_cast<double>(reference[i])), 1e-12 * static_cast<double>(reference[i]))
        << i;
    EXPECT_LE(std::fabs(all[i] - static_cast<double>(reference[i])), 1e-12 * static_cast<double>(reference[i])) << i;
  }
  // States 0 and 1 are the open ones and carry -1, so the current is minus their summed
  // probability.
  const double open = static_cast<double>(reference[0] + reference[1]);
  EXPECT_NEAR(I, -open, 1e-12 * open);
}

TEST(Kinetics, CH82RelaxesFromTheSteadyStateOfAnotherConcentration) {
  // From 100 uM to 1 nM and back: starts far from the steady state in
  // probabilities many decades apart.
  const std::array<double, 2> jumps[] = {{1e-4, 1e-9}, {1e-9, 1e-4}};
  for (const auto& jump : jumps) {
    auto model = CH82();
    model->A[0] = jump[0];
    ASSERT_TRUE(model->SetVoltage(-100.0, true));
    double I = 0.0, start[5], p[5];
    ASSERT_TRUE(model->GetSteadyState(&I, start));
    // The start was copied into the test's own array, so it survives the new evaluation. That
    // evaluation must come before PrepareJump, which works with the rates of the new
    // concentration.
    model->A[0] = jump[1];
    ASSERT_TRUE(model->SetVoltage(-100.0, true));
    ASSERT_TRUE(model->PrepareJump(start));
    for (double t : {1e-5, 1e-4, 1e-3, 0.01}) {
      ASSERT_TRUE(model->GetTimeCourse(t, &I, p));
      const auto exact = ReferencePropagate(CH82Rates(jump[1]), std::vector<long double>(start, start + 5), t);
      for (int i = 0; i < 5; ++i) EXPECT_NEAR(p[i], static_cast<double>(exact[i]), 1e-12) << jump[1] << " " << t;
    }
  }
}

TEST(Kinetics, HundredStateChainRelaxesAsTheExactSolution) {
  // Forward 1000 e^(V/25), backward 500 e^(-V/25): at -20 mV in detailed
  // balance with a steady state spanning some forty decades.
  const int n = 100;
  std::vector<std::string> currents(n, "0");
  currents[n - 1] = "-1";
  std::vector<TransitionText> links;
  for (int i = 0; i + 1 < n; ++i) {
    const auto link = Link(i, i + 1, "1000*EXP(V/25)", "500*EXP(-V/25)");
    links.insert(links.end(), link.begin(), link.end());
  }
  auto model = BuildKineticModel(currents, links);
  ASSERT_TRUE(model->SetVoltage(-20.0, true));

  // About 449 forwards and 1113 backwards. The ratio of 0.404 per step, taken over 99 steps, gives
  // the span of 39 decades.
  const long double up = 1000.0L * std::exp(-0.8L), down = 500.0L * std::exp(0.8L);
  // Constant rates: the non-zero eigenvalues are -(up + down) + 2 sqrt(up down) cos(pi k / n).
  std::vector<double> taus(n - 1), expected(n - 1);
  ASSERT_TRUE(model->GetTimeConstants(taus.data()));
  // A chain in detailed balance has only real eigenvalues; complex ones would come from rounding.
  EXPECT_FALSE(model->ComplexEigenvalues);
  for (int k = 1; k < n; ++k)
    expected[k - 1] = static_cast<double>(1.0L / (up + down - 2.0L * std::sqrt(up * down) * std::cos(M_PIl * k / n)));
  // The comparison goes by size, so it does not depend on the order in which the solver returns
  // the time constants.
  std::sort(taus.begin(), taus.end());
  std::sort(expected.begin(), expected.end());
  for (int k = 0; k < n - 1; ++k) EXPECT_NEAR(taus[k], expected[k], 1e-12 * expected[k]) << k;

  // The reference takes the full rate matrix, of which only the two diagonals beside the main one
  // are filled.
  LongRates rates(n, std::vector<long double>(n, 0.0L));
  for (int i = 0; i + 1 < n; ++i) {
    rates[i][i + 1] = up;
    rates[i + 1][i] = down;
  }
  std::vector<double> start(n, 0.0), p(n);
  start[0] = 1.0;
  ASSERT_TRUE(model->PrepareJump(start.data()));
  for (double t : {1e-4, 1e-3, 0.01, 0.05}) {
    double I = 0.0;
    ASSERT_TRUE(model->GetTimeCourse(t, &I, p.data()));
    const auto exact = ReferencePropagate(rates, std::vector<long double>(start.begin(), start.end()), t);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(p[i], static_cast<double>(exact[i]), 1e-12) << t << " state " << i;
  }
}

// The current of the channel and of the automatic gating charges at every time.
TEST(Kinetics, TimeCourseAtManyTimesIsTheTimeCourseAtEach) {
  auto model = BuildKineticModel({"0", "-1", "0.5"}, {{0, 1, "300*EXP(V/25)"}, {1, 0, "100"}, {1, 2, "50"},
                                                      {2, 1, "20*EXP(-V/30)"}, {2, 0, "5"}, {0, 2, "1"}});
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  ASSERT_TRUE(model->SetVoltage(-10.0, true));
  const double start[] = {1.0, 0.0, 0.0};
  // The times are deliberately not ascending, with 1e-3 after 0.5, as the results must come back
  // in the order of the request.
  const std::vector<double> times = {0.0, 1e-4, 3e-3, 0.02, 0.1, 0.5, 1e-3, 2.0, 5.0};
  ASSERT_TRUE(model->PrepareJump(start));
  std::vector<double> I(times.size());
  std::vector<std::vector<double>> p(times.size(), std::vector<double>(3));
  std::vector<double*> rows;
  // The pointers lead into the rows of p, so p must not be resized between here and the last read.
  for (auto& row : p) rows.push_back(row.data());
  ASSERT_TRUE(model->GetTimeCourseAt(times.data(), static_cast<int>(times.size()), I.data(), rows.data()));
  for (std::size_t k = 0; k < times.size(); ++k) {
    double current = 0.0, each[3];
    ASSERT_TRUE(model->GetTimeCourse(times[k], &current, each));
    EXPECT_NEAR(I[k], current, 1e-12 * std::fabs(current)) << times[k];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[k][i], each[i], 1e-12) << times[k];
  }
}

// Over all states of a model with a fast group, and with one effective state.
TEST(Kinetics, TimeCourseOverAllStatesAtManyTimesIsTheTimeCourseAtEach) {
  auto grouped = BuildKineticModel({"0", "-1", "-3", "0.5"},
                                   Join({Link(0, 1, "1e6", "2e6", 1), Link(1, 2, "30", "10"), Link(2, 3, "5", "40")}));
  auto single = BuildKineticModel({"-1", "-1"}, Link(0, 1, "1", "2", 1));
  // The first model has four states in three effective ones, the second has two states in one and
  // therefore needs no solver.
  for (Model* model : {grouped.get(), single.get()}) {
    const int n = model->GetNStates();
    SCOPED_TRACE(n);
    ASSERT_TRUE(model->SetVoltage(0.0, true));
    // The start has one entry per effective state, while the results have one per state. The -1 in
    // the result rows reveals an entry that was not written.
    std::vector<double> start(model->GetNEffectiveStates(), 0.0);
    start[0] = 1.0;
    ASSERT_TRUE(model->PrepareJump(start.data()));
    const std::vector<double> times = {0.0, 0.01, 0.003, 0.2, 1.0};
    std::vector<double> I(times.size());
    std::vector<std::vector<double>> p(times.size(), std::vector<double>(n, -1.0));
    std::vector<double*> rows;
    for (auto& row : p) rows.push_back(row.data());
    ASSERT_TRUE(model->GetTimeCourseAllStatesAt(times.data(), static_cast<int>(times.size()), I.data(), rows.data()));
    for (std::size_t k = 0; k < times.size(); ++k) {
      double current = 0.0;
      std::vector<double> each(n);
      ASSERT_TRUE(model->GetTimeCourseAllStates(times[k], &current, each.data()));
      EXPECT_NEAR(I[k], current, 1e-12 * std::fabs(current)) << times[k];
      for (int i = 0; i < n; ++i) EXPECT_NEAR(p[k][i], each[i], 1e-12) << times[k] << " state " << i;
    }
  }
}

TEST(Kinetics, TheDefectiveChainHasATimeCourseButNoTerms) {
  // 0 -> 1 -> 2 at rate 1: p1(t) = t e^-t, which no sum of exponentials gives.
  auto model = BuildKineticModel({"0", "-1", "0"}, {{0, 1, "1"}, {1, 2, "1"}});
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double start[3] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(model->PrepareJump(start));
  for (double t : {0.5, 1.0, 4.0}) {
    double I = 0.0, p[3];
    ASSERT_TRUE(model->GetTimeCourse(t, &I, p));
    EXPECT_NEAR(p[1], t * std::exp(-t), 1e-14) << t;
    EXPECT_NEAR(I, -t * std::exp(-t), 1e-14) << t;
  }
  int n = -1;
  double taus[2], amps[3];
  // Time constants with amplitudes cannot express this solution, so the call refuses instead of
  // returning terms that do not add up. SaveSolution refuses for the same model.
  EXPECT_FALSE(model->GetTausAndAmplitudes(&n, taus, amps));
  double pInf[3], effCurrents[3];
  RowMatrix A(3);
  SolutionContext context;
  EXPECT_FALSE(model->SaveSolution(pInf, taus, A, effCurrents, context));
  RowMatrix P(3);
  // The transition matrix needs no such terms and still works: from state 0 to state 1 in t = 2 it
  // is 2 e^-2, about 0.27.
  ASSERT_TRUE(model->GetTransitionMatrix(2.0, P));
  EXPECT_NEAR(P[0][1], 2.0 * std::exp(-2.0), 1e-14);
}

}  // namespace
