#include "core/engine/HessenbergEigenvalues.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

// The bulge of each sweep is chased with reflectors of order 3 built inline:
// at the orders of a kinetic model, building them through the library's
// general reflector routine costs as much as applying them.

namespace {

constexpr double kUlp = std::numeric_limits<double>::epsilon();
constexpr double kSafeMinimum = std::numeric_limits<double>::min();
// Iterations since the last deflation after which an exceptional shift
// breaks a cycle: from the top of the active block at every multiple of this,
// from its bottom at every second.
constexpr int kExceptionalEvery = 10;

class Hessenberg {
 public:
  Hessenberg(int n, double* h) : n_(n), h_(h) {}
  int Order() const { return n_; }
  double& operator()(int i, int j) { return h_[i + static_cast<std::size_t>(j) * n_]; }
  double* Column(int j) { return h_ + static_cast<std::size_t>(j) * n_; }

 private:
  int n_;
  double* h_;
};

struct Shifts {
  double re1, im1, re2, im2;
};

// I - tau u u' with u = (1, v1, v2), v2 unused for order 2.
struct Reflector {
  double tau = 0.0, v1 = 0.0, v2 = 0.0;
};

// The entries below the subdiagonal that a sweep reads must start at zero.
void ClearBelowSubdiagonal(Hessenberg& H) {
  const int n = H.Order();
  for (int j = 0; j + 2 < n; ++j) {
    H(j + 2, j) = 0.0;
    if (j + 3 < n) H(j + 3, j) = 0.0;
  }
}

// Whether H(k, k-1) may be set to zero: small against its neighbours by the
// conservative criterion of Ahues and Tisseur, which also weighs H(k-1, k)
// and the distance of the two diagonal entries.
bool IsNegligible(Hessenberg& H, int k, double small) {
  const double sub = std::fabs(H(k, k - 1));
  if (sub <= small) return true;
  double near = std::fabs(H(k - 1, k - 1)) + std::fabs(H(k, k));
  if (near == 0.0) {
    if (k >= 2) near += std::fabs(H(k - 1, k - 2));
    if (k + 1 < H.Order()) near += std::fabs(H(k + 1, k));
  }
  if (sub > kUlp * near) return false;
  const double super = std::fabs(H(k - 1, k));
  const double gap = std::fabs(H(k - 1, k - 1) - H(k, k));
  const double ab = std::max(sub, super);
  const double ba = std::min(sub, super);
  const double aa = std::max(std::fabs(H(k, k)), gap);
  const double bb = std::min(std::fabs(H(k, k)), gap);
  const double s = aa + ab;
  return ba * (ab / s) <= std::max(small, kUlp * (bb * (aa / s)));
}

// The eigenvalues of [h11 h12; h21 h22] as shifts; of two real ones the one
// nearer h22 is taken twice.
Shifts ShiftsOf(double h11, double h12, double h21, double h22) {
  const double s = std::fabs(h11) + std::fabs(h12) + std::fabs(h21) + std::fabs(h22);
  if (s == 0.0) return {0.0, 0.0, 0.0, 0.0};
  h11 /= s;
  h12 /= s;
  h21 /= s;
  h22 /= s;
  const double trace = (h11 + h22) / 2.0;
  const double det = (h11 - trace) * (h22 - trace) - h12 * h21;
  const double root = std::sqrt(std::fabs(det));
  if (det >= 0.0) return {trace * s, root * s, trace * s, -root * s};
  const double plus = trace + root;
  const double minus = trace - root;
  const double nearer = (std::fabs(plus - h22) <= std::fabs(minus - h22) ? plus : minus) * s;
  return {nearer, 0.0, nearer, 0.0};
}

// Francis' shifts from the trailing 2 x 2 block of rows l..i, or after too
// many iterations without deflation an ad hoc pair that breaks a cycle.
Shifts ChooseShifts(Hessenberg& H, int l, int i, int sinceDeflation) {
  constexpr double kOffset = 0.75;
  constexpr double kCoupling = -0.4375;
  if (sinceDeflation % (2 * kExceptionalEvery) == 0) {
    const double s = std::fabs(H(i, i - 1)) + std::fabs(H(i - 1, i - 2));
    const double h = kOffset * s + H(i, i);
    return ShiftsOf(h, kCoupling * s, s, h);
  }
  if (sinceDeflation % kExceptionalEvery == 0) {
    const double s = std::fabs(H(l + 1, l)) + std::fabs(H(l + 2, l + 1));
    const double h = kOffset * s + H(l, l);
    return ShiftsOf(h, kCoupling * s, s, h);
  }
  return ShiftsOf(H(i - 1, i - 1), H(i - 1, i), H(i, i - 1), H(i, i));
}

// The first column of (H - s1)(H - s2) at row m, scaled to unit 1-norm.
void StartingVector(Hessenberg& H, int m, const Shifts& s, double* v) {
  const double hmm = H(m, m);
  const double h21 = H(m + 1, m);
  const double scale = std::fabs(hmm - s.re2) + std::fabs(s.im2) + std::fabs(h21);
  const double h21s = h21 / scale;
  v[0] = h21s * H(m, m + 1) + (hmm - s.re1) * ((hmm - s.re2) / scale) - s.im1 * (s.im2 / scale);
  v[1] = h21s * (hmm + H(m + 1, m + 1) - s.re1 - s.re2);
  v[2] = h21s * H(m + 2, m + 1);
  const double norm = std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
  v[0] /= norm;
  v[1] /= norm;
  v[2] /= norm;
}

// The row from which a sweep of rows l..i starts: the lowest m where starting
// there makes H(m, m-1) negligible, since two consecutive subdiagonal entries
// are small; v receives the sweep's starting vector.
int SweepStart(Hessenberg& H, int l, int i, const Shifts& s, double* v) {
  for (int m = i - 2;; --m) {
    StartingVector(H, m, s, v);
    if (m == l) return m;
    const double coupling = std::fabs(H(m, m - 1)) * (std::fabs(v[1]) + std::fabs(v[2]));
    const double size = std::fabs(H(m - 1, m - 1)) + std::fabs(H(m, m)) + std::fabs(H(m + 1, m + 1));
    if (coupling <= kUlp * std::fabs(v[0]) * size) return m;
  }
}

// The reflector that maps x (order 2 or 3) to a multiple of the first unit
// vector; that multiple replaces x[0]. The identity when x[1..] is zero.
Reflector MakeReflector(int order, double* x) {
  Reflector r;
  const double tail = order == 3 ? std::fabs(x[1]) + std::fabs(x[2]) : std::fabs(x[1]);
  if (tail == 0.0) return r;
  const double scale = std::fabs(x[0]) + tail;
  const double a = x[0] / scale;
  const double b = x[1] / scale;
  const double c = order == 3 ? x[2] / scale : 0.0;
  const double beta = -std::copysign(std::sqrt(a * a + b * b + c * c), a);
  r.tau = (beta - a) / beta;
  const double inverse = 1.0 / (a - beta);
  r.v1 = b * inverse;
  r.v2 = c * inverse;
  x[0] = beta * scale;
  return r;
}

// Rows k.. of columns first..last from the left, columns k.. of rows
// first..last from the right.
void ApplyLeft(Hessenberg& H, int order, const Reflector& r, int k, int first, int last) {
  const double t1 = r.tau, t2 = r.tau * r.v1, t3 = r.tau * r.v2;
  for (int j = first; j <= last; ++j) {
    double* h = H.Column(j) + k;
    if (order == 3) {
      const double sum = h[0] + r.v1 * h[1] + r.v2 * h[2];
      h[0] -= sum * t1;
      h[1] -= sum * t2;
      h[2] -= sum * t3;
    } else {
      const double sum = h[0] + r.v1 * h[1];
      h[0] -= sum * t1;
      h[1] -= sum * t2;
    }
  }
}

void ApplyRight(Hessenberg& H, int order, const Reflector& r, int k, int first, int last) {
  const double t1 = r.tau, t2 = r.tau * r.v1, t3 = r.tau * r.v2;
  double* c0 = H.Column(k);
  double* c1 = H.Column(k + 1);
  if (order == 3) {
    double* c2 = H.Column(k + 2);
    for (int j = first; j <= last; ++j) {
      const double sum = c0[j] + r.v1 * c1[j] + r.v2 * c2[j];
      c0[j] -= sum * t1;
      c1[j] -= sum * t2;
      c2[j] -= sum * t3;
    }
  } else {
    for (int j = first; j <= last; ++j) {
      const double sum = c0[j] + r.v1 * c1[j];
      c0[j] -= sum * t1;
      c1[j] -= sum * t2;
    }
  }
}

// One double-shift QR step on the active block l..i, from row m down; only
// the block itself is transformed, as no Schur form is wanted.
void Sweep(Hessenberg& H, int l, int m, int i, double* v) {
  for (int k = m; k < i; ++k) {
    const int order = std::min(3, i - k + 1);
    if (k > m)
      for (int r = 0; r < order; ++r) v[r] = H(k + r, k - 1);
    const Reflector r = MakeReflector(order, v);
    if (k > m) {
      H(k, k - 1) = v[0];
      H(k + 1, k - 1) = 0.0;
      if (k < i - 1) H(k + 2, k - 1) = 0.0;
    } else if (m > l) {
      // The reflector applied to column m-1, where only H(m, m-1) is not zero.
      H(k, k - 1) *= 1.0 - r.tau;
    }
    if (r.tau == 0.0) continue;
    ApplyLeft(H, order, r, k, k, i);
    ApplyRight(H, order, r, k, l, std::min(k + 3, i));
  }
}

// The eigenvalues of [a b; c d] into positions 0 and 1 of wr, wi, a complex
// pair with its positive imaginary part first.
void BlockEigenvalues(double a, double b, double c, double d, double* wr, double* wi) {
  wi[0] = wi[1] = 0.0;
  if (c == 0.0) {
    wr[0] = a;
    wr[1] = d;
    return;
  }
  if (b == 0.0) {
    wr[0] = d;
    wr[1] = a;
    return;
  }
  const double p = 0.5 * (a - d);
  const double bcMax = std::max(std::fabs(b), std::fabs(c));
  const double bcMin = std::min(std::fabs(b), std::fabs(c)) * std::copysign(1.0, b) * std::copysign(1.0, c);
  const double scale = std::max(std::fabs(p), bcMax);
  // The discriminant p^2 + bc over scale, formed without overflow.
  const double z = p / scale * p + bcMax / scale * bcMin;
  if (z >= 4.0 * kUlp) {
    // Real and apart: the larger root without cancellation, the other from
    // the determinant.
    const double root = p + std::copysign(std::sqrt(scale) * std::sqrt(z), p);
    wr[0] = d + root;
    wr[1] = d - bcMax / root * bcMin;
    return;
  }
  const double mean = d + p;
  const double spread = std::sqrt(scale) * std::sqrt(std::fabs(z));
  if (z < 0.0) {
    wr[0] = wr[1] = mean;
    wi[0] = spread;
    wi[1] = -spread;
  } else {
    wr[0] = mean + spread;
    wr[1] = mean - spread;
  }
}

}  // namespace

