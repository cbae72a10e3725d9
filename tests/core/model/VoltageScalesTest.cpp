#include <gtest/gtest.h>

#include <memory>

#include "core/expr/CompileText.h"
#include "core/model/IntegrationState.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

constexpr double kV = 30.0;
constexpr double kRateScale = 2.0;
constexpr double kCurrentScale = 3.0;
constexpr double kOutputScale = 5.0;

// Every expression reads its argument x: the rates see V / ScaleVRates, the
// state currents and sigmas V / ScaleVCurrent, the variables and the
// transporter/gating current function V itself.
std::unique_ptr<Model> ScaledModel() {
  auto model = BuildKineticModel({"0", "X"}, {{0, 1, "X"}, {1, 0, "W[0]/15"}});
  model->AddVariable("X");
  model->SetStateSigma(1, "2*X");
  model->Changecurrent("X*P[1]");
  model->UseCurrentFunction = 1;
  model->ScaleVRates = kRateScale;
  model->ScaleVCurrent = kCurrentScale;
  model->ScaleCurrent = kOutputScale;
  return model;
}

TEST(VoltageScales, EachKindOfExpressionSeesItsOwnDivisor) {
  ScopedScriptedServices services;
  auto model = ScaledModel();
  ASSERT_TRUE(model->IsReady());
  ASSERT_TRUE(model->SetVoltage(kV, true));

  double w0 = 0.0;
  ASSERT_TRUE(model->GetVariableValue(0, w0));
  EXPECT_EQ(w0, kV);
  const double opening = kV / kRateScale;  // 15
  const double closing = kV / 15.0;        // 2, through w[0]
  EXPECT_EQ(model->GetRateValue(kV, 0, 1), opening);
  EXPECT_EQ(model->GetRateValue(kV, 1, 0), closing);
  EXPECT_EQ(model->GetStateCurrent(kV, 1), kV / kCurrentScale);
  EXPECT_EQ(model->GetStateSigma(kV, 1, true), 2 * kV / kCurrentScale);

  // The solver works with the scaled rates.
  double tau = 0.0;
  ASSERT_TRUE(model->GetTimeConstants(&tau));
  EXPECT_NEAR(tau, 1.0 / (opening + closing), 1e-15);
  double I = 0.0;
  double p[2] = {};
  ASSERT_TRUE(model->GetSteadyState(&I, p));
  const double open = opening / (opening + closing);
  EXPECT_NEAR(p[1], open, 1e-14);
  // Channel current p1 V / ScaleVCurrent, transporter current V p1, both
  // divided by ScaleCurrent.
  EXPECT_NEAR(I, (open * kV / kCurrentScale + kV * open) / kOutputScale, 1e-13);
  EXPECT_TRUE(services->boxes.empty());
}

TEST(VoltageScales, TheLeakFunctionSeesTheRateDivisor) {
  auto model = ScaledModel();
  IntegrationState& s = GetIntegrationState();
  s.LeakTree = CompileText("2*X");
  EXPECT_EQ(model->GetLeakCurrent(kV), 2 * kV / kRateScale);
  s.LeakTree.reset();
  EXPECT_EQ(model->GetLeakCurrent(kV), 0.0);
}

}  // namespace
