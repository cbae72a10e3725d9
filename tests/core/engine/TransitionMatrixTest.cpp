// Transition matrices of stiff chains, where the eigenvectors are too
// ill-conditioned and the matrix comes from the exponential of the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"

namespace {

using LongMatrix = std::vector<std::vector<long double>>;

LongMatrix Product(const LongMatrix& a, const LongMatrix& b) {
  const std::size_t n = a.size();
  LongMatrix c(n, std::vector<long double>(n, 0.0L));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k)
      for (std::size_t j = 0; j < n; ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

// exp(dt Q) in long double: the Taylor series of the generator over a step
// of 1-norm at most 1/4, squared back to dt.
LongMatrix ReferenceExponential(const Rates& k, long double dt) {
  const std::size_t n = k.size();
  LongMatrix q(n, std::vector<long double>(n, 0.0L));
  long double norm = 0.0L;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j)
      if (j != i) {
        q[i][j] = k[i][j];
        q[i][i] -= k[i][j];
      }
    // Rows of the generator sum to zero, so twice the exit rate is the row's sum of absolute
    // values, and norm is the largest of these.
    norm = std::fmax(norm, -2.0L * q[i][i]);
  }
  int squarings = 0;
  // For three states with rates 1e5 and 30, the middle row gives norm = 200060. At dt = 10 the
  // product is 2000600, which takes 23 halvings to come down to about 0.24.
  while (norm * dt > 0.25L) {
    dt /= 2.0L;
    ++squarings;
  }
  LongMatrix sum(n, std::vector<long double>(n, 0.0L)), term = sum;
  for (std::size_t i = 0; i < n; ++i) sum[i][i] = term[i][i] = 1.0L;
  // With the norm at most 1/4, the first term left out is bounded by 0.25^31 / 31!, below 1e-50,
  // so truncation does not limit the reference.
  for (int m = 1; m <= 30; ++m) {
    term = Product(term, q);
    // The inner assignment runs first: term is scaled by dt / m, then added. It thus holds (q
    // dt)^m / m!, ready for the next product.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) sum[i][j] += term[i][j] *= dt / m;
  }
  // Since exp(2A) is exp(A) squared, one squaring undoes each halving of dt.
  for (int s = 0; s < squarings; ++s) sum = Product(sum, sum);
  return sum;
}

// The chain 0 <-> 1 <-> ... <-> n-1 with equal forward and equal backward rates.
Rates Chain(int n, double forward, double backward) {
  Rates k(n, std::vector<double>(n, 0.0));
  for (int i = 0; i + 1 < n; ++i) {
    k[i][i + 1] = forward;
    k[i + 1][i] = backward;
  }
  return k;
}

// services is declared before m, so it is constructed first and destroyed last, and is in place
// for the whole life of m.
class TransitionMatrixTest : public ::testing::Test {
 protected:
  ScopedScriptedServices services;
  Markov m;
};

// One Markov object serves all 54 combinations, so nothing kept from earlier rates or another
// state count may show in a later matrix. The rates must be loaded and set before each matrix is
// asked for.
TEST_F(TransitionMatrixTest, StiffChainsGetTheirTransitionMatrixAtEveryStep) {
  for (int n : {3, 5})
    for (double forward : {1e2, 1e4, 1e5})
      for (double backward : {1e-2, 1.0, 30.0})
        for (double dt : {0.1, 1.0, 10.0}) {
          const Rates k = Chain(n, forward, backward);
          LoadRates(m, k);
          ASSERT_TRUE(m.SetRates(m.K));
          std::vector<std::vector<double>> p(n, std::vector<double>(n));
          std::vector<double*> P(n);
          for (int i = 0; i < n; ++i) P[i] = p[i].data();
          ASSERT_TRUE(m.CalcTransitionMatrix(dt, P.data()))
              << n << " states, " << forward << " / " << backward << ", dt " << dt;
          const LongMatrix reference = ReferenceExponential(k, dt);
          for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j) {
              EXPECT_NEAR(p[i][j], static_cast<double>(reference[i][j]), 1e-10)
                  << n << " states, " << forward << " / " << backward << ", dt " << dt << " at " << i << "," << j;
              // The closeness check is absolute and would let -1e-11 pass for a tiny probability,
              // so the sign is checked separately, as is the sum of each row.
              EXPECT_GE(p[i][j], 0.0);
              sum += p[i][j];
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
          }
        }
  EXPECT_TRUE(services->boxes.empty());
}

}  // namespace
