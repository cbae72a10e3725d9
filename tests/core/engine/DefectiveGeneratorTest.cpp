// Generators with an eigenvalue that lacks independent eigenvectors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/LongDoubleReference.h"

namespace {

class DefectiveGeneratorTest : public ::testing::Test {
 protected:
  ScopedScriptedServices services;
  Markov m;
};

// 0 -> 1 -> 2 -> 3 -> 4 at 1000 /s each, then 4 <-> 5 at 300 and 700 /s:
// every non-zero eigenvalue is -1000, four of them in one Jordan block.
TEST_F(DefectiveGeneratorTest, TransientChainFeedingAPairHasOneTimeConstant) {
  const Rates k = {{0, 1000, 0, 0, 0, 0}, {0, 0, 1000, 0, 0, 0}, {0, 0, 0, 1000, 0, 0},
                   {0, 0, 0, 0, 1000, 0}, {0, 0, 0, 0, 0, 300},  {0, 0, 0, 0, 700, 0}};
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  double taus[5];
  ASSERT_TRUE(m.GetTimeConstants(taus));
  for (double tau : taus) EXPECT_NEAR(tau, 1e-3, 1e-3 * 1e-13);
  EXPECT_FALSE(m.HasComplexEigenvalues());

  LongRates exact(6, std::vector<long double>(6, 0.0L));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) exact[i][j] = k[i][j];
  ASSERT_TRUE(m.PrepareJump(Unit(6, 0).data()));
  for (double t : {0.0, 1e-3, 4e-3, 0.02}) {
    double p[6];
    ASSERT_TRUE(m.GetProbabilities(t, p));
    const auto reference = ReferencePropagate(exact, {1.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L}, t);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], static_cast<double>(reference[i]), 1e-13) << t << " " << i;
  }
}

// The one-way cycle 0 -> 1 -> 2 -> 0 at 1000, 1000 and 4000 /s has -3000 as
// a double eigenvalue with one eigenvector; at 4000 (1 + 1e-6) the two
// eigenvalues are -3000 +- 2 and both have their own vectors.
TEST_F(DefectiveGeneratorTest, CycleWithADoubleEigenvalueIsDefective) {
  LoadRates(m, {{0, 1000, 0}, {0, 0, 1000}, {4000, 0, 0}});
  ASSERT_TRUE(m.SetRates(m.K));
  EXPECT_TRUE(m.IsDefective());
  double taus[2];
  ASSERT_TRUE(m.GetTimeConstants(taus));
  EXPECT_NEAR(taus[0], 1.0 / 3000.0, 1e-13 / 3000.0);
  EXPECT_NEAR(taus[1], 1.0 / 3000.0, 1e-13 / 3000.0);
  EXPECT_FALSE(m.HasComplexEigenvalues());

  const double c = 4000.0 * (1.0 + 1e-6);
  LoadRates(m, {{0, 1000, 0}, {0, 0, 1000}, {c, 0, 0}});
  ASSERT_TRUE(m.SetRates(m.K));
  EXPECT_FALSE(m.IsDefective());
  ASSERT_TRUE(m.GetTimeConstants(taus));
  // x^2 + (2000 + c) x + 1e6 + 2000 c = 0.
  const long double s = 2000.0L + c, d = 1e6L + 2000.0L * c;
  const long double root = std::sqrt(s * s - 4.0L * d);
  const double slow = static_cast<double>(2.0L / (s - root)), fast = static_cast<double>(2.0L / (s + root));
  EXPECT_NEAR(std::fmax(taus[0], taus[1]), slow, 1e-8 * slow);
  EXPECT_NEAR(std::fmin(taus[0], taus[1]), fast, 1e-8 * fast);
}

}  // namespace
