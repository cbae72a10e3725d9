#pragma once

#include <complex>
#include <vector>

// Solves A x = b by Gaussian elimination with partial pivoting (A small, regular).
inline std::vector<std::complex<double>> SolveComplex(std::vector<std::vector<std::complex<double>>> A,
                                                      std::vector<std::complex<double>> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::abs(A[r][c]) > std::abs(A[pivot][c])) pivot = r;
    std::swap(A[c], A[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const std::complex<double> f = A[r][c] / A[c][c];
      for (std::size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<std::complex<double>> x(n);
  for (std::size_t r = n; r-- > 0;) {
    std::complex<double> v = b[r];
    for (std::size_t k = r + 1; k < n; ++k) v -= A[r][k] * x[k];
    x[r] = v / A[r][r];
  }
  return x;
}

// k[i][j] the rate from i to j. Q^T in column form, dp/dt = Q^T p.
inline std::vector<std::vector<std::complex<double>>> ColumnGenerator(const std::vector<std::vector<double>>& k) {
  const std::size_t n = k.size();
  std::vector<std::vector<std::complex<double>>> q(n, std::vector<std::complex<double>>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (i != j) {
        q[j][i] += k[i][j];
        q[i][i] -= k[i][j];
      }
  return q;
}

// The stationary distribution: Q^T p = 0 with the last equation replaced by sum p = 1.
inline std::vector<double> Stationary(const std::vector<std::vector<double>>& k) {
  auto q = ColumnGenerator(k);
  const std::size_t n = k.size();
  std::vector<std::complex<double>> b(n, 0.0);
  for (auto& v : q.back()) v = 1.0;
  b.back() = 1.0;
  const auto x = SolveComplex(q, b);
  std::vector<double> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = x[i].real();
  return p;
}

// (i w I - Q^T)^-1 b.
inline std::vector<std::complex<double>> Resolvent(const std::vector<std::vector<double>>& k, double w,
                                                   const std::vector<std::complex<double>>& b) {
  auto m = ColumnGenerator(k);
  for (std::size_t i = 0; i < m.size(); ++i) {
    for (auto& v : m[i]) v = -v;
    m[i][i] += std::complex<double>(0.0, w);
  }
  return SolveComplex(m, b);
}
