#include "core/engine/SlowEigenpairs.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// Eigenvalues more than this many times smaller than the largest would keep
// less than about 1e-11 of relative accuracy from the decomposition.
constexpr double kSlowRatio = 1e5;
// The factor holds one entry per vector and transition; larger problems keep
// the decomposition's own accuracy rather than take more storage than this.
constexpr std::size_t kMaxFactorEntries = std::size_t{1} << 21;
constexpr int kMaxSweeps = 30;
constexpr long double kOrthogonal = std::numeric_limits<long double>::epsilon();

struct Link {
  int from, to;
  long double forward, backward;  // sqrt of the rates from -> to and to -> from
};

double LargestMagnitude(int count, const double* lambda) {
  double largest = 0.0;
  for (int j = 0; j < count; ++j) largest = std::fmax(largest, std::fabs(lambda[j]));
  return largest;
}

}  // namespace

bool IsSlowEigenvalue(double modulus, double largest) { return modulus * kSlowRatio < largest; }

bool HasSlowEigenvalues(int count, const double* lambda) {
  const double largest = LargestMagnitude(count, lambda);
  int slow = 0;
  for (int j = 0; j < count; ++j)
    if (IsSlowEigenvalue(std::fabs(lambda[j]), largest)) ++slow;
  return slow >= 2;
}

void RefineSlowEigenpairs(int n, double** k, int m, double* lambda, double** U) {
  assert(n >= 2 && m >= 1 && m < n && k != nullptr && lambda != nullptr && U != nullptr);
  std::vector<Link> links;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (k[i][j] > 0.0 || k[j][i] > 0.0) links.push_back({i, j, std::sqrt(static_cast<long double>(k[i][j])),
                                                          std::sqrt(static_cast<long double>(k[j][i]))});
  const std::size_t L = links.size();
  if (L == 0 || L * static_cast<std::size_t>(m) > kMaxFactorEntries) return;

  auto dot = [](const long double* x, const long double* y, std::size_t count) {
    long double s = 0.0L;
    for (std::size_t l = 0; l < count; ++l) s += x[l] * y[l];
    return s;
  };
  // u: the vectors (row a at a n); d: the factor, column a of the form at a L.
  // Removing the stationary direction leaves the slow vectors, which carried
  // most of it, no longer quite orthogonal to one another: they are made
  // orthonormal again, the fastest (the most accurate) first.
  std::vector<long double> u(static_cast<std::size_t>(m) * n), d(static_cast<std::size_t>(m) * L);
  for (int a = 0; a < m; ++a) {
    long double* ua = &u[static_cast<std::size_t>(a) * n];
    for (int i = 0; i < n; ++i) ua[i] = U[a][i];
    for (int b = 0; b < a; ++b) {
      const long double* ub = &u[static_cast<std::size_t>(b) * n];
      const long double c = dot(ua, ub, n);
      for (int i = 0; i < n; ++i) ua[i] -= c * ub[i];
    }
    const long double scale = 1.0L / std::sqrt(dot(ua, ua, n));
    for (int i = 0; i < n; ++i) ua[i] *= scale;
    long double* da = &d[a * L];
    for (std::size_t l = 0; l < L; ++l) da[l] = links[l].forward * ua[links[l].from] - links[l].backward * ua[links[l].to];
  }
  const double largest = LargestMagnitude(m, lambda);
  std::vector<char> slow(m);
  for (int a = 0; a < m; ++a) slow[a] = IsSlowEigenvalue(std::fabs(lambda[a]), largest);

  auto rotate = [](long double* x, long double* y, std::size_t count, long double c, long double s) {
    for (std::size_t l = 0; l < count; ++l) {
      const long double t = x[l];
      x[l] = c * t - s * y[l];
      y[l] = s * t + c * y[l];
    }
  };
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    bool rotated = false;
    for (int a = 0; a < m; ++a)
      for (int b = a + 1; b < m; ++b) {
        if (!slow[a] && !slow[b]) continue;
        long double* da = &d[a * L];
        long double* db = &d[b * L];
        const long double alpha = dot(da, da, L);
        const long double beta = dot(db, db, L);
        const long double gamma = dot(da, db, L);
        if (!(std::fabs(gamma) > kOrthogonal * std::sqrt(alpha * beta))) continue;
        const long double zeta = (beta - alpha) / (2.0L * gamma);
        const long double t = std::copysign(1.0L, zeta) / (std::fabs(zeta) + std::sqrt(1.0L + zeta * zeta));
        const long double c = 1.0L / std::sqrt(1.0L + t * t);
        const long double s = c * t;
        rotate(da, db, L, c, s);
        rotate(&u[static_cast<std::size_t>(a) * n], &u[static_cast<std::size_t>(b) * n], n, c, s);
        rotated = true;
      }
    if (!rotated) break;
  }

  for (int a = 0; a < m; ++a) {
    const long double* ua = &u[static_cast<std::size_t>(a) * n];
    const long double* da = &d[a * L];
    const long double norm = dot(ua, ua, n);
    lambda[a] = static_cast<double>(-dot(da, da, L) / norm);
    const long double scale = 1.0L / std::sqrt(norm);
    for (int i = 0; i < n; ++i) U[a][i] = static_cast<double>(ua[i] * scale);
  }
}
