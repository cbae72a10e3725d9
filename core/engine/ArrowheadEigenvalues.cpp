#include "core/engine/ArrowheadEigenvalues.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
// More steps than bisection alone needs to narrow any gap to a rounding error.
constexpr int kMaxSteps = 120;

bool IsHub(double** A, int n, int hub) {
  for (int i = 0; i < n; ++i) {
    if (i == hub) continue;
    for (int j = i + 1; j < n; ++j)
      if (j != hub && A[i][j] != 0.0) return false;
  }
  return true;
}

// A diagonal entry and the hub's entry beside it.
struct Spoke {
  double d, z;
};

// The arrowhead without its deflated part: poles d ascending, strictly
// apart, with their hub entries z (none negligible), the hub's own entry
// alpha and a bound on the magnitude of every entry.
struct Secular {
  std::vector<double> d, zz;
  double alpha = 0.0;
  double scale = 0.0;
  int Poles() const { return static_cast<int>(d.size()); }
};

// Scratch kept between calls, so that repeated analyses take no new storage.
struct ArrowheadWork {
  std::vector<Spoke> spokes, kept;
  Secular secular;
  std::vector<double> values;
};

// Sorts the spokes and deflates them as the divide-and-conquer merge does: a
// negligible z gives its d as an eigenvalue; two d close enough that the
// rotation zeroing one z leaves only a negligible entry give one eigenvalue
// and one combined spoke.
void Deflate(std::vector<Spoke>& spokes, double tolerance, std::vector<Spoke>& kept, std::vector<double>& values) {
  std::sort(spokes.begin(), spokes.end(), [](const Spoke& a, const Spoke& b) { return a.d < b.d; });
  kept.clear();
  for (const Spoke& spoke : spokes) {
    if (std::fabs(spoke.z) <= tolerance) {
      values.push_back(spoke.d);
      continue;
    }
    if (!kept.empty()) {
      Spoke& last = kept.back();
      const double r = std::hypot(last.z, spoke.z);
      const double c = spoke.z / r;
      const double s = last.z / r;
      if (std::fabs((spoke.d - last.d) * c * s) <= tolerance) {
        values.push_back(c * c * last.d + s * s * spoke.d);
        last = {s * s * last.d + c * c * spoke.d, r};
        continue;
      }
    }
    kept.push_back(spoke);
  }
}

// f(x) and its parts: the sums over the poles below gap (left) and from it
// on (right) of z^2 / (d - x), and of their derivatives.
struct Evaluation {
  double f, left, right, leftSlope, rightSlope;
};

Evaluation Evaluate(const Secular& s, int gap, double x) {
  Evaluation e{0.0, 0.0, 0.0, 0.0, 0.0};
  const double* d = s.d.data();
  const double* zz = s.zz.data();
  for (int k = 0; k < gap; ++k) {
    const double r = 1.0 / (d[k] - x);
    const double t = zz[k] * r;
    e.left += t;
    e.leftSlope += t * r;
  }
  for (int k = gap; k < s.Poles(); ++k) {
    const double r = 1.0 / (d[k] - x);
    const double t = zz[k] * r;
    e.right += t;
    e.rightSlope += t * r;
  }
  e.f = s.alpha - x - e.left - e.right;
  return e;
}

// The root of c2 - b2 eta + a2 eta^2 that puts x + eta within [below,
// above], computed without cancellation; false when neither does.
bool RootWithin(double a2, double b2, double c2, double x, double below, double above, double& eta) {
  auto within = [&](double candidate) {
    eta = candidate;
    return std::isfinite(candidate) && x + candidate >= below && x + candidate <= above;
  };
  if (a2 == 0.0) return b2 != 0.0 && within(c2 / b2);
  const double discriminant = b2 * b2 - 4.0 * a2 * c2;
  if (!(discriminant >= 0.0)) return false;
  const double w = b2 + std::copysign(std::sqrt(discriminant), b2);
  if (w == 0.0) return within(0.0);
  return within(2.0 * c2 / w) || within(w / (2.0 * a2));
}

