#pragma once

#include <cmath>
#include <vector>

// References in long double, independent of the solver's own algorithms:
// the stationary distribution by the Grassmann-Taksar-Heyman elimination and
// time courses by uniformisation. Both add non-negative terms only.
using LongRates = std::vector<std::vector<long double>>;

inline std::vector<long double> ReferenceStationary(LongRates k) {
  const std::size_t n = k.size();
  for (std::size_t l = n - 1; l >= 1; --l) {
    long double exit = 0.0L;
    for (std::size_t j = 0; j < l; ++j) exit += k[l][j];
    for (std::size_t i = 0; i < l; ++i)
      for (std::size_t j = 0; j < l; ++j)
        if (i != j) k[i][j] += k[i][l] * k[l][j] / exit;
    k[l][l] = exit;
  }
  std::vector<long double> p(n, 0.0L);
  p[0] = 1.0L;
  long double sum = 1.0L;
  for (std::size_t l = 1; l < n; ++l) {
    for (std::size_t i = 0; i < l; ++i) p[l] += p[i] * k[i][l];
    p[l] /= k[l][l];
    sum += p[l];
  }
  for (long double& v : p) v /= sum;
  return p;
}

// p0 exp(Q t) = sum_m Poisson(L t; m) p0 (I + Q / L)^m, with L the largest exit rate.
inline std::vector<long double> ReferencePropagate(const LongRates& k, std::vector<long double> p, long double t) {
  const std::size_t n = k.size();
  std::vector<long double> exit(n, 0.0L);
  long double L = 0.0L;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j)
      if (j != i) exit[i] += k[i][j];
    L = std::fmax(L, exit[i]);
  }
  if (L == 0.0L || t == 0.0L) return p;
  const long double lt = L * t;
  // The Poisson tail beyond the mean plus 12 standard deviations is below
  // 1e-30; L t stays small enough for e^(-L t) in long double.
  const int terms = static_cast<int>(lt + 12.0L * std::sqrt(lt)) + 40;
  long double weight = std::exp(-lt);
  std::vector<long double> result(n, 0.0L), next(n);
  for (int m = 0; m < terms; ++m) {
    if (m > 0) weight *= lt / m;
    for (std::size_t i = 0; i < n; ++i) result[i] += weight * p[i];
    for (std::size_t j = 0; j < n; ++j) next[j] = p[j] * (1.0L - exit[j] / L);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (i != j && k[i][j] != 0.0L) next[j] += p[i] * k[i][j] / L;
    p.swap(next);
  }
  return result;
}
