#pragma once

#include <cstddef>
#include <vector>

using LongMatrix = std::vector<std::vector<long double>>;

// The reflection I - 2 u u' / u'u: symmetric, orthogonal and its own inverse.
inline LongMatrix Reflection(const std::vector<long double>& u) {
  const std::size_t n = u.size();
  long double uu = 0.0L;
  for (long double x : u) uu += x * x;
  LongMatrix p(n, std::vector<long double>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) p[i][j] = (i == j ? 1.0L : 0.0L) - 2.0L * u[i] * u[j] / uu;
  return p;
}

// P D P for a reflection P: a dense matrix with the spectrum of D, whose
// eigenvectors are P's columns when D is diagonal.
inline LongMatrix ReflectedSimilar(const LongMatrix& p, const LongMatrix& d) {
  const std::size_t n = p.size();
  LongMatrix pd(n, std::vector<long double>(n, 0.0L));
  LongMatrix a(n, std::vector<long double>(n, 0.0L));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t m = 0; m < n; ++m) pd[i][j] += p[i][m] * d[m][j];
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t m = 0; m < n; ++m) a[i][j] += pd[i][m] * p[m][j];
  return a;
}

inline LongMatrix Diagonal(const std::vector<long double>& values) {
  LongMatrix d(values.size(), std::vector<long double>(values.size(), 0.0L));
  for (std::size_t i = 0; i < values.size(); ++i) d[i][i] = values[i];
  return d;
}
