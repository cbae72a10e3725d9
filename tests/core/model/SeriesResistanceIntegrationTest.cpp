/*
 * Checks the integration of the membrane voltage behind a series resistance, together with the
 * state probabilities and an optional leak given as text. The model is initialised with the
 * circuit values and the leak, then stepped through y, which holds two probabilities followed by
 * the voltage. The voltage and currents are compared with the exponential solution of the circuit.
 * The leak expression and its warning flag outlive a single initialisation, so tests that count
 * warnings reset the flag first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/IntegrationState.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/IntegrationModels.h"

namespace {

constexpr double kRs = 2.0;
// With Rs in megaohms and Cm in pF, Rs Cm is 2 * 20 * 1e-6 = 4e-5 s. kTau below is a separate
// literal and must be changed along with either value.
constexpr double kCm = 20.0;
// Rs Cm in s.
constexpr double kTau = 4e-5;
constexpr double kVc = 50.0;

struct Clamp {
  const char* name;
  // Current of each state (pA), channel count and leak function with its
  // conductance g (pA/mV).
  std::string current;
  int channels;
  std::string leak;
  // Must equal the slope written in leak: the model uses the text, the expected values use this
  // number.
  double g;
};

// dVm/dt = (Vc - Vm - Rs/1000 (n I + g Vm)) / tau from Vm = 0:
// Vm = Vinf (1 - exp(-lambda t)) with Vinf = (Vc - Rs/1000 n I) / (1 + g Rs/1000)
// and lambda = (1 + g Rs/1000) / tau.
TEST(SeriesResistanceIntegration, MembraneVoltageFollowsTheClampCircuit) {
  const Clamp cases[] = {
      {"no current", "0", 1, "0", 0.0},
      {"linear leak", "0", 1, "v*500", 500.0},
      {"channels", "1", 500, "0", 0.0},
  };
  for (const Clamp& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeSolvedModel({c.current, c.current}, {{0, 1, "1"}, {1, 0, "1"}});
    // The sample interval 1e-5 is a quarter of tau, so the 20 samples below cover five time
    // constants without a leak.
    ASSERT_TRUE(model->InitNumericalIntegrationRsCm(1.0, kRs, kCm, c.channels, 1e-5, 2, nullptr, kVc, 0.0, 0.0, c.leak,
                                                    0))
        << c.name;
    ASSERT_EQ(GetIntegrationState().Dimension, 3);
    // Both states carry the same current, so the channel current is constant whatever the
    // probabilities do, as the closed form requires.
    const double ionicChannels = c.channels * std::stod(c.current);
    // The leak case has 1 + 500 * 2 / 1000 = 2, which halves the final voltage to 25 and doubles
    // lambda. In the channels case 500 pA across Rs drop 1 mV, leaving 49.
    const double vInf = (kVc - kRs / 1000 * ionicChannels) / (1 + c.g * kRs / 1000);
    const double lambda = (1 + c.g * kRs / 1000) / kTau;
    double y[] = {0.5, 0.5, 0.0};
    for (int i = 1; i <= 20; ++i) {
      double total = 0.0;
      double ionic = 0.0;
      double vm = 0.0;
      ASSERT_TRUE(model->NumericallyIntegrateRsCm(y, &total, &ionic, &vm)) << c.name;
      const double expected = vInf * (1 - std::exp(-lambda * 1e-5 * i));
      EXPECT_NEAR(y[2], expected, 1e-6) << c.name << " sample " << i;
      EXPECT_EQ(vm, y[2]) << c.name;
      // This is the current through Rs and includes the charging of the membrane. It meets the
      // ionic current only at the end: with the leak, 1000 * 25 / 2 = 500 * 25 = 12500 pA.
      EXPECT_NEAR(total, 1000 * (kVc - y[2]) / kRs, 1e-9) << c.name;
      EXPECT_NEAR(ionic, ionicChannels + c.g * y[2], 1e-6) << c.name;
      EXPECT_NEAR(y[0] + y[1], 1.0, 1e-12) << c.name;
    }
    EXPECT_TRUE(services->boxes.empty()) << c.name;
  }
}

TEST(SeriesResistanceIntegration, BadLeakFunctionWarnsOncePerRunAndMeansNoLeak) {
  ScopedScriptedServices services;
  auto model = MakeSolvedModel({"0", "0"}, {{0, 1, "1"}, {1, 0, "1"}});
  auto init = [&](const std::string& leak) {
    return model->InitNumericalIntegrationRsCm(1.0, kRs, kCm, 1, 1e-5, 2, nullptr, kVc, 0, 0, leak, 0);
  };
  const IntegrationState& s = GetIntegrationState();
  // The warning is given once until reset, so a bad leak met earlier in the process would
  // otherwise silence it here.
  ResetLeakFunctionWarning();
  ASSERT_TRUE(init("v*("));
  ASSERT_TRUE(init("v*("));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Error parsing leak function - will use: 0");
  EXPECT_EQ(s.LeakText, "0");
  // GetLeakCurrent also returns 0 without a tree, so the zero below proves the replacement text
  // only if a tree exists.
  ASSERT_NE(s.LeakTree, nullptr);
  EXPECT_EQ(model->GetLeakCurrent(30.0), 0.0);
  ResetLeakFunctionWarning();
  ASSERT_TRUE(init("v*("));
  EXPECT_EQ(services->boxes.size(), 2u);

  double y[] = {0.5, 0.5, 0.0};
  double total, ionic, vm;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(model->NumericallyIntegrateRsCm(y, &total, &ionic, &vm));
  EXPECT_NEAR(vm, kVc * (1 - std::exp(-40 * 1e-5 / kTau)), 1e-6);
  EXPECT_EQ(ionic, 0.0);
}

TEST(SeriesResistanceIntegration, LeakCurrentSeesTheRateVoltageScaleAndTheParametersInForce) {
  ScopedScriptedServices services;
  auto model = MakeSolvedModel({"0", "0"}, {{0, 1, "1"}, {1, 0, "1"}});
  ASSERT_TRUE(model->InitNumericalIntegrationRsCm(1.0, kRs, kCm, 1, 1e-5, 2, nullptr, kVc, 0, 0, "v*a[3]", 0));
  // Set after initialisation: the leak reads parameters when it is evaluated. The voltage is
  // divided by the scale, giving 30 / 2 * 4 = 60, and 30 / 2 * 10 = 150 with the alternative
  // value.
  model->A[3] = 4.0;
  model->A[NALTPARAMETERS + 3] = 10.0;
  model->ScaleVRates = 2.0;
  EXPECT_DOUBLE_EQ(model->GetLeakCurrent(30.0), 60.0);
  model->UseAltArray = 1;
  model->UseAltParam[3] = 1;
  EXPECT_DOUBLE_EQ(model->GetLeakCurrent(30.0), 150.0);
  EXPECT_EQ(model->A[3], 4.0);

  GetIntegrationState().LeakTree.reset();
  EXPECT_EQ(model->GetLeakCurrent(30.0), 0.0);
}

}  // namespace
