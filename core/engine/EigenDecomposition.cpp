#include "core/engine/EigenDecomposition.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <linalg.h>

#include "core/util/Alert.h"
#include "core/util/ForEachPackedTerm.h"
#include "core/util/NumericArrays.h"

namespace {

struct SolverArrays {
  alglib::real_2d_array a, vl, vr;
  alglib::real_1d_array wr, wi;
};

// Runs the nonsymmetric solver on a copy of A; job is the solver's choice of
// vectors: 0 none, 1 right, 3 right and left. The arrays are kept between
// calls so that repeated analyses of one size take no new storage.
SolverArrays* Solve(int job, double** A, int n) {
  thread_local SolverArrays s;
  if (s.a.rows() != n || s.a.cols() != n) s.a.setlength(n, n);
  // A matrix with an infinite or undefined entry has no eigen decomposition;
  // the solver would not always say so.
  bool ok = true;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s.a[i][j] = A[i][j];
      ok = ok && std::isfinite(A[i][j]);
    }
  try {
    ok = ok && alglib::rmatrixevd(s.a, n, job, s.wr, s.wi, s.vl, s.vr);
  } catch (const alglib::ap_error&) {
    ok = false;
  }
  if (ok && s.wr.length() >= n && s.wi.length() >= n &&
      (job == 0 || (s.vr.rows() >= n && s.vr.cols() >= n)) && (job != 3 || (s.vl.rows() >= n && s.vl.cols() >= n)))
    return &s;
  Alert("ERROR IN alglib::rmatrixevd");
  return nullptr;
}

// sqrt(x^2 + y^2), through the library's careful hypot only where the
// squares could overflow or underflow.
double Hypotenuse(double x, double y) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double big = ax > ay ? ax : ay;
  if (big < 1e150 && big > 1e-150) return std::sqrt(x * x + y * y);
  return std::hypot(x, y);
}

