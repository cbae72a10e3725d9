#include "core/engine/EigenDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/Reflection.h"
#include "tests/core/engine/SquareMatrix.h"

namespace {

TEST(IsDefectiveMatrix, FindsRepeatedEigenvaluesWithoutIndependentVectors) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a;
    bool defective;
  };
  const Case cases[] = {
      {"repeated diagonal", 3, {2, 0, 0, 0, 2, 0, 0, 0, 5}, false},
      {"Jordan block", 2, {-1, 1, 0, -1}, true},
      {"one by one", 1, {4}, false},
      {"equal values apart", 3, {-1, 0, 0, 0, -2, 0, 0, 0, -1}, false},
      {"distinct", 2, {-1, 1, 0, -2}, false},
  };
  for (const Case& c : cases) {
    Square<double> a(c.n, c.a);
    EXPECT_EQ(IsDefectiveMatrix(a(), c.n), c.defective) << c.name;
  }
}

TEST(EigenDecomposeReal, PacksAComplexPairWithUnitVectors) {
  // Eigenvalues -1 +- 2i and 3.
  Square<double> a(3, {-1, -2, 0, 2, -1, 0, 0, 0, 3});
  double lambda[3];
  bool isReal[3];
  Square<double> R(3), L(3);
  ASSERT_TRUE(EigenDecomposeRealWithVectors(a(), 3, lambda, R(), L(), isReal));
  int pair = isReal[0] ? 1 : 0;
  const int single = pair == 0 ? 2 : 0;
  EXPECT_TRUE(isReal[single]);
  EXPECT_NEAR(lambda[single], 3.0, 1e-12);
  EXPECT_FALSE(isReal[pair]);
  EXPECT_FALSE(isReal[pair + 1]);
  EXPECT_NEAR(lambda[pair], -1.0, 1e-12);
  EXPECT_NEAR(lambda[pair + 1], 2.0, 1e-12);
  // The rows pair + (0, 1) form x + i y with A (x + i y) = (a + ib)(x + i y).
  double norm = 0.0;
  for (int k = 0; k < 3; ++k) {
    norm += R[pair][k] * R[pair][k] + R[pair + 1][k] * R[pair + 1][k];
    double ax = 0.0, ay = 0.0;
    for (int j = 0; j < 3; ++j) {
      ax += a[k][j] * R[pair][j];
      ay += a[k][j] * R[pair + 1][j];
    }
    EXPECT_NEAR(ax, -1.0 * R[pair][k] - 2.0 * R[pair + 1][k], 1e-12);
    EXPECT_NEAR(ay, 2.0 * R[pair][k] - 1.0 * R[pair + 1][k], 1e-12);
  }
  EXPECT_NEAR(norm, 1.0, 1e-12);
}

TEST(EigenDecompose, AppliesTheRealRule) {
  Square<double> a(2, {0, -1, 1, 0});  // +- i: wr = 0, complex
  complex lambda[2];
  bool isReal[2];
  Square<complex> V(2);
  ASSERT_TRUE(EigenDecomposeWithVectors(a(), 2, lambda, V(), isReal));
  EXPECT_FALSE(isReal[0]);
  EXPECT_FALSE(isReal[1]);
  EXPECT_NEAR(std::abs(lambda[0] - std::conj(lambda[1])), 0.0, 1e-15);
  Square<double> zero(1, {0.0});
  ASSERT_TRUE(EigenDecompose(false, zero(), 1, lambda, nullptr, isReal));
  EXPECT_TRUE(isReal[0]);
}

TEST(EigenDecompose, ReportsASolverFailureAndWritesNaN) {
  ScopedScriptedServices s;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Square<double> a(2, {nan, 1, 0, 1});
  double lambda[2] = {7, 7};
  bool isReal[2] = {true, true};
  Square<double> R(2), L(2);
  EXPECT_FALSE(EigenDecomposeRealWithVectors(a(), 2, lambda, R(), L(), isReal));
  ASSERT_EQ(s->boxes.size(), 1u);
  EXPECT_EQ(s->boxes[0].caption, "Alert");
  EXPECT_EQ(s->boxes[0].text, "ERROR IN alglib::rmatrixevd");
  EXPECT_TRUE(std::isnan(lambda[0]));
  EXPECT_FALSE(isReal[0]);
}

}  // namespace

