#include "core/engine/PairedQlEigenvalues.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include "core/engine/Hypotenuse.h"

namespace {

constexpr int kMaxIterations = 60;
constexpr double kEps = std::numeric_limits<double>::epsilon();
// Shorter blocks take single sweeps: the pair gains nothing there.
constexpr int kPairedFrom = 4;

// The running rotation of one QL sweep from the bottom of a block up.
struct Sweep {
  double s = 1.0, c = 1.0, p = 0.0, g = 0.0;

  // The rotation at rows i, i + 1; false when it underflows (the block
  // splits there).
  bool Step(double* d, double* e, int i) {
    const double f = s * e[i];
    const double b = c * e[i];
    const double r = Hypotenuse(f, g);
    e[i + 1] = r;
    if (r == 0.0) return false;
    s = f / r;
    c = g / r;
    g = d[i + 1] - p;
    const double t = (d[i] - g) * s + 2.0 * c * b;
    p = s * t;
    d[i + 1] = g + p;
    g = c * t - b;
    return true;
  }
  void Finish(double* d, double* e, int l, int m) const {
    d[l] -= p;
    e[l] = g;
    e[m] = 0.0;
  }
};

// The eigenvalue of the 2 x 2 block at l nearest d[l] (Wilkinson's shift)
// and the other one.
void Shifts(const double* d, const double* e, int l, double& nearest, double& other) {
  const double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
  const double big = g + std::copysign(Hypotenuse(g, 1.0), g);
  nearest = d[l] - e[l] / big;
  other = d[l] + e[l] * big;
}

void SingleSweep(double* d, double* e, int l, int m) {
  double nearest = 0.0, other = 0.0;
  Shifts(d, e, l, nearest, other);
  Sweep a;
  a.g = d[m] - nearest;
  for (int i = m - 1; i >= l; --i)
    if (!a.Step(d, e, i)) {
      d[i + 1] -= a.p;
      e[m] = 0.0;
      return;
    }
  a.Finish(d, e, l, m);
}

// Sweep b at row i + 1 needs what sweep a left there at row i; an underflow
// in either undoes both from the copy.
bool PairedSweeps(double* d, double* e, int l, int m, std::vector<double>& saved) {
  const int count = m - l + 1;
  saved.assign(d + l, d + m + 1);
  saved.insert(saved.end(), e + l, e + m + 1);
  double nearest = 0.0, other = 0.0;
  Shifts(d, e, l, nearest, other);
  Sweep a, b;
  a.g = d[m] - nearest;
  bool ok = a.Step(d, e, m - 1);
  b.g = d[m] - other;
  for (int i = m - 2; ok && i >= l; --i) ok = a.Step(d, e, i) && b.Step(d, e, i + 1);
  if (ok) {
    a.Finish(d, e, l, m);
    ok = b.Step(d, e, l);
  }
  if (ok) {
    b.Finish(d, e, l, m);
    return true;
  }
  std::copy(saved.begin(), saved.begin() + count, d + l);
  std::copy(saved.begin() + count, saved.end(), e + l);
  return false;
}

}  // namespace

bool PairedQlEigenvalues(int n, double* d, double* e) {
  assert(n >= 1 && d != nullptr && e != nullptr);
  thread_local std::vector<double> saved;
  e[n - 1] = 0.0;
  for (int l = 0; l < n; ++l) {
    for (int iteration = 0;;) {
      int m = l;
      for (; m < n - 1; ++m)
        if (std::fabs(e[m]) <= kEps * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
      if (m == l) break;
      if (iteration >= kMaxIterations) return false;
      if (m - l >= kPairedFrom && PairedSweeps(d, e, l, m, saved)) {
        iteration += 2;
        continue;
      }
      SingleSweep(d, e, l, m);
      ++iteration;
    }
  }
  return true;
}