// Eigenvalues of the symmetric tridiagonal matrix with diagonal d and
// off-diagonal e (e[i] joins i and i + 1; n entries, the last one scratch)
// into d, in no particular order, by the implicit QL method with Wilkinson
// shifts; e is destroyed. False when an eigenvalue does not converge.
bool TridiagonalEigenvalues(int n, double* d, double* e) {
  constexpr int kMaxIterations = 60;
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  e[n - 1] = 0.0;
  for (int l = 0; l < n; ++l) {
    for (int iteration = 0;; ++iteration) {
      int m = l;
      for (; m < n - 1; ++m)
        if (std::fabs(e[m]) <= kEps * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
      if (m == l) break;
      if (iteration == kMaxIterations) return false;
      double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
      double r = Hypotenuse(g, 1.0);
      g = d[m] - d[l] + e[l] / (g + std::copysign(r, g));
      double s = 1.0, c = 1.0, p = 0.0;
      bool split = false;
      for (int i = m - 1; i >= l; --i) {
        const double f = s * e[i];
        const double b = c * e[i];
        r = Hypotenuse(f, g);
        e[i + 1] = r;
        if (r == 0.0) {
          // The rotation underflowed: the matrix splits at i + 1.
          d[i + 1] -= p;
          e[m] = 0.0;
          split = true;
          break;
        }
        s = f / r;
        c = g / r;
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
      }
      if (split) continue;
      d[l] -= p;
      e[l] = g;
      e[m] = 0.0;
    }
  }
  return true;
}

bool CountsAsReal(double wr, double wi) { return std::fabs(wi) <= 1e-12 * std::fabs(wr); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double ComplexModulus(complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

bool EigenDecompose(bool wantVectors, double** A, int n, complex* lambda, complex** V, bool* isReal) {
  const SolverArrays* s = Solve(wantVectors ? 1 : 0, A, n);
  if (!s) {
    for (int i = 0; i < n; ++i) {
      lambda[i] = complex(kNaN, kNaN);
      isReal[i] = false;
      if (wantVectors)
        for (int k = 0; k < n; ++k) V[i][k] = complex(kNaN, kNaN);
    }
    return false;
  }
  for (int i = 0; i < n; ++i) {
    lambda[i] = complex(s->wr[i], s->wi[i]);
    isReal[i] = CountsAsReal(s->wr[i], s->wi[i]);
  }
  if (!wantVectors) return true;
  ForEachPackedTerm(
      n, isReal, [&](int i) { for (int k = 0; k < n; ++k) V[i][k] = complex(s->vr[k][i], 0.0); },
      [&](int i) {
        for (int k = 0; k < n; ++k) {
          V[i][k] = complex(s->vr[k][i], s->vr[k][i + 1]);
          V[i + 1][k] = std::conj(V[i][k]);
        }
      });
  for (int i = 0; i < n; ++i) {
    double norm = 0.0;
    for (int k = 0; k < n; ++k) norm += std::norm(V[i][k]);
    norm = std::sqrt(norm);
    for (int k = 0; k < n; ++k) V[i][k] /= norm;
  }
  return true;
}

bool EigenDecomposeReal(bool wantVectors, bool wantLeft, double** A, int n, double* lambda, double** R,
                        double** L, bool* isReal) {
  const SolverArrays* s = Solve(!wantVectors ? 0 : wantLeft ? 3 : 1, A, n);
  if (!s) {
    for (int i = 0; i < n; ++i) {
      lambda[i] = kNaN;
      isReal[i] = false;
      for (int k = 0; k < n && wantVectors; ++k) {
        R[i][k] = kNaN;
        if (wantLeft) L[i][k] = kNaN;
      }
    }
    return false;
  }
  // Copies column i (and i + 1 for a pair) of a solver's vector matrix into
  // rows of out, scaled to a common unit norm.
  auto copyVectors = [n](const alglib::real_2d_array& v, double** out, int i, int count) {
    double norm = 0.0;
    for (int c = 0; c < count; ++c)
      for (int k = 0; k < n; ++k) norm += v[k][i + c] * v[k][i + c];
    norm = std::sqrt(norm);
    for (int c = 0; c < count; ++c)
      for (int k = 0; k < n; ++k) out[i + c][k] = v[k][i + c] / norm;
  };
  for (int i = 0; i < n;) {
    lambda[i] = s->wr[i];
    isReal[i] = CountsAsReal(s->wr[i], s->wi[i]);
    const int count = (isReal[i] || i + 1 >= n) ? 1 : 2;
    if (count == 2) {
      isReal[i + 1] = false;
      lambda[i + 1] = s->wi[i];
    }
    if (wantVectors) {
      copyVectors(s->vr, R, i, count);
      if (wantLeft) copyVectors(s->vl, L, i, count);
    }
    i += count;
  }
  return true;
}

bool EigenDecomposeWithVectors(double** A, int n, complex* lambda, complex** V, bool* isReal) {
  return EigenDecompose(true, A, n, lambda, V, isReal);
}

bool EigenvaluesReal(double** A, int n, double* lambda, bool* isReal) {
  return EigenDecomposeReal(false, false, A, n, lambda, nullptr, nullptr, isReal);
}

bool EigenDecomposeRealWithVectors(double** A, int n, double* lambda, double** R, double** L,
                                   bool* isReal) {
  return EigenDecomposeReal(true, true, A, n, lambda, R, L, isReal);
}

bool SymmetricEigenDecompose(double** A, int n, double* lambda, double** V) {
  assert(n >= 1 && A != nullptr && lambda != nullptr);
  thread_local alglib::real_2d_array a, z;
  thread_local alglib::real_1d_array d;
  bool ok = true;
  bool tridiagonal = true;
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      ok = ok && std::isfinite(A[i][j]);
      tridiagonal = tridiagonal && (j <= i + 1 || A[i][j] == 0.0);
    }
  try {
    if (V) {
      if (a.rows() != n || a.cols() != n) a.setlength(n, n);
      for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) a[i][j] = A[i][j];
      ok = ok && alglib::smatrixevd(a, n, 1, true, d, z);
    } else if (ok) {
      // The eigenvalues alone: the solver's reduction to tridiagonal form
      // where A is not yet in it (a chain), then a QL iteration without the
      // solver's per-operation overhead.
      thread_local std::vector<double> offDiagonal;
      offDiagonal.assign(n, 0.0);
      if (tridiagonal) {
        for (int i = 0; i < n; ++i) lambda[i] = A[i][i];
        for (int i = 0; i + 1 < n; ++i) offDiagonal[i] = A[i][i + 1];
      } else {
        thread_local alglib::real_1d_array tau, e;
        if (a.rows() != n || a.cols() != n) a.setlength(n, n);
        for (int i = 0; i < n; ++i)
          for (int j = i; j < n; ++j) a[i][j] = A[i][j];
        alglib::smatrixtd(a, n, true, tau, d, e);
        for (int i = 0; i < n; ++i) lambda[i] = d[i];
        for (int i = 0; i + 1 < n; ++i) offDiagonal[i] = e[i];
      }
      ok = TridiagonalEigenvalues(n, lambda, offDiagonal.data());
      std::sort(lambda, lambda + n);
    }
  } catch (const alglib::ap_error&) {
    ok = false;
  }
  if (!ok) {
    Alert("ERROR IN alglib::smatrixevd");
    for (int i = 0; i < n; ++i) {
      lambda[i] = kNaN;
      for (int k = 0; k < n && V; ++k) V[i][k] = kNaN;
    }
    return false;
  }
  for (int i = 0; i < n && V; ++i) {
    lambda[i] = d[i];
    for (int k = 0; k < n; ++k) V[i][k] = z[k][i];
  }
  return true;
}

bool HasDependentEigenvectors(int n, int first, int last, complex** V) {
  for (; first < last; ++first) {
    const complex* v = V[first];
    for (int j = first + 1; j <= last; ++j) {
      const complex* w = V[j];
      complex dot = 0.0;
      double ww = 0.0;
      for (int k = 0; k < n; ++k) {
        dot += v[k] * std::conj(w[k]);
        ww += std::norm(w[k]);
      }
      const complex c = dot / ww;
      double r = 0.0;
      for (int k = 0; k < n; ++k) r += std::norm(v[k] - c * w[k]);
      if (r < 1e-10) return true;
    }
  }
  return false;
}

bool IsDefectiveMatrix(double** A, int n) {
  assert(A != nullptr);
  if (n < 1) return false;
  NumVector<complex> lambda(0, n - 1);
  NumMatrix<complex> V(0, n - 1, 0, n - 1);
  // A vector of bool packs bits and hands out no bool*.
  const std::unique_ptr<bool[]> isReal = std::make_unique<bool[]>(static_cast<std::size_t>(n));
  EigenDecomposeWithVectors(A, n, lambda.Data(), V.Rows(), isReal.get());
  // A double eigenvalue lacking a second eigenvector splits by about
  // sqrt(epsilon) times its size; 1e-10 still joins values near 0.
  const double split = 64.0 * std::sqrt(std::numeric_limits<double>::epsilon());
  int start = 0;
  complex g = lambda[0];
  for (int i = 1; i < n; ++i) {
    const double tolerance = std::fmax(1e-10, split * std::fmax(ComplexModulus(g), ComplexModulus(lambda[i])));
    if (ComplexModulus(g - lambda[i]) > tolerance) {
      if (HasDependentEigenvectors(n, start, i - 1, V.Rows())) return true;
      start = i;
      g = lambda[i];
    }
  }
  return HasDependentEigenvectors(n, start, n - 1, V.Rows());
}
