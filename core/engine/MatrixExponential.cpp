#include "core/engine/MatrixExponential.h"

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include <cblas.h>
#include <lapack.h>
#include <linalg.h>

namespace {

// The coefficients of the degree-13 Pade approximant of exp, and the largest
// 1-norm for which it is accurate to double precision.
constexpr double kB[14] = {64764752532480000.0, 32382376266240000.0, 7771770303897600.0, 1187353796428800.0,
                           129060195264000.0,   10559470521600.0,    670442572800.0,     33522128640.0,
                           1323241920.0,        40840800.0,          960960.0,           16380.0,
                           182.0,               1.0};
constexpr double kTheta13 = 5.371920351148152;

struct PadeWork {
  alglib::real_2d_array a, a2, a4, a6, u, v, w;
  std::vector<lapack_int> pivots;
};

void Reserve(alglib::real_2d_array& m, int n) {
  if (m.rows() != n || m.cols() != n) m.setlength(n, n);
}

// c = a b.
void Multiply(int n, const alglib::real_2d_array& a, const alglib::real_2d_array& b, alglib::real_2d_array& c) {
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a[0], a.getstride(), b[0], b.getstride(), 0.0,
              c[0], c.getstride());
}

// out = c6 a6 + c4 a4 + c2 a2 + c0 I.
void Combine(int n, PadeWork& s, double c6, double c4, double c2, double c0, alglib::real_2d_array& out) {
  for (int i = 0; i < n; ++i) {
    const double* a6 = s.a6[i];
    const double* a4 = s.a4[i];
    const double* a2 = s.a2[i];
    double* row = out[i];
    for (int j = 0; j < n; ++j) row[j] = c6 * a6[j] + c4 * a4[j] + c2 * a2[j];
    row[i] += c0;
  }
}

}  // namespace

bool MatrixExponential(double** Q, int n, double t, double** E) {
  assert(n >= 1 && Q != nullptr && E != nullptr && Q != E);
  thread_local PadeWork s;
  for (alglib::real_2d_array* m : {&s.a, &s.a2, &s.a4, &s.a6, &s.u, &s.v, &s.w}) Reserve(*m, n);

  double norm = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    for (int i = 0; i < n; ++i) column += std::fabs(t * Q[i][j]);
    if (!std::isfinite(column)) return false;
    norm = std::fmax(norm, column);
  }
  const int squarings = norm > kTheta13 ? static_cast<int>(std::ceil(std::log2(norm / kTheta13))) : 0;
  const double scale = std::ldexp(t, -squarings);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s.a[i][j] = scale * Q[i][j];

  Multiply(n, s.a, s.a, s.a2);
  Multiply(n, s.a2, s.a2, s.a4);
  Multiply(n, s.a4, s.a2, s.a6);
  // U = A (A6 (b13 A6 + b11 A4 + b9 A2) + b7 A6 + b5 A4 + b3 A2 + b1 I)
  Combine(n, s, kB[13], kB[11], kB[9], 0.0, s.w);
  Multiply(n, s.a6, s.w, s.v);
  Combine(n, s, kB[7], kB[5], kB[3], kB[1], s.w);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s.w[i][j] += s.v[i][j];
  Multiply(n, s.a, s.w, s.u);
  // V = A6 (b12 A6 + b10 A4 + b8 A2) + b6 A6 + b4 A4 + b2 A2 + b0 I
  Combine(n, s, kB[12], kB[10], kB[8], 0.0, s.w);
  Multiply(n, s.a6, s.w, s.v);
  Combine(n, s, kB[6], kB[4], kB[2], kB[0], s.w);
  // (V - U) X = V + U, with the factors in a and the right-hand side in w.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double v = s.v[i][j] + s.w[i][j];
      s.a[i][j] = v - s.u[i][j];
      s.w[i][j] = v + s.u[i][j];
    }
  // V - U and V + U commute, both polynomials in A, so X is also
  // (V + U) (V - U)^-1: LAPACK's column-major solve of X^T on the row-major arrays.
  s.pivots.resize(n);
  lapack_int size = n, lda = static_cast<lapack_int>(s.a.getstride()), ldb = static_cast<lapack_int>(s.w.getstride());
  lapack_int info = 0;
  LAPACK_dgesv(&size, &size, s.a[0], &lda, s.pivots.data(), s.w[0], &ldb, &info);
  if (info != 0) return false;

  alglib::real_2d_array* x = &s.w;
  alglib::real_2d_array* square = &s.a;
  for (int k = 0; k < squarings; ++k) {
    Multiply(n, *x, *x, *square);
    std::swap(x, square);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) E[i][j] = (*x)[i][j];
  return true;
}

namespace {

// The Taylor series of exp(B) for non-negative B with a 1-norm of at most 1
// is stopped once a term adds less than this to every entry it reaches.
constexpr double kTaylorTail = 1e-18;
constexpr int kMaxTaylorTerms = 40;

void NormaliseRows(int n, alglib::real_2d_array& m) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += m[i][j];
    if (sum > 0.0)
      for (int j = 0; j < n; ++j) m[i][j] /= sum;
  }
}

}  // namespace

bool TransitionExponential(double** Q, int n, double t, double** P) {
  assert(n >= 1 && Q != nullptr && P != nullptr && Q != P);
  thread_local PadeWork s;
  for (alglib::real_2d_array* m : {&s.a, &s.u, &s.v, &s.w}) Reserve(*m, n);
  double lambda = 0.0;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(t * Q[i][i])) return false;
    lambda = std::fmax(lambda, -Q[i][i]);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!std::isfinite(t * Q[i][j])) return false;
  const double shift = lambda * t;
  const int squarings = shift > 1.0 ? static_cast<int>(std::ceil(std::log2(shift))) : 0;
  const double step = std::ldexp(t, -squarings);

  // B = step (Q + lambda I) in a; the series sum in w, the current term in u.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s.a[i][j] = step * (Q[i][j] + (i == j ? lambda : 0.0));
      s.u[i][j] = s.w[i][j] = i == j ? 1.0 : 0.0;
    }
  for (int term = 1; term <= kMaxTaylorTerms; ++term) {
    Multiply(n, s.u, s.a, s.v);
    bool adds = false;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        s.u[i][j] = s.v[i][j] / term;
        if (s.u[i][j] > kTaylorTail * s.w[i][j]) adds = true;
        s.w[i][j] += s.u[i][j];
      }
    if (!adds) break;
  }
  const double decay = std::exp(-lambda * step);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s.w[i][j] *= decay;
  NormaliseRows(n, s.w);

  alglib::real_2d_array* x = &s.w;
  alglib::real_2d_array* square = &s.a;
  for (int k = 0; k < squarings; ++k) {
    Multiply(n, *x, *x, *square);
    NormaliseRows(n, *square);
    std::swap(x, square);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) P[i][j] = (*x)[i][j];
  return true;
}
