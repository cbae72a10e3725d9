/*
 * Checks the charges that a model derives from the voltage dependence of its rates, and the
 * currents that follow from them or from a current function. Rates of the form a e^(q V/25) make
 * the expected charge of a link a plain sum of valences. A three-state cycle, which keeps a net
 * flux at steady state, then gives a current that the tests compute independently from the rates.
 * In these tests the current function is set and switched on first, then the voltage is evaluated,
 * and charges and currents are read last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/expr/CompileText.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

constexpr double kPicoAmperePerCharge = 1.60218e-7;

// "a*EXP(q*V/25)" as a rate text.
std::string Exponential(double a, double q) {
  // std::to_string writes six decimals, so a prefactor or valence with more digits would reach the
  // model rounded and miss the 1e-9 tolerances.
  return std::to_string(a) + "*EXP(" + std::to_string(q) + "*V/25)";
}

struct PairCase {
  double forwardValence;   // of the rate 0 -> 1
  double backwardValence;  // of the rate 1 -> 0, whose rate falls with V
};

class PairCharge : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairCharge, IsTheSumOfBothValences) {
  const PairCase c = GetParam();
  auto model = BuildKineticModel(
      {"0", "0"}, Link(0, 1, Exponential(20, c.forwardValence), Exponential(50, -c.backwardValence)));
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  // The backward rate carries the exponent -backwardValence, so the difference of the two
  // exponents is the sum of the valences. For 0.2 and 0.6 the charge is 0.8, of which the forward
  // rate holds 0.25 and the backward rate 0.75. The charge changes sign with the direction; the
  // fractions stay positive.
  const double total = c.forwardValence + c.backwardValence;
  for (double V : {-80.0, 0.0, 50.0}) {
    ASSERT_TRUE(model->SetVoltage(V, true));
    EXPECT_NEAR(model->GetCharge(0, 1), total, 1e-9) << V;
    EXPECT_NEAR(model->GetCharge(1, 0), -total, 1e-9) << V;
    EXPECT_NEAR(model->ChargeFraction[1][0], c.backwardValence / total, 1e-9) << V;
    EXPECT_NEAR(model->ChargeFraction[0][1], c.forwardValence / total, 1e-9) << V;
  }
}

INSTANTIATE_TEST_SUITE_P(Valences, PairCharge,
                         ::testing::Values(PairCase{0.5, 0.5}, PairCase{0.2, 0.6}, PairCase{1.0, 0.0}));

TEST(Charges, MissingOrZeroRateCarriesNoCharge) {
  // 0 -> 1 only, 1 <-> 2 with a rate that is 0.
  auto model = BuildKineticModel({"0", "0", "0"},
                                 {{0, 1, Exponential(20, 0.7)}, {1, 2, Exponential(5, 0.4)}, {2, 1, "0"}});
  ASSERT_TRUE(model->Changecurrent(""));
  model->SetUseCurrentFunction(1);
  ASSERT_TRUE(model->SetVoltage(-20.0, true));
  EXPECT_NEAR(model->GetCharge(0, 1), 0.7, 1e-9);
  EXPECT_NEAR(model->ChargeFraction[0][1], 1.0, 1e-9);
  EXPECT_NEAR(model->GetCharge(1, 2), 0.4, 1e-9);
  // States 0 and 2 have no link, so the charge is exactly 0, and the fraction has to be 0 as well
  // instead of the undefined quotient 0/0.
  EXPECT_EQ(model->GetCharge(0, 2), 0.0);
  EXPECT_EQ(model->ChargeFraction[2][0], 0.0);
}

// 0 -> 1 -> 2 -> 0 driven round the cycle: k[i][j] = a e^(q V/25).
struct CycleRate {
  int i, j;
  double a, q;
};
// The charge of a link is the exponent of one direction minus that of the other, as in 0.4 -
// (-0.3) = 0.7 for 0 -> 1. At V = 0 the rate products round the cycle are 480000 and 10000, and
// their ratio of 48 falls to about 3.2 at -40. The net flux therefore stays positive at the tested
// voltages, which the relative tolerances need.
const CycleRate kCycle[] = {{0, 1, 100, 0.4}, {1, 0, 50, -0.3}, {1, 2, 80, 0.2},
                            {2, 1, 20, -0.1}, {2, 0, 60, 0.5},  {0, 2, 10, -0.2}};
// Charge moved once round 0 -> 1 -> 2 -> 0.
constexpr double kCycleCharge = 0.7 + 0.3 + 0.7;

std::unique_ptr<Model> Cycle(const std::string& currentFunction) {
  std::vector<TransitionText> transitions;
  for (const CycleRate& r : kCycle) transitions.push_back({r.i, r.j, Exponential(r.a, r.q)});
  auto model = BuildKineticModel({"1", "2", "3"}, transitions);
  // A failed ASSERT returns without a value, which a function with a result cannot do, so EXPECT
  // is used here.
  EXPECT_TRUE(model->Changecurrent(currentFunction));
  model->SetUseCurrentFunction(1);
  // The states carry currents of 1, 2 and 3. With the channel part off, the total current is the
  // gating part alone and can be compared with it.
  model->UseChannelCurrent = 0;
  return model;
}

// The net flux 0 -> 1 at the steady state from the spanning trees of the cycle.
double CycleFlux(double V) {
  double k[3][3] = {};
  for (const CycleRate& r : kCycle) k[r.i][r.j] = r.a * std::exp(r.q * V / 25.0);
  double weight[3];
  for (int s = 0; s < 3; ++s) {
    const int a = (s + 1) % 3, b = (s + 2) % 3;
    // Three trees lead into s: both others go directly, a goes through b, or b goes through a. The
    // weights divided by their sum are the steady-state probabilities.
    weight[s] = k[a][s] * k[b][s] + k[a][b] * k[b][s] + k[b][a] * k[a][s];
  }
  const double total = weight[0] + weight[1] + weight[2];
  // At steady state the net flux is the same through the three links of the cycle, so the link 0
  // -> 1 stands for the whole round.
  return (weight[0] * k[0][1] - weight[1] * k[1][0]) / total;
}

class CycleAtVoltage : public ::testing::TestWithParam<double> {};

TEST_P(CycleAtVoltage, AutomaticCurrentIsChargeTimesNetFlux) {
  const double V = GetParam();
  auto model = Cycle("AUTO");
  ASSERT_TRUE(model->SetVoltage(V, true));
  double I = 0.0, q[3], p[3], gating = 0.0;
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, p, &gating));
  const double expected = kPicoAmperePerCharge * kCycleCharge * CycleFlux(V);
  EXPECT_NEAR(gating, expected, 1e-9 * std::fabs(expected));
  EXPECT_NEAR(I, expected, 1e-9 * std::fabs(expected));
  ASSERT_TRUE(model->GetSteadyState(&I, q));
  EXPECT_NEAR(I, expected, 1e-9 * std::fabs(expected));
}

TEST_P(CycleAtVoltage, CurrentFunctionReadsProbabilitiesAndRates) {
  const double V = GetParam();
  auto model = Cycle("P[0]*R[0][1]-P[1]*R[1][0]");
  ASSERT_FALSE(model->AutomaticCurrentFunction);
  ASSERT_TRUE(model->SetVoltage(V, true));
  double I = 0.0, p[3], gating = 0.0;
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, p, &gating));
  // The value of a written current function is taken as it is, without the factor that turns
  // charge times flux into a current.
  EXPECT_NEAR(gating, CycleFlux(V), 1e-9 * std::fabs(CycleFlux(V)));
}

INSTANTIATE_TEST_SUITE_P(Voltages, CycleAtVoltage, ::testing::Values(-40.0, 0.0, 30.0));

TEST(Currents, TransporterPartOverFastGroupsUsesAllStates) {
  // The cycle with a fourth state in fast equilibrium with state 0.
  std::vector<TransitionText> transitions;
  for (const CycleRate& r : kCycle) transitions.push_back({r.i, r.j, Exponential(r.a, r.q)});
  for (const TransitionText& t : Link(0, 3, Exponential(5, 0.5), Exponential(5, -0.5), 1)) transitions.push_back(t);
  auto model = BuildKineticModel({"1", "2", "3", "4"}, transitions);
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  const double V = 20.0;
  ASSERT_TRUE(model->SetVoltage(V, true));
  ASSERT_EQ(model->NF, 3);

  double k[4][4] = {}, z[4][4] = {};
  for (const CycleRate& r : kCycle) {
    k[r.i][r.j] = r.a * std::exp(r.q * V / 25.0);
    // Both directions of a link add to the same entry: for 0 and 1 the second one contributes
    // -(-0.3), which gives 0.4 + 0.3 = 0.7.
    z[r.i][r.j] += r.q;
    z[r.j][r.i] -= r.q;
  }
  k[0][3] = 5 * std::exp(0.5 * V / 25.0);
  k[3][0] = 5 * std::exp(-0.5 * V / 25.0);
  z[0][3] = 1.0;
  z[3][0] = -1.0;

  double Iall = 0.0, p[4], gating = 0.0;
  ASSERT_TRUE(model->GetSteadyStateAllStates(&Iall, p, &gating));
  double expected = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < i; ++j) expected += z[i][j] * (p[i] * k[i][j] - p[j] * k[j][i]);
  expected *= kPicoAmperePerCharge;
  EXPECT_NEAR(gating, expected, 1e-9 * std::fabs(expected));
  double channel = 0.0;
  // The state currents are 1 to 4 and the channel part is left on here, so the total is the sum of
  // both parts.
  for (int s = 0; s < 4; ++s) channel += p[s] * (s + 1);
  EXPECT_NEAR(Iall, channel + expected, 1e-9);

  // Vectors over the effective states have exactly NF entries.
  std::vector<double> q(3), start(3, 0.0);
  double I = 0.0;
  ASSERT_TRUE(model->GetSteadyState(&I, q.data()));
  EXPECT_NEAR(I, Iall, 1e-9);
  // Starts in the second effective state. With rates of this size, t = 10 spans very many time
  // constants, so the time course has to end at the steady-state current.
  start[1] = 1.0;
  ASSERT_TRUE(model->PrepareJump(start.data()));
  ASSERT_TRUE(model->GetTimeCourse(10.0, &I, q.data()));
  EXPECT_NEAR(I, Iall, 1e-9);
}

TEST(Currents, CurrentFunctionOnAModelThatIsNotReadyShowsNotReady) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"0"}, {});
  // This tree would evaluate to 1, so the 0 below comes from the refusal. A null tree also gives
  // 0, but adds no second message.
  auto tree = CompileText("1");
  EXPECT_EQ(model->EvalCurrentFunction(tree.get(), 0.0, nullptr, nullptr), 0.0);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "NOT READY");
  EXPECT_EQ(model->EvalCurrentFunction(nullptr, 0.0, nullptr, nullptr), 0.0);
  EXPECT_EQ(services->boxes.size(), 1u);
}

}  // namespace
