// Chains in detailed balance whose rates span many decades: the relaxation
// through the symmetric form against closed forms and long-double references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/LongDoubleReference.h"

namespace {

// The chain 0 <-> 1 <-> 2 in closed form, in long double: the non-zero
// eigenvalues solve x^2 + s x + d = 0 with d the sum of the spanning trees,
// and from d = p0 - pi the component of each is (d Q - other d) / difference.
struct ThreeStateChain {
  long double a, b, c, e;  // k01, k10, k12, k21

  long double Trees() const { return b * e + a * e + a * c; }
  long double Fast() const {
    const long double s = a + b + c + e;
    return -(s + std::sqrt(s * s - 4.0L * Trees())) / 2.0L;
  }
  long double Slow() const { return Trees() / Fast(); }
  std::vector<long double> Stationary() const {
    const long double d = Trees();
    return {b * e / d, a * e / d, a * c / d};
  }
  std::vector<long double> At(const std::vector<double>& p0, long double t) const {
    const auto pi = Stationary();
    long double d[3], dq[3];
    for (int i = 0; i < 3; ++i) d[i] = p0[i] - pi[i];
    dq[0] = -a * d[0] + b * d[1];
    dq[1] = a * d[0] - (b + c) * d[1] + e * d[2];
    dq[2] = c * d[1] - e * d[2];
    const long double l1 = Fast(), l2 = Slow();
    std::vector<long double> p(3);
    for (int i = 0; i < 3; ++i) {
      const long double fast = (dq[i] - l2 * d[i]) / (l1 - l2);
      const long double slow = (dq[i] - l1 * d[i]) / (l2 - l1);
      p[i] = pi[i] + fast * std::exp(l1 * t) + slow * std::exp(l2 * t);
    }
    return p;
  }
};

class MarkovReversibleTest : public ::testing::Test {
 protected:
  ScopedScriptedServices services;
  Markov m;
};

// k01 = 1000, k10 = 2000 and a weak link k12 = k21 = 1000 / ratio.
TEST_F(MarkovReversibleTest, WeakLinkChainRelaxesAsItsClosedForm) {
  for (double ratio : {1e5, 1e7, 1e9, 1e11, 1e13, 1e15, 1e17}) {
    const double slow = 1000.0 / ratio;
    const ThreeStateChain exact{1000.0L, 2000.0L, slow, slow};
    LoadRates(m, {{0, 1000, 0}, {2000, 0, slow}, {0, slow, 0}});
    ASSERT_TRUE(m.SetRates(m.K)) << ratio;
    const std::vector<double> start = {1.0, 0.0, 0.0};
    ASSERT_TRUE(m.PrepareJump(start.data())) << ratio;
    double p[3];
    ASSERT_TRUE(m.GetProbabilities(0.0, p));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], start[i], 1e-14) << ratio << " state " << i;

    const double tSlow = static_cast<double>(-1.0L / exact.Slow());
    for (double t : {1e-4, 1e-3, 0.01, 0.3 * tSlow, tSlow, 3.0 * tSlow, 30.0 * tSlow}) {
      ASSERT_TRUE(m.GetProbabilities(t, p));
      const auto reference = exact.At(start, t);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i], static_cast<double>(reference[i]), 1e-12) << ratio << " t " << t << " state " << i;
        EXPECT_GE(p[i], -1e-15) << ratio << " t " << t << " state " << i;
      }
    }

    double taus[2];
    ASSERT_TRUE(m.GetTimeConstants(taus));
    const double fast = static_cast<double>(-1.0L / exact.Fast());
    EXPECT_NEAR(taus[0], fast, 1e-12 * fast) << ratio;
    EXPECT_NEAR(taus[1], tSlow, 1e-9 * tSlow) << ratio;
  }
}

