#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/Markov.h"
#include "core/util/ForEachPackedTerm.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// The largest multiplicity looked for: beyond it the spread of a cluster is a
// sizeable part of the eigenvalue, and any dense spectrum would pass the test.
constexpr int kMaxMultiplicity = 6;
// How far the power sums of a cluster's deviations may be from 0, relative to
// the sums of their magnitudes.
constexpr double kPolygonTolerance = 0.25;
// Two computed eigenvalues whose distance is within this many times their
// first-order error bound, epsilon |A| / |y' x|, cannot be told apart.
constexpr double kBoundFactor = 64.0;

bool CountsAsReal(complex z) { return std::fabs(z.imag()) <= 1e-12 * std::fabs(z.real()); }

// A defective eigenvalue mu of multiplicity c comes out as c values on a circle
// of radius about (epsilon |A|)^(1/c) |mu|^(1 - 1/c), at the corners of a
// regular polygon (around it, so the powers 2 .. c - 1 of their deviations from
// their mean sum to about 0). True when some c values lie that close in that
// shape, so that the spectrum is worth the second, costlier decomposition; the
// crowded spectrum of a large dense model has near values, but no polygons.
bool HasPossibleCluster(const complex* mu, int m, double normA) {
  const int largest = std::min(kMaxMultiplicity, m);
  std::vector<std::pair<double, int>> near;
  for (int i = 0; i < m; ++i) {
    const double size = std::abs(mu[i]);
    const auto radius = [&](int c) { return 2.0 * size * std::pow(kEpsilon * normA / size, 1.0 / c); };
    // The radius grows with the multiplicity: only values within the widest
    // can belong to a cluster of mu[i].
    const double outer = radius(largest);
    const double widest = outer * outer;
    near.clear();
    for (int j = 0; j < m; ++j)
      if (j != i && std::norm(mu[j] - mu[i]) <= widest) near.emplace_back(std::norm(mu[j] - mu[i]), j);
    std::sort(near.begin(), near.end());
    for (int c = 2; c <= largest && c - 2 < static_cast<int>(near.size()); ++c) {
      const double reach = radius(c);
      if (near[static_cast<std::size_t>(c - 2)].first > reach * reach) continue;
      const auto member = [&](int k) { return k == 0 ? mu[i] : mu[near[static_cast<std::size_t>(k - 1)].second]; };
      complex mean = 0.0;
      for (int k = 0; k < c; ++k) mean += member(k);
      mean /= static_cast<double>(c);
      bool polygon = true;
      for (int power = 2; power < c && polygon; ++power) {
        complex sum = 0.0;
        double magnitudes = 0.0;
        for (int k = 0; k < c; ++k) {
          const complex deviation = member(k) - mean;
          sum += std::pow(deviation, power);
          magnitudes += std::pow(std::abs(deviation), power);
        }
        polygon = std::abs(sum) <= kPolygonTolerance * magnitudes;
      }
      if (polygon) return true;
    }
  }
  return false;
}

// The Frobenius norm of the leading m x m block of a, read through plain row
// pointers: summed through the lazy matrix's accessor, the sum went to memory
// at every term.
double FrobeniusNorm(double** a, int m) {
  double sum = 0.0;
  for (int i = 0; i < m; ++i) {
    const double* row = a[i];
    for (int j = 0; j < m; ++j) sum += row[j] * row[j];
  }
  return std::sqrt(sum);
}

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
  const double normA = FrobeniusNorm(WorkReduced, m);
  if (!HasPossibleCluster(mu, m, normA)) return false;

  double* lambda = work_;
  bool* flags = flags_;
  double** R = RightVectors;
  double** L = LeftVectors;
  if (!EigenDecomposeReal(true, true, WorkReduced, m, lambda, R, L, flags)) return false;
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
      const double bound = kBoundFactor * kEpsilon * normA * std::fmin(kappa[i], kappa[j]);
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
