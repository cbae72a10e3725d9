#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

// 0 <-> 1 at 1000 and 2000 /s, 1 <-> 2 at 1e-10 /s both ways; state 1 carries
// 1 pA. The steady state is (1/2, 1/4, 1/4); after the jump from state 0 the
// fast phase settles within milliseconds at (2/3, 1/3, 0), where the
// probability stays for far longer than a second.
TEST(WeakLinkKinetics, TimeCourseVarianceAndAutocovarianceAfterAJump) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"0", "1", "0"}, Join({Link(0, 1, "1000", "2000"), Link(1, 2, "1E-10", "1E-10")}));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double start[3] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(model->PrepareJump(start));
  double I = 0.0, p[3] = {};
  ASSERT_TRUE(model->GetTimeCourse(0.0, &I, p));
  EXPECT_NEAR(p[0], 1.0, 1e-15);
  EXPECT_NEAR(p[1], 0.0, 1e-15);
  EXPECT_NEAR(p[2], 0.0, 1e-15);
  EXPECT_NEAR(I, 0.0, 1e-15);
  ASSERT_TRUE(model->GetTimeCourse(1.0, &I, p));
  EXPECT_NEAR(p[1], 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(p[2], 0.0, 1e-9);
  EXPECT_NEAR(I, 1.0 / 3.0, 1e-9);
  double var = -1.0;
  ASSERT_TRUE(model->GetVarianceAtTime(0.0, &var));
  EXPECT_NEAR(var, 0.0, 1e-15);

  const double stationary[3] = {0.5, 0.25, 0.25};
  ASSERT_TRUE(model->PrepareAutocovariance(stationary));
  EXPECT_NEAR(model->GetAutocovariance(0.0, 0.0), 0.1875, 1e-13);
  EXPECT_NEAR(model->GetAutocovariance(1e10, 0.0), 0.1875, 1e-13);
}

}  // namespace