bool HessenbergEigenvalues(int n, double* h, double* wr, double* wi) {
  Hessenberg H(n, h);
  ClearBelowSubdiagonal(H);
  const double small = kSafeMinimum * (static_cast<double>(n) / kUlp);
  const int maxIterations = 30 * std::max(10, n);
  double v[3];
  int sinceDeflation = 0;
  for (int i = n - 1; i >= 0;) {
    int l = 0;
    bool split = false;
    for (int iteration = 0; iteration <= maxIterations; ++iteration) {
      int k = i;
      while (k > l && !IsNegligible(H, k, small)) --k;
      l = k;
      if (l > 0) H(l, l - 1) = 0.0;
      if (l >= i - 1) {
        split = true;
        break;
      }
      ++sinceDeflation;
      const Shifts s = ChooseShifts(H, l, i, sinceDeflation);
      const int m = SweepStart(H, l, i, s, v);
      Sweep(H, l, m, i, v);
    }
    if (!split) return false;
    if (l == i) {
      wr[i] = H(i, i);
      wi[i] = 0.0;
    } else {
      BlockEigenvalues(H(i - 1, i - 1), H(i - 1, i), H(i, i - 1), H(i, i), wr + i - 1, wi + i - 1);
    }
    sinceDeflation = 0;
    i = l - 1;
  }
  return true;
}
