/*
 * Checks the evaluation of a rate table at any voltage without solving the model there. One
 * three-state model supplies a variable, parameters with an alternative value and an inactive
 * transition. The table must follow the voltage, the alternative and the voltage scaling, yet
 * leave an earlier solution untouched. A model that is not ready must leave the caller's table as
 * it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/model/Model.h"
#include "tests/core/model/ModelBuilders.h"

namespace {

// C0 <-> O1 <-> C2 with a voltage-dependent variable w[0] = exp(V/25) in the
// opening rate, an inactive 2->0 and the alternative of A[0] available.
std::unique_ptr<Model> Cycle() {
  auto model = MakeModel(3, {});
  model->AddVariable("EXP(V/25)");
  model->SetRate(0, 1, "A[0]*W[0]", 0, 1);
  model->SetRate(1, 0, "A[1]*EXP(-V/50)", 0, 1);
  model->SetRate(1, 2, "2*V", 0, 1);
  model->SetRate(2, 1, "3", 0, 1);
  model->SetRate(2, 0, "7", 0, 0);
  model->A[0] = 10.0;
  model->A[1] = 4.0;
  // Entry 64 is the alternative of A[0]. It takes effect only when UseAltArray is set as well as
  // the flag below.
  model->A[64] = 100.0;
  model->UseAltParam[0] = 1;
  return model;
}

// The row pointers lead into the object's own cells, so a copied table would still write to the
// original.
struct RateTable {
  double cells[3][3] = {};
  double* rows[3] = {cells[0], cells[1], cells[2]};
};

}  // namespace

TEST(RateValues, EvaluatesEveryActiveTransitionAtTheVoltage) {
  auto model = Cycle();
  ASSERT_TRUE(model->IsReady());
  RateTable table;
  ASSERT_TRUE(model->GetRateValues(20.0, table.rows));
  const long double opening = 10.0L * std::exp(20.0L / 25.0L);
  const long double closing = 4.0L * std::exp(-20.0L / 50.0L);
  // The rate 1->2 is 2*20 = 40, and the inactive 2->0 gives 0 instead of its 7.
  const double expected[3][3] = {{0.0, double(opening), 0.0}, {double(closing), 0.0, 40.0}, {0.0, 3.0, 0.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(table.cells[i][j], expected[i][j], 1e-12) << i << " " << j;

  model->UseAltArray = 1;
  ASSERT_TRUE(model->GetRateValues(20.0, table.rows));
  EXPECT_NEAR(table.cells[0][1], double(100.0L * std::exp(20.0L / 25.0L)), 1e-11);

  // The scale divides the voltage: 2*(20/2) = 20.
  model->ScaleVRates = 2.0;
  ASSERT_TRUE(model->GetRateValues(20.0, table.rows));
  EXPECT_NEAR(table.cells[1][2], 20.0, 1e-12);
}

TEST(RateValues, LeavesTheSolvedModelAsItWas) {
  auto model = Cycle();
  // At 30 mV, where 2*V is a rate; SetVoltage refuses a negative one.
  ASSERT_TRUE(model->SetVoltage(30.0, true));
  double I = 0.0, before[3], after[3];
  ASSERT_TRUE(model->GetSteadyState(&I, before));
  const double variable = model->w[0];

  RateTable table;
  // At 60 the variable is exp(2.4) instead of exp(1.2), so a value left behind would be noticed.
  ASSERT_TRUE(model->GetRateValues(60.0, table.rows));
  EXPECT_EQ(model->V, 30.0);
  EXPECT_EQ(model->w[0], variable);
  EXPECT_EQ(model->Solved, 1);
  ASSERT_TRUE(model->GetSteadyState(&I, after));
  // Exact equality is right here, because the stored solution is to be read again unchanged.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(after[k], before[k]) << k;
}

TEST(RateValues, RefusesAModelThatIsNotReady) {
  auto model = MakeModel(3, {{0, 1}, {1, 0}});
  ASSERT_FALSE(model->IsReady());
  RateTable table;
  // A marker no valid rate can have, to show that a refusal writes nothing.
  table.cells[0][1] = -1.0;
  EXPECT_FALSE(model->GetRateValues(0.0, table.rows));
  EXPECT_EQ(table.cells[0][1], -1.0);
}
