// The tridiagonal eigenvalues with two QL sweeps in flight against closed
// forms.
#include "core/engine/PairedQlEigenvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<double> Sorted(int n, std::vector<double> d, std::vector<double> e) {
  EXPECT_TRUE(PairedQlEigenvalues(n, d.data(), e.data()));
  std::sort(d.begin(), d.end());
  return d;
}

// Toeplitz: a + 2b cos(k pi / (n + 1)). Clement's matrix (diagonal 0,
// off-diagonal sqrt(k (n - k))): the integers -(n - 1), -(n - 3), ..., n - 1.
// Two equal Toeplitz blocks joined by nothing: every value twice.
TEST(PairedQlEigenvalues, MatchClosedForms) {
  for (int n : {5, 33, 100, 257}) {
    SCOPED_TRACE(n);
    std::vector<double> d(n, -3.0), e(n, 1.25), expected(n);
    for (int k = 0; k < n; ++k) expected[k] = -3.0 + 2.5 * std::cos((n - k) * M_PI / (n + 1));
    const auto toeplitz = Sorted(n, d, e);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(toeplitz[k], expected[k], 1e-13) << k;

    std::vector<double> zero(n, 0.0), clement(n, 0.0);
    for (int k = 0; k + 1 < n; ++k) clement[k] = std::sqrt((k + 1.0) * (n - 1.0 - k));
    const auto integers = Sorted(n, zero, clement);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(integers[k], -(n - 1.0) + 2.0 * k, 1e-12 * n) << k;
  }
  const int half = 60;
  std::vector<double> d(2 * half, -3.0), e(2 * half, 1.25);
  e[half - 1] = 0.0;
  const auto twice = Sorted(2 * half, d, e);
  for (int k = 0; k < half; ++k) {
    const double expected = -3.0 + 2.5 * std::cos((half - k) * M_PI / (half + 1));
    EXPECT_NEAR(twice[2 * k], expected, 1e-13) << k;
    EXPECT_NEAR(twice[2 * k + 1], expected, 1e-13) << k;
  }
}

}  // namespace