namespace {

// The eigenvalues alone against known spectra: a tridiagonal Toeplitz matrix
// (a + 2b cos(k pi / (n + 1))) and a dense H diag(lambda) H with H a
// Householder reflection, built in long double; with and without vectors.
TEST(SymmetricEigenDecompose, EigenvaluesMatchKnownSpectra) {
  for (int n : {1, 2, 7, 40}) {
    SCOPED_TRACE(n);
    Square<double> t(n);
    std::vector<double> expected(n);
    for (int i = 0; i < n; ++i) {
      t[i][i] = -3.0;
      if (i + 1 < n) t[i][i + 1] = t[i + 1][i] = 1.25;
      expected[i] = -3.0 + 2.5 * std::cos((n - i) * M_PI / (n + 1));
    }
    for (bool vectors : {false, true}) {
      Square<double> v(n);
      std::vector<double> lambda(n);
      ASSERT_TRUE(SymmetricEigenDecompose(t(), n, lambda.data(), vectors ? v() : nullptr));
      for (int i = 0; i < n; ++i) EXPECT_NEAR(lambda[i], expected[i], 1e-13) << i;
    }
  }

  const int n = 30;
  std::vector<long double> h(n), values(n);
  for (int i = 0; i < n; ++i) {
    h[i] = std::sin(1.0L + 0.7L * i);
    // A spread of eight decades, the smallest first, none repeated.
    values[i] = -std::pow(10.0L, -4.0L + 8.0L * i / (n - 1));
  }
  const LongMatrix reflected = ReflectedSimilar(Reflection(h), Diagonal(values));
  Square<double> a(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = static_cast<double>(reflected[i][j]);
  for (bool vectors : {false, true}) {
    Square<double> v(n);
    std::vector<double> lambda(n);
    ASSERT_TRUE(SymmetricEigenDecompose(a(), n, lambda.data(), vectors ? v() : nullptr));
    // Ascending: the largest magnitude first.
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(lambda[i], static_cast<double>(values[n - 1 - i]), 1e-10) << i << (vectors ? " vectors" : "");
  }
}

}  // namespace

namespace {

// |u . v| for unit vectors u and v: 1 when they are parallel, whatever their signs.
double Alignment(const double* u, const std::vector<double>& v) {
  double dot = 0.0;
  for (std::size_t k = 0; k < v.size(); ++k) dot += u[k] * v[k];
  return std::fabs(dot);
}

// The vectors of both symmetric paths against closed forms: a tridiagonal
// Toeplitz matrix has sqrt(2 / (n + 1)) sin((i + 1) m pi / (n + 1)) for its
// m-th eigenvalue; H diag(lambda) H has the column k of H for lambda[k].
TEST(SymmetricEigenDecompose, EigenvectorsMatchKnownForms) {
  const int n = 40;
  Square<double> t(n), tv(n);
  for (int i = 0; i < n; ++i) {
    t[i][i] = -3.0;
    if (i + 1 < n) t[i][i + 1] = t[i + 1][i] = 1.25;
  }
  std::vector<double> lambda(n);
  ASSERT_TRUE(SymmetricEigenDecompose(t(), n, lambda.data(), tv()));
  for (int i = 0; i < n; ++i) {
    const int m = n - i;
    std::vector<double> expected(n);
    for (int k = 0; k < n; ++k) expected[k] = std::sqrt(2.0 / (n + 1)) * std::sin((k + 1) * m * M_PI / (n + 1));
    EXPECT_NEAR(Alignment(tv[i], expected), 1.0, 1e-12) << i;
  }

  const int d = 30;
  std::vector<long double> h(d), diagonal(d);
  for (int i = 0; i < d; ++i) {
    h[i] = std::cos(0.3L + 1.1L * i);
    diagonal[i] = -1.0L - i;
  }
  const LongMatrix reflection = Reflection(h);
  const LongMatrix reflected = ReflectedSimilar(reflection, Diagonal(diagonal));
  Square<double> a(d), av(d);
  std::vector<std::vector<double>> columns(d, std::vector<double>(d));
  for (int i = 0; i < d; ++i)
    for (int k = 0; k < d; ++k) {
      columns[k][i] = static_cast<double>(reflection[i][k]);
      a[i][k] = static_cast<double>(reflected[i][k]);
    }
  std::vector<double> values(d);
  ASSERT_TRUE(SymmetricEigenDecompose(a(), d, values.data(), av()));
  for (int i = 0; i < d; ++i) {
    EXPECT_NEAR(values[i], -d + i, 1e-12) << i;
    EXPECT_NEAR(Alignment(av[i], columns[d - 1 - i]), 1.0, 1e-12) << i;
  }
}

}  // namespace
