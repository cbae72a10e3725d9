#include "core/util/LinearAlgebra.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "core/util/Alert.h"
#include "core/util/LuFactors.h"
#include "core/util/NumericArrays.h"

std::int64_t Binomial(std::int64_t n, std::int64_t k) {
  if (n < 1 || k <= 0 || k >= n) return 1;
  // C(n, k) = C(n, n-k); the running product r = C(n-k+i, i) is exact at every
  // step, and it passes the limit within 63 steps once m is that large.
  const std::int64_t m = k < n - k ? k : n - k;
  constexpr __int128 limit = std::numeric_limits<std::int64_t>::max();
  __int128 r = 1;
  for (std::int64_t i = 1; i <= m; ++i) {
    r = r * (n - m + i) / i;
    if (r > limit) return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(r);
}

int GetBinEnd(int start, double position) {
  // The smallest m >= start with m + 2 > position, in closed form: a counting
  // loop would overflow and take billions of steps on a far position.
  if (std::isnan(position)) return start + 1;
  if (position < start + 2.0) return start;
  const double m = std::floor(position) - 1.0;
  return m >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : static_cast<int>(m);
}

void GetExCoeffs(int nexps, int ndata, const double* y, const double* rates, double* coeffs,
                 int wantSSQ, double* ssq) {
  constexpr int maxExps = 200;
  if (nexps > maxExps) {
    Alert("too many exponentials in GetExCoeffs (at most 200)");
    return;
  }
  if (ndata < 1) {
    Alert("ndata<1 in GetExCoeffs");
    return;
  }
  if (nexps < 1) {
    Alert("nexps<1 in GetExCoeffs");
    return;
  }
  assert(y && rates && coeffs && (!wantSSQ || ssq));
  auto cutExp = [](double x) { return std::fabs(x) <= 70.0 ? std::exp(x) : 0.0; };
  double b[maxExps];
  NumMatrix<double> m(0, nexps - 1, 0, nexps - 1);
  for (int k = 0; k < nexps; ++k) {
    b[k] = 0.0;
    for (int i = 0; i < ndata; ++i) b[k] += cutExp(-i * rates[k]) * y[i];
    for (int l = 0; l < nexps; ++l) {
      double sum = 0.0;
      for (int i = 0; i < ndata; ++i) sum += cutExp(-i * rates[k] - i * rates[l]);
      m[k][l] = sum;
    }
  }
  // Rates that make the normal equations singular give no amplitudes.
  thread_local LuFactors factors;
  if (factors.Factor(m.Rows(), nexps, false)) {
    factors.Solve(b);
  } else {
    for (int k = 0; k < nexps; ++k) b[k] = 0.0;
  }
  for (int k = 0; k < nexps; ++k) coeffs[k] = b[k];
  if (wantSSQ) {
    double sum = 0.0;
    for (int i = 0; i < ndata; ++i) {
      double model = 0.0;
      for (int k = 0; k < nexps; ++k) model += coeffs[k] * std::exp(-rates[k] * i);
      sum += (model - y[i]) * (model - y[i]);
    }
    *ssq = sum;
  }
}
