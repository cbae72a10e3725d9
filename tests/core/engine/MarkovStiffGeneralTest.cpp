// Chains not in detailed balance whose rates span many decades: the slow time
// constants and the time course of the general path against closed forms and
// quadruple-precision references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/QuadReference.h"
#include "tests/core/engine/StiffModels.h"

namespace {

class MarkovStiffGeneralTest : public ::testing::Test {
 protected:
  ScopedScriptedServices services;
  Markov m;
};

// A transient pair (rates near 1e8) feeding one way into the cycle 2 -> 3 ->
// 4 -> 2 with the return 3 -> 2: the generator is block triangular, so the
// slow eigenvalues are those of the cycle, the roots of x^2 + s x + d with s
// the cycle's exit rates and d the sum of its principal 2 x 2 minors.
TEST_F(MarkovStiffGeneralTest, FastBlockFeedingASlowCycleKeepsTheCycleEigenvalues) {
  for (const double back : {0.5, 6.0}) {
    Rates k(5, std::vector<double>(5, 0.0));
    k[0][1] = 1e8;
    k[1][0] = 2e8;
    k[0][2] = 3e8;
    k[1][3] = 5e7;
    k[2][3] = 1.0;
    k[3][4] = 2.0;
    k[4][2] = 4.0;
    k[3][2] = back;
    const long double e2 = 1.0L, e3 = 2.0L + back, e4 = 4.0L;
    const long double s = e2 + e3 + e4;
    const long double d = (e2 * e3 - 1.0L * back) + e2 * e4 + e3 * e4;
    const long double discriminant = s * s - 4.0L * d;
    LoadRates(m, k);
    ASSERT_TRUE(m.SetRates(m.K));
    std::vector<double> taus(4);
    ASSERT_TRUE(m.GetTimeConstants(taus.data()));
    // The slow pair comes last, the fast values first.
    if (discriminant < 0.0L) {
      ASSERT_FALSE(m.IsReal[2]);
      const double re = static_cast<double>(2.0L / s);
      const double im = static_cast<double>(2.0L / std::sqrt(-discriminant));
      EXPECT_NEAR(taus[2], re, 1e-12 * re) << back;
      EXPECT_NEAR(taus[3], im, 1e-12 * im) << back;
    } else {
      std::vector<double> slow = {taus[2], taus[3]};
      std::sort(slow.begin(), slow.end());
      const double fastRoot = static_cast<double>(2.0L / (s + std::sqrt(discriminant)));
      const double slowRoot = static_cast<double>((s + std::sqrt(discriminant)) / (2.0L * d));
      EXPECT_NEAR(slow[0], fastRoot, 1e-12 * fastRoot) << back;
      EXPECT_NEAR(slow[1], slowRoot, 1e-12 * slowRoot) << back;
    }
  }
}

// 0 -> 1 -> 2 -> 3 -> 4 at 1000 /s each, then 4 <-> 5 at 3e-4 and 7e-4 /s:
// -1000 is an eigenvalue four times over in one Jordan block, beside the slow
// -1e-3 of the pair.
TEST_F(MarkovStiffGeneralTest, DefectiveFastBlockBesideASlowPairKeepsItsTimeConstants) {
  const Rates k = {{0, 1000, 0, 0, 0, 0}, {0, 0, 1000, 0, 0, 0}, {0, 0, 0, 1000, 0, 0},
                   {0, 0, 0, 0, 1000, 0}, {0, 0, 0, 0, 0, 3e-4},  {0, 0, 0, 0, 7e-4, 0}};
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  std::vector<double> taus(5);
  ASSERT_TRUE(m.GetTimeConstants(taus.data()));
  std::sort(taus.begin(), taus.end());
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(taus[j], 1e-3, 1e-3 * 1e-12) << j;
  EXPECT_NEAR(taus[4], 1e3, 1e3 * 1e-12);
  EXPECT_FALSE(m.HasComplexEigenvalues());

  ASSERT_TRUE(m.PrepareJump(Unit(6, 0).data()));
  for (double t : {0.0, 1e-3, 4e-3, 0.02, 300.0, 2000.0}) {
    double p[6];
    ASSERT_TRUE(m.GetProbabilities(t, p));
    const QuadMatrix reference = QuadExponential(k, t);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], static_cast<double>(reference[0][i]), 1e-13) << t << " " << i;
  }
}

struct StiffCase {
  std::string name;
  Rates k;
  double tauTolerance;
  double courseTolerance;
};

// The code's eigenvalue of each packed entry: -1 / tau, a pair as -1 / tau_j
// + i / tau_(j+1).
std::complex<double> PackedEigenvalue(const std::vector<double>& taus, Markov& m, int j) {
  return m.IsReal[j] ? std::complex<double>(-1.0 / taus[j], 0.0) : std::complex<double>(-1.0 / taus[j], 1.0 / taus[j + 1]);
}

TEST_F(MarkovStiffGeneralTest, StiffStarCyclesAndGridsFollowTheQuadReference) {
  // The grid at 8 decades goes to the direct exp(Q t) path: the error
  // estimate of its amplitudes is beyond the time-course tolerance.
  const std::vector<StiffCase> cases = {
      {"star cycle, 8 decades", StarCycle(30, 8.0), 1e-10, 1e-14},
      {"star cycle, 12 decades", StarCycle(30, 12.0), 1e-10, 1e-14},
      {"grid, 8 decades", StiffGrid(7, 8.0), 1e-10, 1e-14},
      {"grid, 12 decades", StiffGrid(7, 12.0), 1e-10, 1e-14},
  };
  for (const StiffCase& c : cases) {
    const int n = static_cast<int>(c.k.size());
    LoadRates(m, c.k);
    ASSERT_TRUE(m.SetRates(m.K)) << c.name;
    std::vector<double> taus(n - 1);
    ASSERT_TRUE(m.GetTimeConstants(taus.data())) << c.name;
    for (int j = 0; j < n - 1; ++j) {
      const std::complex<double> mu = PackedEigenvalue(taus, m, j);
      const std::complex<double> exact = QuadEigenvalueNear(c.k, mu);
      const double tau = -1.0 / exact.real();
      EXPECT_NEAR(taus[j], tau, c.tauTolerance * tau) << c.name << ", " << j;
      if (!m.IsReal[j]) {
        const double period = 1.0 / std::fabs(exact.imag());
        EXPECT_NEAR(taus[j + 1], period, c.tauTolerance * period) << c.name << ", " << j + 1;
        ++j;
      }
    }
    double slowest = 0.0, exitLargest = 0.0;
    for (double tau : taus) slowest = std::max(slowest, tau);
    for (int i = 0; i < n; ++i) {
      double exit = 0.0;
      for (int l = 0; l < n; ++l) exit += c.k[i][l];
      exitLargest = std::max(exitLargest, exit);
    }
    ASSERT_TRUE(m.PrepareJump(Unit(n, 0).data())) << c.name;
    const double h = 0.5 / exitLargest;
    QuadMatrix P = QuadStep(c.k, h);
    std::vector<double> p(n);
    for (double t = h; t < 30.0 * slowest; t *= 2.0, P = QuadProduct(P, P)) {
      ASSERT_TRUE(m.GetProbabilities(t, p.data())) << c.name;
      for (int i = 0; i < n; ++i) {
        const double reference = static_cast<double>(P[0][i]);
        EXPECT_NEAR(p[i], reference, c.courseTolerance) << c.name << ", t " << t << ", state " << i;
      }
    }
  }
}

}  // namespace