// The root in the gap below pole gap (gap == Poles(): above the last pole),
// inside (below, above), by a rational model through the nearest poles that
// matches f and its slope, bisecting where the model would leave the bracket.
bool FindRoot(const Secular& s, int gap, double below, double above, double& root) {
  const int poles = s.Poles();
  const bool hasLeft = gap > 0;
  const bool hasRight = gap < poles;
  const double a = hasLeft ? s.d[gap - 1] : 0.0;
  const double b = hasRight ? s.d[gap] : 0.0;
  double x = 0.5 * (below + above);
  for (int step = 0; step < kMaxSteps; ++step) {
    const Evaluation e = Evaluate(s, gap, x);
    if (e.f == 0.0) break;
    if (e.f > 0.0)
      below = x;
    else
      above = x;
    // M(x + eta) = C - L eta - Q / (a - x - eta) - S / (b - x - eta): the
    // slope -1 of f joins the pole above inside a gap, stays linear outside.
    const double da = a - x;
    const double db = b - x;
    double eta = 0.0;
    bool modelled = false;
    if (hasLeft && hasRight) {
      const double q = da * da * e.leftSlope;
      const double sr = db * db * (e.rightSlope + 1.0);
      const double c = e.f + q / da + sr / db;
      modelled = RootWithin(c, c * (da + db) - q - sr, da * db * e.f, x, below, above, eta);
    } else if (hasRight) {
      const double sr = db * db * e.rightSlope;
      const double c = e.f + sr / db;
      modelled = RootWithin(1.0, c + db, db * e.f, x, below, above, eta);
    } else {
      const double q = da * da * e.leftSlope;
      const double c = e.f + q / da;
      modelled = RootWithin(1.0, c + da, da * e.f, x, below, above, eta);
    }
    if (modelled && std::fabs(eta) <= 2.0 * kEps * s.scale) {
      x += eta;
      break;
    }
    // A step that would land on the bracket's end bisects instead.
    const double next = modelled && x + eta > below && x + eta < above ? x + eta : 0.5 * (below + above);
    if (above - below <= 2.0 * kEps * std::fmax(std::fabs(below), std::fabs(above))) {
      x = next;
      break;
    }
    x = next;
    if (step + 1 == kMaxSteps) return false;
  }
  root = x;
  return std::isfinite(root);
}

}  // namespace

bool FindArrowheadHub(double** A, int n, int& hub) {
  assert(n >= 3 && A != nullptr);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (A[i][j] == 0.0) continue;
      if (IsHub(A, n, i)) {
        hub = i;
        return true;
      }
      if (IsHub(A, n, j)) {
        hub = j;
        return true;
      }
      return false;
    }
  hub = 0;
  return true;
}

bool ArrowheadEigenvalues(double** A, int n, int hub, double* lambda) {
  assert(n >= 3 && A != nullptr && lambda != nullptr && hub >= 0 && hub < n);
  thread_local ArrowheadWork work;
  Secular& s = work.secular;
  s.alpha = A[hub][hub];
  s.scale = std::fabs(s.alpha);
  work.spokes.clear();
  for (int k = 0; k < n; ++k) {
    if (k == hub) continue;
    const Spoke spoke{A[k][k], k < hub ? A[k][hub] : A[hub][k]};
    s.scale = std::fmax(s.scale, std::fmax(std::fabs(spoke.d), std::fabs(spoke.z)));
    work.spokes.push_back(spoke);
  }
  std::vector<double>& values = work.values;
  values.clear();
  Deflate(work.spokes, 8.0 * kEps * s.scale, work.kept, values);
  s.d.clear();
  s.zz.clear();
  double reach = 0.0;
  for (const Spoke& spoke : work.kept) {
    s.d.push_back(spoke.d);
    s.zz.push_back(spoke.z * spoke.z);
    reach += std::fabs(spoke.z);
  }
  const int poles = s.Poles();
  if (poles == 0) {
    values.push_back(s.alpha);
  } else {
    // Every eigenvalue lies within the Gershgorin discs.
    const double lowest = std::fmin(s.alpha, s.d.front()) - reach;
    const double highest = std::fmax(s.alpha, s.d.back()) + reach;
    for (int gap = 0; gap <= poles; ++gap) {
      const double below = gap > 0 ? s.d[gap - 1] : lowest;
      const double above = gap < poles ? s.d[gap] : highest;
      double root = 0.0;
      if (!FindRoot(s, gap, below, above, root)) return false;
      values.push_back(root);
    }
  }
  assert(static_cast<int>(values.size()) == n);
  std::sort(values.begin(), values.end());
  std::copy(values.begin(), values.end(), lambda);
  return true;
}
