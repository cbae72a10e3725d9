#include "core/engine/HessenbergEigenvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "core/engine/EigenDecomposition.h"
#include "tests/core/engine/Reflection.h"

namespace {

using Values = std::vector<std::complex<double>>;

// Ascending by real part, then by imaginary part.
Values Sorted(Values v) {
  std::sort(v.begin(), v.end(), [](const auto& x, const auto& y) {
    return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag();
  });
  return v;
}

// The largest distance between matching values of two sorted lists, over
// the largest modulus of the expected ones.
double RelativeError(const Values& got, const Values& expected) {
  double error = 0.0, size = 0.0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    error = std::max(error, std::abs(got[i] - expected[i]));
    size = std::max(size, std::abs(expected[i]));
  }
  return error / size;
}

// The values of a column-major Hessenberg matrix, with the check that a
// complex pair sits in consecutive positions, positive imaginary part first.
Values HessenbergValues(int n, std::vector<double> h) {
  std::vector<double> wr(n), wi(n);
  EXPECT_TRUE(HessenbergEigenvalues(n, h.data(), wr.data(), wi.data()));
  Values v;
  for (int i = 0; i < n; ++i) {
    if (wi[i] > 0.0) {
      EXPECT_LT(i + 1, n);
      if (i + 1 < n) {
        EXPECT_EQ(wr[i + 1], wr[i]);
        EXPECT_EQ(wi[i + 1], -wi[i]);
      }
    }
    v.emplace_back(wr[i], wi[i]);
  }
  return Sorted(v);
}

// The cyclic shift of n states is in Hessenberg form and has the n-th roots
// of unity as eigenvalues, all of one modulus: the double shifts of its
// trailing block are zero and make no progress, so only the exceptional
// shifts let it converge.
TEST(HessenbergEigenvalues, ConvergesOnTheCyclicShift) {
  for (int n : {3, 4, 5, 8}) {
    std::vector<double> h(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 1; i < n; ++i) h[i + static_cast<std::size_t>(i - 1) * n] = 1.0;
    h[static_cast<std::size_t>(n - 1) * n] = 1.0;
    Values roots;
    for (int k = 0; k < n; ++k) roots.push_back(std::polar(1.0, 2.0 * std::numbers::pi * k / n));
    EXPECT_LT(RelativeError(HessenbergValues(n, h), Sorted(roots)), 1e-14) << n;
  }
}

// Small known cases: values read off a triangular matrix, a split in the
// middle, a pair of order 2, one entry, and entries below the subdiagonal
// (as the reduction leaves its reflectors there) that must be ignored.
TEST(HessenbergEigenvalues, MatchesKnownSmallSpectra) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> columns;
    Values expected;
  };
  const Case cases[] = {
      {"one entry", 1, {-3.5}, {{-3.5, 0.0}}},
      {"upper triangular", 3, {1, 0, 0, 5, -2, 0, 7, 8, 4}, {{-2, 0}, {1, 0}, {4, 0}}},
      {"rotation pair", 2, {-1, -2, 2, -1}, {{-1, -2}, {-1, 2}}},
      {"real pair", 2, {1, 2, 2, 1}, {{-1, 0}, {3, 0}}},
      // Blocks [0 1; -1 0] and [2 1; 1 2] joined by a zero subdiagonal.
      {"split", 4, {0, -1, 0, 0, 1, 0, 0, 0, 5, 6, 2, 1, 7, 8, 1, 2}, {{0, -1}, {0, 1}, {1, 0}, {3, 0}}},
      // [2 1 0; 1 2 1; 0 1 2] with 9 below the subdiagonal: 2 - sqrt 2, 2, 2 + sqrt 2.
      {"reflector storage", 3, {2, 1, 9, 1, 2, 1, 0, 1, 2},
       {{2 - std::numbers::sqrt2, 0}, {2, 0}, {2 + std::numbers::sqrt2, 0}}},
  };
  for (const Case& c : cases)
    EXPECT_LT(RelativeError(HessenbergValues(c.n, c.columns), Sorted(c.expected)), 1e-15) << c.name;
}

// A dense matrix with a known spectrum: P D P for the reflection
// P = I - 2 u u' / u'u and D block diagonal with real values and 2 x 2 blocks
// [a b; -b a] (values a +- ib), formed in long double; also scaled by 1e200
// and 1e-200, whose squares overflow and underflow.
struct KnownSpectrum {
  int n;
  LongMatrix a;
  Values values;
};

KnownSpectrum MakeKnownSpectrum(int n) {
  KnownSpectrum k{n, {}, {}};
  LongMatrix d(n, std::vector<long double>(n, 0.0L));
  for (int i = 0; i < n;) {
    const long double re = -1.0L - 3.0L * i;
    if (i % 3 == 0 && i + 1 < n) {
      const long double im = 0.5L + i;
      d[i][i] = d[i + 1][i + 1] = re;
      d[i][i + 1] = im;
      d[i + 1][i] = -im;
      k.values.emplace_back(static_cast<double>(re), static_cast<double>(im));
      k.values.emplace_back(static_cast<double>(re), static_cast<double>(-im));
      i += 2;
    } else {
      d[i][i] = re;
      k.values.emplace_back(static_cast<double>(re), 0.0);
      i += 1;
    }
  }
  std::vector<long double> u(n);
  for (int i = 0; i < n; ++i) u[i] = 1.0L + 0.37L * i - 0.01L * i * i;
  k.a = ReflectedSimilar(Reflection(u), d);
  return k;
}

TEST(EigenvaluesReal, MatchesAKnownDenseSpectrum) {
  for (int n : {2, 7, 30, 99})
    for (double scale : {1.0, 1e200, 1e-200}) {
      const KnownSpectrum k = MakeKnownSpectrum(n);
      std::vector<double> storage(static_cast<std::size_t>(n) * n);
      std::vector<double*> rows(n);
      for (int i = 0; i < n; ++i) {
        rows[i] = storage.data() + static_cast<std::size_t>(i) * n;
        for (int j = 0; j < n; ++j) rows[i][j] = static_cast<double>(k.a[i][j]) * scale;
      }
      std::vector<double> lambda(n);
      std::unique_ptr<bool[]> isReal(new bool[n]);
      ASSERT_TRUE(EigenvaluesReal(rows.data(), n, lambda.data(), isReal.get()));
      Values got;
      for (int i = 0; i < n; ++i) {
        if (isReal[i]) {
          got.emplace_back(lambda[i], 0.0);
        } else {
          got.emplace_back(lambda[i], lambda[i + 1]);
          got.emplace_back(lambda[i], -lambda[i + 1]);
          ++i;
        }
      }
      Values expected;
      for (const auto& v : k.values) expected.push_back(v * scale);
      EXPECT_LT(RelativeError(Sorted(got), Sorted(expected)), 1e-12) << n << " scaled by " << scale;
    }
}

// Undefined entries never deflate; the iteration stops at its limit.
TEST(HessenbergEigenvalues, GivesUpOnUndefinedEntries) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> h = {1, nan, 0, 2, 3, 1, 4, 5, 6};
  std::vector<double> wr(3), wi(3);
  EXPECT_FALSE(HessenbergEigenvalues(3, h.data(), wr.data(), wi.data()));
}

}  // namespace