// Stationary fluctuations of a channel that carries 1 in state 1 of the weak
// link chain: the variance is p1 (1 - p1) = 0.1875 at any time, and the
// covariance over a lag t is p1 (P11(t) - p1).
TEST_F(MarkovReversibleTest, WeakLinkChainHasTheStationaryCovariance) {
  const ThreeStateChain exact{1000.0L, 2000.0L, 1e-10L, 1e-10L};
  LoadRates(m, {{0, 1000, 0}, {2000, 0, 1e-10}, {0, 1e-10, 0}});
  ASSERT_TRUE(m.SetRates(m.K));
  const std::vector<double> current = {0.0, 1.0, 0.0};
  const std::vector<double> stationary = {0.5, 0.25, 0.25};
  double rates[3];
  std::vector<double> b(9), c(9);
  double* B[] = {&b[0], &b[3], &b[6]};
  double* C[] = {&c[0], &c[3], &c[6]};
  ASSERT_TRUE(m.PrepareAutocovariance(current.data(), stationary.data(), rates, B, C));
  for (double t1 : {0.0, 1.0, 1e10}) EXPECT_NEAR(m.CalcAutocovariance(t1, 0.0), 0.1875, 1e-13) << t1;
  for (double t2 : {1e-4, 1e-3, 1.0, 1e9, 1e10, 1e11}) {
    const double p11 = static_cast<double>(exact.At({0.0, 1.0, 0.0}, t2)[1]);
    EXPECT_NEAR(m.CalcAutocovariance(0.0, t2), 0.25 * (p11 - 0.25), 1e-13) << t2;
  }
}

// Two blocks of three states with fast rates inside, joined by 2 <-> 3 at
// 1e-10 /s. Early on the link carries no probability to speak of and the
// reference is the whole chain by uniformisation; once the blocks are in
// their own equilibrium (after a few ms) the reference is that equilibrium
// times the two-state chain of the blocks, to about the ratio of the slow
// to the fast rates.
TEST_F(MarkovReversibleTest, TwoBlocksJoinedByAWeakLinkRelaxAsTheReference) {
  const Rates k = {{0, 800, 0, 0, 0, 0},    {1200, 0, 500, 0, 0, 0},  {0, 300, 0, 1e-10, 0, 0},
                   {0, 0, 1e-10, 0, 2000, 0}, {0, 0, 0, 900, 0, 400}, {0, 0, 0, 0, 700, 0}};
  LongRates exact(6, std::vector<long double>(6, 0.0L));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) exact[i][j] = k[i][j];
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  const std::vector<double> start = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  ASSERT_TRUE(m.PrepareJump(start.data()));
  double p[6];
  ASSERT_TRUE(m.GetProbabilities(0.0, p));
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], start[i], 1e-14) << i;
  for (double t : {1e-4, 1e-3, 0.02}) {
    ASSERT_TRUE(m.GetProbabilities(t, p));
    const auto reference = ReferencePropagate(exact, {0.0L, 1.0L, 0.0L, 0.0L, 0.0L, 0.0L}, t);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], static_cast<double>(reference[i]), 1e-12) << t << " " << i;
  }

  // Block equilibria: (1, 800/1200, 800/1200 * 500/300) and (1, 2000/900, 2000/900 * 400/700).
  const long double left[] = {1.0L, 800.0L / 1200.0L, 800.0L / 1200.0L * 500.0L / 300.0L};
  const long double right[] = {1.0L, 2000.0L / 900.0L, 2000.0L / 900.0L * 400.0L / 700.0L};
  const long double leftSum = left[0] + left[1] + left[2], rightSum = right[0] + right[1] + right[2];
  const long double out = left[2] / leftSum * 1e-10L, back = right[0] / rightSum * 1e-10L;
  for (double t : {1.0, 1e9, 5e9, 2e10, 1e12}) {
    ASSERT_TRUE(m.GetProbabilities(t, p));
    const long double inLeft = (back + out * std::exp(-(out + back) * t)) / (out + back);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i], static_cast<double>(inLeft * left[i] / leftSum), 1e-12) << t << " " << i;
      EXPECT_NEAR(p[3 + i], static_cast<double>((1.0L - inLeft) * right[i] / rightSum), 1e-12) << t << " " << i;
    }
  }
  double taus[5];
  ASSERT_TRUE(m.GetTimeConstants(taus));
  double slowest = 0.0;
  for (double tau : taus) slowest = std::fmax(slowest, tau);
  EXPECT_NEAR(slowest, static_cast<double>(1.0L / (out + back)), 1e-9 * slowest);
}

