#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/Markov.h"
#include "core/util/ForEachPackedTerm.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Eigenvalues this close relative to their size are examined as a possible
// cluster: an eigenvalue of multiplicity m splits by about epsilon^(1/m).
constexpr double kNear = 1e-2;
// Two computed eigenvalues whose distance is within this many times their
// first-order error bound, epsilon |A| / |y' x|, cannot be told apart.
constexpr double kBoundFactor = 64.0;

bool CountsAsReal(complex z) { return std::fabs(z.imag()) <= 1e-12 * std::fabs(z.real()); }

int Root(int* parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

// A defective eigenvalue comes out of the solver as a cluster of simple ones
// that spread by far more than rounding, often as complex pairs, while their
// mean is accurate to rounding. Members of a cluster are told by their
// condition: each lies within its own error bound of the others.
bool Markov::MergeDefectiveClusters() {
  const int m = n - 1;
  if (m < 2) return false;
  complex* mu = valuesC_;
  ForEachPackedTerm(
      m, IsReal, [&](int j) { mu[j] = complex(-1.0 / Taus[j], 0.0); },
      [&](int j) {
        mu[j] = complex(-1.0 / Taus[j], 1.0 / Taus[j + 1]);
        mu[j + 1] = std::conj(mu[j]);
      });
  bool near = false;
  for (int i = 0; i < m && !near; ++i)
    for (int j = i + 1; j < m && !near; ++j)
      near = std::abs(mu[i] - mu[j]) <= kNear * std::fmax(std::abs(mu[i]), std::abs(mu[j]));
  if (!near) return false;

  double* lambda = work_;
  bool* flags = flags_;
  double** R = RightVectors;
  double** L = LeftVectors;
  if (!EigenDecomposeReal(true, true, WorkReduced, m, lambda, R, L, flags)) return false;
  double normA = 0.0;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) normA += WorkReduced[i][j] * WorkReduced[i][j];
  normA = std::sqrt(normA);
  // kappa = 1 / |y' x| of each unit left and right eigenvector pair.
  double* kappa = weights2_;
  ForEachPackedTerm(
      m, flags,
      [&](int j) {
        mu[j] = complex(lambda[j], 0.0);
        double dot = 0.0;
        for (int k = 0; k < m; ++k) dot += L[j][k] * R[j][k];
        kappa[j] = 1.0 / std::fabs(dot);
      },
      [&](int j) {
        mu[j] = complex(lambda[j], lambda[j + 1]);
        mu[j + 1] = std::conj(mu[j]);
        double re = 0.0, im = 0.0;
        for (int k = 0; k < m; ++k) {
          re += L[j][k] * R[j][k] + L[j + 1][k] * R[j + 1][k];
          im += L[j][k] * R[j + 1][k] - L[j + 1][k] * R[j][k];
        }
        kappa[j] = kappa[j + 1] = 1.0 / std::hypot(re, im);
      });

  int* parent = indices_;
  std::iota(parent, parent + m, 0);
  bool merged = false;
  for (int i = 0; i < m; ++i)
    for (int j = i + 1; j < m; ++j) {
      const double bound = kBoundFactor * kEpsilon * normA * std::fmax(kappa[i], kappa[j]);
      if (std::abs(mu[i] - mu[j]) <= bound && Root(parent, i) != Root(parent, j)) {
        parent[Root(parent, j)] = Root(parent, i);
        merged = true;
      }
    }
  if (!merged) return false;
  std::vector<complex> sum(m, 0.0);
  std::vector<int> count(m, 0);
  for (int i = 0; i < m; ++i) {
    sum[Root(parent, i)] += mu[i];
    ++count[Root(parent, i)];
  }
  for (int i = 0; i < m; ++i) mu[i] = sum[Root(parent, i)] / static_cast<double>(count[Root(parent, i)]);

  // Packed again: a real value once, a pair by its member with b > 0.
  std::vector<double> taus(m);
  std::vector<char> real(m);
  int next = 0;
  for (int i = 0; i < m; ++i) {
    if (CountsAsReal(mu[i])) {
      if (next >= m) return false;
      taus[next] = 1.0 / std::fabs(mu[i].real());
      real[next++] = true;
    } else if (mu[i].imag() > 0.0) {
      if (next + 1 >= m) return false;
      taus[next] = 1.0 / std::fabs(mu[i].real());
      taus[next + 1] = 1.0 / mu[i].imag();
      real[next] = real[next + 1] = false;
      next += 2;
    }
  }
  if (next != m) return false;
  for (int j = 0; j < m; ++j) {
    Taus[j] = taus[j];
    IsReal[j] = real[j];
  }
  return true;
}
