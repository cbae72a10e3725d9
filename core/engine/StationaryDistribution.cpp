#include "core/engine/StationaryDistribution.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Unnormalised weights above this are scaled down before they can overflow.
constexpr double kRescaleAbove = 1e150;

double SumBelow(const double* row, int count) {
  double sum = 0.0;
  for (int j = 0; j < count; ++j) sum += row[j];
  return sum;
}

}  // namespace

void StationaryDistribution::Size(int n) {
  if (rates_.Size() == n) return;
  rates_.Resize(n);
  order_.Resize(n);
  exits_.Resize(n);
  weights_.Resize(n);
}

void StationaryDistribution::SwapPositions(int a, int b, int count) {
  double** w = rates_;
  std::swap(w[a], w[b]);
  for (int i = 0; i < count; ++i) std::swap(w[i][a], w[i][b]);
  std::swap(order_[a], order_[b]);
}

bool StationaryDistribution::Solve(int n, double** k, double* p) {
  assert(n >= 1 && k != nullptr && p != nullptr);
  double largest = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const double rate = k[i][j];
      if (!(rate >= 0.0 && rate <= std::numeric_limits<double>::max())) return false;
      if (rate > largest) largest = rate;
    }
  if (n == 1) {
    p[0] = 1.0;
    return true;
  }
  if (largest == 0.0) return false;

  // The distribution does not change with the time scale; rates up to 1 keep
  // the sums below from overflowing.
  Size(n);
  double** w = rates_;
  int* order = order_;
  double* exits = exits_;
  for (int i = 0; i < n; ++i) {
    order[i] = i;
    // Most rates of a large model are 0: no division for them.
    for (int j = 0; j < n; ++j) w[i][j] = i == j || k[i][j] == 0.0 ? 0.0 : k[i][j] / largest;
  }

  for (int l = n - 1; l >= 1; --l) {
    double exit = SumBelow(w[l], l);
    if (!(exit > 0.0)) {
      // Position l is absorbing among positions 0..l: eliminate another state
      // that can still leave, and keep this one for later.
      int q = l - 1;
      for (; q >= 0; --q) {
        const double out = SumBelow(w[q], q) + SumBelow(w[q] + q + 1, l - q);
        if (out > 0.0) break;
      }
      // Every state left is absorbing: more than one closed class.
      if (q < 0) return false;
      SwapPositions(q, l, l + 1);
      exit = SumBelow(w[l], l);
    }
    exits[l] = exit;
    const double* row = w[l];
    for (int i = 0; i < l; ++i) {
      const double into = w[i][l];
      if (into == 0.0) continue;
      const double f = into / exit;
      double* target = w[i];
      for (int j = 0; j < l; ++j) target[j] += f * row[j];
    }
  }

  double* x = weights_;
  x[0] = 1.0;
  for (int l = 1; l < n; ++l) {
    double inflow = 0.0;
    for (int i = 0; i < l; ++i) inflow += x[i] * w[i][l];
    x[l] = inflow / exits[l];
    if (x[l] > kRescaleAbove) {
      const double scale = 1.0 / x[l];
      for (int i = 0; i <= l; ++i) x[i] *= scale;
    }
  }
  double sum = 0.0;
  for (int l = 0; l < n; ++l) sum += x[l];
  if (!(sum > 0.0 && sum <= std::numeric_limits<double>::max())) return false;
  for (int l = 0; l < n; ++l) p[order[l]] = x[l] / sum;
  return true;
}