// A star: hub 0 and leaves l = 1..L with rates a_l (hub to leaf) and b_l
// (leaf to hub). Its non-zero eigenvalues -x solve 1 + sum_l a_l / (b_l - x)
// = 0, one root between each two neighbouring b_l and one above the largest:
// found by bisection in long double.
std::vector<long double> StarRates(const std::vector<long double>& a, std::vector<long double> b) {
  std::vector<std::size_t> order(b.size());
  for (std::size_t l = 0; l < order.size(); ++l) order[l] = l;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return b[x] < b[y]; });
  long double total = 0.0L;
  for (long double v : a) total += v;
  auto f = [&](long double x) {
    long double sum = 1.0L;
    for (std::size_t l = 0; l < a.size(); ++l) sum += a[l] / (b[l] - x);
    return sum;
  };
  std::vector<long double> roots;
  for (std::size_t r = 0; r < order.size(); ++r) {
    long double low = b[order[r]];
    long double high = r + 1 < order.size() ? b[order[r + 1]] : b[order[r]] + total + 1.0L;
    for (int step = 0; step < 200; ++step) {
      const long double mid = low + (high - low) / 2.0L;
      if (mid == low || mid == high) break;
      // f rises from -inf just above b to +inf just below the next b.
      (f(mid) > 0.0L ? high : low) = mid;
    }
    roots.push_back((low + high) / 2.0L);
  }
  return roots;
}

// Stars whose leaves relax at rates from 1e-4 to 1e4 (8 decades) and from
// 1e-6 to 1e6 (12 decades) per second.
TEST_F(MarkovReversibleTest, StiffStarsHaveTheirSlowTimeConstants) {
  struct Case {
    int leaves;
    double decades;
    double tolerance;
  };
  for (const Case c : {Case{9, 8.0, 1e-9}, Case{13, 12.0, 1e-9}, Case{99, 12.0, 1e-9}}) {
    const int n = c.leaves + 1;
    std::vector<long double> a(c.leaves), b(c.leaves);
    Rates k(n, std::vector<double>(n, 0.0));
    for (int l = 0; l < c.leaves; ++l) {
      const double rate = std::pow(10.0, -c.decades / 2.0 + c.decades * l / (c.leaves - 1));
      k[0][l + 1] = 0.3 * rate * (1.0 + 0.05 * l);
      k[l + 1][0] = rate;
      a[l] = k[0][l + 1];
      b[l] = k[l + 1][0];
    }
    LoadRates(m, k);
    ASSERT_TRUE(m.SetRates(m.K));
    std::vector<double> taus(n - 1);
    ASSERT_TRUE(m.GetTimeConstants(taus.data()));
    std::sort(taus.begin(), taus.end());
    auto roots = StarRates(a, b);
    std::sort(roots.begin(), roots.end(), std::greater<long double>());
    for (int j = 0; j < n - 1; ++j) {
      const double exact = static_cast<double>(1.0L / roots[j]);
      EXPECT_NEAR(taus[j], exact, c.tolerance * exact) << c.leaves << " leaves, " << c.decades << " decades, " << j;
    }
    // The relaxation from the hub: with the right vectors v_l = a_l / (b_l - x)
    // and the left vectors w_l = b_l / (b_l - x) (both 1 at the hub) of each
    // eigenvalue -x, p(t) = pi + sum over x of v (w . e0) / (w . v) e^(-x t).
    std::vector<long double> pi(n);
    pi[0] = 1.0L;
    long double piSum = 1.0L;
    for (int l = 0; l < c.leaves; ++l) piSum += pi[l + 1] = a[l] / b[l];
    for (long double& v : pi) v /= piSum;
    ASSERT_TRUE(m.PrepareJump(Unit(n, 0).data()));
    std::vector<double> p(n);
    for (double t : {0.0, 1e-7, 1e-3, 1.0, 1e3, 1e6, 1e8}) {
      ASSERT_TRUE(m.GetProbabilities(t, p.data()));
      std::vector<long double> reference = pi;
      for (long double x : roots) {
        long double wv = 1.0L;
        for (int l = 0; l < c.leaves; ++l) wv += a[l] * b[l] / ((b[l] - x) * (b[l] - x));
        const long double e = std::exp(-x * static_cast<long double>(t)) / wv;
        reference[0] += e;
        for (int l = 0; l < c.leaves; ++l) reference[l + 1] += a[l] / (b[l] - x) * e;
      }
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(p[i], static_cast<double>(reference[i]), 1e-13)
            << c.leaves << " leaves, " << c.decades << " decades, t " << t << ", state " << i;
    }
  }
}

}  // namespace
