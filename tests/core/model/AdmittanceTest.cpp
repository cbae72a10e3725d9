/*
 * Compares the model's small-signal admittance with results found independently: the closed linear
 * response of a two-state channel, and the numerical slope of the steady current for three states.
 * Each model is built from state currents and links, given a current function where gating charges
 * are wanted, and solved with SetVoltage before CalcAdmittance is asked. The voltage dependence of
 * the rates enters through those charges, so the choice of current function changes the answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// pA per mV in siemens.
constexpr double kSiemens = 1e-9;

// The charges that tell the admittance how the rates follow the voltage come
// with the automatic gating current; C <-> O moves charge 1 and a channel
// current flows in O.
TEST(AdmittanceTest, TwoStateChannelAgainstTheLinearResponse) {
  auto model = BuildKineticModel({"0", "0.05*(V-10)"}, Link(0, 1, "100*exp(0.5*V/25)", "50*exp(-0.5*V/25)"));
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  const double V = -30.0;
  const double a = 100 * std::exp(0.5 * V / 25);
  const double b = 50 * std::exp(-0.5 * V / 25);
  const double lambda = a + b;
  const double p = a / lambda;
  // At steady state the flow from closed to open equals the flow back: (1 - p) * a = p * b = a * b
  // / lambda.
  const double flux = a * b / lambda;
  // dp/dV per mV, with the thermal voltage 25 mV of the charges.
  const double slope = a * b / (25.0 * lambda * lambda);
  const double i = 0.05 * (V - 10);
  // The charge is divided by the thermal voltage in volts, which turns the flux into siemens.
  const double gatingScale = 1.60218e-19 / 0.025 * flux;
  ASSERT_TRUE(model->SetVoltage(V, true));
  for (double f : {1e-3, 10.0, 50.0, 300.0}) {
    const double w = kTwoPi * f;
    // At low frequency the gating term vanishes and the real part is the slope conductance; far
    // above lambda the change in occupancy can no longer follow, leaving the open conductance and
    // the full gating scale.
    const double d = lambda * lambda + w * w;
    double y1 = 0.0;
    double y2 = 0.0;
    ASSERT_TRUE(model->CalcAdmittance(V, f, &y1, &y2));
    const double real = kSiemens * (0.05 * p + i * slope * lambda * lambda / d) + gatingScale * w * w / d;
    const double imag = -kSiemens * i * slope * lambda * w / d + gatingScale * w * lambda / d;
    EXPECT_NEAR(y1, real, 1e-6 * std::fabs(real)) << f;
    // The tolerance is taken from the real part, since the imaginary part nearly vanishes at the
    // lowest frequency.
    EXPECT_NEAR(y2, imag, 1e-6 * std::fabs(real)) << f;
  }
}

// The rates reach the admittance through the transition charges only, and
// these belong to the automatic current function: switched off again, the
// model answers as one that never had it, with the conductance term alone.
TEST(AdmittanceTest, ChargesFollowTheChoiceOfCurrentFunction) {
  const double V = -30.0;
  const double f = 50.0;
  const double a = 100 * std::exp(0.5 * V / 25);
  const double b = 50 * std::exp(-0.5 * V / 25);
  const double conductance = kSiemens * 0.05 * a / (a + b);
  auto build = [] { return BuildKineticModel({"0", "0.05*(V-10)"}, Link(0, 1, "100*exp(0.5*V/25)", "50*exp(-0.5*V/25)")); };
  struct Case {
    const char* name;
    void (*switchOff)(Model&);
  };
  const Case cases[] = {
      {"current function off", [](Model& m) { m.SetUseCurrentFunction(0); }},
      {"explicit current function", [](Model& m) { EXPECT_TRUE(m.Changecurrent("P[1]")); }},
  };
  for (const Case& c : cases) {
    auto model = build();
    ASSERT_TRUE(model->Changecurrent("AUTO"));
    model->SetUseCurrentFunction(1);
    ASSERT_TRUE(model->SetVoltage(V, true));
    // Makes sure there was a charge to lose; otherwise the zero expected after switching off would
    // prove nothing.
    ASSERT_NE(model->GetCharge(1, 0), 0.0);
    c.switchOff(*model);
    // The model is solved again after the switch, so the admittance does not rest on the solution
    // made with the charges.
    ASSERT_TRUE(model->SetVoltage(V, true));
    double y1 = 0.0, y2 = 0.0;
    ASSERT_TRUE(model->CalcAdmittance(V, f, &y1, &y2)) << c.name;
    EXPECT_EQ(model->GetCharge(1, 0), 0.0) << c.name;
    EXPECT_NEAR(y1, conductance, 1e-12 * conductance) << c.name;
    EXPECT_EQ(y2, 0.0) << c.name;
  }
}

TEST(AdmittanceTest, LowFrequencyIsTheSlopeOfTheSteadyCurrent) {
  auto model = BuildKineticModel(
      {"0", "0", "0.02*(V+60)"},
      Join({Link(0, 1, "200*exp(0.8*V/25)", "80*exp(-0.4*V/25)"), Link(1, 2, "300*exp(0.3*V/25)", "150")}));
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  const double V = -20.0;
  // Moves the model to v and leaves it there, so the test sets V again before it records the
  // occupancies.
  auto steadyCurrent = [&](double v) {
    double I = 0.0;
    double p[3];
    EXPECT_TRUE(model->SetVoltage(v, true));
    EXPECT_TRUE(model->GetSteadyStateAllStates(&I, p, nullptr));
    return I;
  };
  const double h = 1e-3;
  // A central difference over 2 * h mV, in which the second-order error cancels.
  const double slope = kSiemens * (steadyCurrent(V + h) - steadyCurrent(V - h)) / (2 * h);
  double before[3];
  double I = 0.0;
  ASSERT_TRUE(model->SetVoltage(V, true));
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, before, nullptr));

  double y1 = 0.0;
  double y2 = 0.0;
  // At a millihertz the states follow the voltage almost completely, so the real part must match
  // the steady slope and the imaginary part nearly vanish.
  ASSERT_TRUE(model->CalcAdmittance(V, 1e-3, &y1, &y2));
  EXPECT_NEAR(y1, slope, 1e-6 * std::fabs(slope));
  EXPECT_LT(std::fabs(y2), 1e-4 * std::fabs(slope));
  // Left solved at V, not at V + 1 mV.
  double after[3];
  ASSERT_TRUE(model->GetSteadyStateAllStates(&I, after, nullptr));
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(after[s], before[s], 1e-14);
}

TEST(AdmittanceTest, Refusals) {
  ScopedScriptedServices services;
  double y1 = 7.0;
  double y2 = 8.0;
  auto model = BuildKineticModel({"0", "-1"}, Link(0, 1, "100", "50"));
  // Without a solved voltage the call fails silently, unlike the refusals below.
  EXPECT_FALSE(model->CalcAdmittance(0.0, 10.0, &y1, &y2));
  EXPECT_TRUE(services->boxes.empty());
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  // Two refused frequencies give boxes 0 and 1, which puts the fast-transition message at index 2.
  for (double f : {0.0, -5.0}) EXPECT_FALSE(model->CalcAdmittance(0.0, f, &y1, &y2));
  auto fast = BuildKineticModel({"0", "0", "-1"}, Join({Link(0, 1, "1000", "2000", 1), Link(1, 2, "10", "20")}));
  ASSERT_TRUE(fast->SetVoltage(0.0, true));
  EXPECT_FALSE(fast->CalcAdmittance(0.0, 10.0, &y1, &y2));
  // None of the refusals writes to the outputs, so the starting values survive all four calls.
  EXPECT_EQ(y1, 7.0);
  EXPECT_EQ(y2, 8.0);
  ASSERT_EQ(services->boxes.size(), 3u);
  EXPECT_EQ(services->boxes[0].text, "The admittance needs a frequency above 0");
  EXPECT_EQ(services->boxes[2].text, "The admittance needs a model without fast-equilibrium transitions");
}

}  // namespace
