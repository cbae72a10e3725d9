// Stars of states: their symmetric forms are arrowhead matrices, whose
// eigenvalues come from the secular equation rather than a reduction.
#include "core/engine/ArrowheadEigenvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/SquareMatrix.h"

namespace {

// The arrowhead with hub h whose eigenvalues are the given ones, ascending,
// and whose other diagonal entries d interlace them: the secular equation's
// residues give z_k^2 = -prod_j (lambda_j - d_k) / prod_(i != k) (d_i - d_k),
// in long double.
Square<> ArrowheadWithSpectrum(const std::vector<long double>& lambda, const std::vector<long double>& d, int hub) {
  const int n = static_cast<int>(lambda.size());
  Square<> a(n);
  long double alpha = 0.0L;
  for (long double x : lambda) alpha += x;
  for (long double x : d) alpha -= x;
  a[hub][hub] = static_cast<double>(alpha);
  for (int k = 0, row = 0; k < n - 1; ++k, ++row) {
    if (row == hub) ++row;
    long double zz = -1.0L;
    for (long double x : lambda) zz *= x - d[k];
    for (int i = 0; i < n - 1; ++i)
      if (i != k) zz /= d[i] - d[k];
    a[row][row] = static_cast<double>(d[k]);
    a[row][hub] = a[hub][row] = static_cast<double>(std::sqrt(zz));
  }
  return a;
}

TEST(ArrowheadEigenvalues, MatchAConstructedSpectrumWithAndWithoutVectors) {
  const int n = 40;
  std::vector<long double> lambda(n), d(n - 1);
  // Four decades, from -2000 to -0.2, as the symmetric form of a star has.
  for (int j = 0; j < n; ++j) lambda[j] = -2000.0L * std::pow(10.0L, -4.0L * j / (n - 1));
  for (int k = 0; k < n - 1; ++k) d[k] = lambda[k] + (0.5L + 0.3L * std::sin(1.0L + k)) * (lambda[k + 1] - lambda[k]);
  for (int hub : {0, 17, n - 1}) {
    SCOPED_TRACE(hub);
    Square<> a = ArrowheadWithSpectrum(lambda, d, hub);
    int found = -1;
    ASSERT_TRUE(FindArrowheadHub(a(), n, found));
    EXPECT_EQ(found, hub);
    for (bool vectors : {false, true}) {
      Square<> v(n);
      std::vector<double> values(n);
      ASSERT_TRUE(SymmetricEigenDecompose(a(), n, values.data(), vectors ? v() : nullptr));
      for (int j = 0; j < n; ++j) EXPECT_NEAR(values[j], static_cast<double>(lambda[j]), 1e-11) << j;
    }
  }
}

// A hub joined to n - 1 equal leaves by rates a out and b in: -b repeated
// n - 2 times, 0 and -(b + (n - 1) a). Leaves that match to a rounding error
// or that are not joined at all deflate.
TEST(ArrowheadEigenvalues, DeflatesEqualLeavesAndLooseStates) {
  const int n = 12;
  const double a = 3.0, b = 50.0;
  Square<> s(n);
  s[0][0] = -(n - 1) * a;
  for (int k = 1; k < n; ++k) {
    s[k][k] = k % 3 == 0 ? -b * (1.0 + 1e-16 * k) : -b;
    s[0][k] = s[k][0] = std::sqrt(a * b);
  }
  std::vector<double> expected(n - 2, -b);
  expected.push_back(0.0);
  expected.push_back(-(b + (n - 1) * a));
  std::sort(expected.begin(), expected.end());
  std::vector<double> values(n);
  ASSERT_TRUE(SymmetricEigenDecompose(s(), n, values.data(), nullptr));
  for (int j = 0; j < n; ++j) EXPECT_NEAR(values[j], expected[j], 1e-12) << j;

  // State 5 loose: its own diagonal entry is an eigenvalue, the others make
  // a star of n - 1 states.
  s[0][0] += a;
  s[5][5] = -7.0;
  s[0][5] = s[5][0] = 0.0;
  expected.assign(n - 3, -b);
  expected.push_back(-7.0);
  expected.push_back(0.0);
  expected.push_back(-(b + (n - 2) * a));
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(SymmetricEigenDecompose(s(), n, values.data(), nullptr));
  for (int j = 0; j < n; ++j) EXPECT_NEAR(values[j], expected[j], 1e-12) << j;
}

TEST(ArrowheadEigenvalues, FindsOnlyAHubThatHoldsEveryLink) {
  Square<> a(4);
  a[1][0] = a[0][1] = a[1][2] = a[2][1] = a[1][3] = a[3][1] = 2.0;
  int hub = -1;
  EXPECT_TRUE(FindArrowheadHub(a(), 4, hub));
  EXPECT_EQ(hub, 1);
  a[2][3] = a[3][2] = 1.0;
  EXPECT_FALSE(FindArrowheadHub(a(), 4, hub));
}

// The time constants of a star with equal leaves through the symmetric path.
TEST(ArrowheadEigenvalues, StarTimeConstantsMatchTheClosedForm) {
  ScopedScriptedServices services;
  const int n = 30;
  const double a = 20.0, b = 300.0;
  Rates k(n, std::vector<double>(n, 0.0));
  for (int leaf = 1; leaf < n; ++leaf) {
    k[0][leaf] = a;
    k[leaf][0] = b;
  }
  Markov m;
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  std::vector<double> taus(n - 1);
  ASSERT_TRUE(m.GetTimeConstants(taus.data()));
  std::sort(taus.begin(), taus.end());
  EXPECT_NEAR(taus[0], 1.0 / (b + (n - 1) * a), 1e-17);
  for (int j = 1; j < n - 1; ++j) EXPECT_NEAR(taus[j], 1.0 / b, 1e-17) << j;
}

}  // namespace
