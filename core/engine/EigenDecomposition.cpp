#include "core/engine/EigenDecomposition.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <lapack.h>

#include "core/engine/ArrowheadEigenvalues.h"
#include "core/engine/HessenbergEigenvalues.h"
#include "core/engine/Hypotenuse.h"
#include "core/engine/PairedQlEigenvalues.h"
#include "core/util/Alert.h"
#include "core/util/ForEachPackedTerm.h"
#include "core/util/NumericArrays.h"

namespace {

// The nonsymmetric solver's arrays, column-major as LAPACK keeps them; kept
// between calls so that repeated analyses of one size take no new storage.
struct SolverArrays {
  int n = 0;
  std::vector<double> a, wr, wi, vl, vr, tau, work;
  double Right(int k, int i) const { return vr[k + static_cast<std::size_t>(i) * n]; }
};

// The workspace length that asks a LAPACK routine for its optimal length.
constexpr lapack_int kWorkspaceQuery = -1;

// The eigenvalues alone: the reduction of s.a to Hessenberg form and its QR
// iteration, without the general driver's balancing, whose cost is a tenth
// of the whole at small orders.
bool RunValueSolver(SolverArrays& s) {
  const lapack_int n = s.n;
  const lapack_int first = 1;
  lapack_int info = 0;
  s.tau.resize(n > 1 ? n - 1 : 1);
  double optimal = 0.0;
  LAPACK_dgehrd(&n, &first, &n, s.a.data(), &n, s.tau.data(), &optimal, &kWorkspaceQuery, &info);
  if (info != 0) return false;
  if (s.work.size() < static_cast<std::size_t>(optimal)) s.work.resize(static_cast<std::size_t>(optimal));
  const lapack_int lwork = static_cast<lapack_int>(s.work.size());
  LAPACK_dgehrd(&n, &first, &n, s.a.data(), &n, s.tau.data(), s.work.data(), &lwork, &info);
  return info == 0 && HessenbergEigenvalues(n, s.a.data(), s.wr.data(), s.wi.data());
}

// Runs the general driver on s.a, with right and left eigenvectors as asked.
bool RunGeneralSolver(SolverArrays& s, bool wantRight, bool wantLeft) {
  const char jobvl = wantLeft ? 'V' : 'N';
  const char jobvr = wantRight ? 'V' : 'N';
  const lapack_int order = s.n;
  const lapack_int ldvl = wantLeft ? s.n : 1;
  const lapack_int ldvr = wantRight ? s.n : 1;
  lapack_int info = 0;
  double optimal = 0.0;
  LAPACK_dgeev(&jobvl, &jobvr, &order, s.a.data(), &order, s.wr.data(), s.wi.data(), s.vl.data(), &ldvl,
               s.vr.data(), &ldvr, &optimal, &kWorkspaceQuery, &info);
  if (info != 0) return false;
  if (s.work.size() < static_cast<std::size_t>(optimal)) s.work.resize(static_cast<std::size_t>(optimal));
  const lapack_int lwork = static_cast<lapack_int>(s.work.size());
  LAPACK_dgeev(&jobvl, &jobvr, &order, s.a.data(), &order, s.wr.data(), s.wi.data(), s.vl.data(), &ldvl,
               s.vr.data(), &ldvr, s.work.data(), &lwork, &info);
  return info == 0;
}

// Runs the nonsymmetric solver on a copy of A with right vectors when
// wantRight and left ones when wantLeft; null after a box when it fails.
SolverArrays* Solve(bool wantRight, bool wantLeft, double** A, int n) {
  thread_local SolverArrays s;
  const std::size_t square = static_cast<std::size_t>(n) * n;
  s.n = n;
  s.a.resize(square);
  s.wr.resize(n);
  s.wi.resize(n);
  s.vr.resize(wantRight ? square : 1);
  s.vl.resize(wantLeft ? square : 1);
  // A matrix with an infinite or undefined entry has no eigen decomposition;
  // the solver would not always say so.
  bool ok = true;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s.a[i + static_cast<std::size_t>(j) * n] = A[i][j];
      ok = ok && std::isfinite(A[i][j]);
    }
  if (ok) ok = wantRight || wantLeft ? RunGeneralSolver(s, wantRight, wantLeft) : RunValueSolver(s);
  if (ok) return &s;
  Alert("ERROR IN alglib::rmatrixevd");
  return nullptr;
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

// Work arrays of the symmetric solvers, kept between calls; a holds the
// matrix column-major, then the eigenvectors as its columns.
struct SymmetricArrays {
  std::vector<double> a, e, tau, work;
  std::vector<lapack_int> iwork;
  // The tridiagonal matrix, diagonal then off-diagonal, while the paired QL
  // sweeps run; overwritten by every such run.
  std::vector<double> saved;
  // The order whose reduction to tridiagonal form work already fits; set by
  // the workspace query, so repeated reductions of one order skip it.
  int reductionOrder = 0;
  lapack_int Work() const { return static_cast<lapack_int>(work.size()); }
  lapack_int IntWork() const { return static_cast<lapack_int>(iwork.size()); }
  // Grows work and iwork to what a workspace query asked for.
  void Grow(double workQuery, lapack_int iworkQuery) {
    if (work.size() < static_cast<std::size_t>(workQuery)) work.resize(static_cast<std::size_t>(workQuery));
    if (iwork.size() < static_cast<std::size_t>(iworkQuery)) iwork.resize(static_cast<std::size_t>(iworkQuery));
  }
};

SymmetricArrays& SymmetricWork(int n) {
  thread_local SymmetricArrays s;
  s.a.resize(static_cast<std::size_t>(n) * n);
  s.e.assign(n, 0.0);
  s.tau.resize(n);
  s.Grow(1.0, 1);
  return s;
}

// The upper triangle of A, row by row, is the lower triangle of the same
// matrix in column-major order.
void CopyUpperTriangle(double** A, int n, std::vector<double>& a) {
  for (int i = 0; i < n; ++i) std::copy(A[i] + i, A[i] + n, a.data() + static_cast<std::size_t>(i) * n + i);
}

void CopyTridiagonal(double** A, int n, double* d, double* e) {
  for (int i = 0; i < n; ++i) d[i] = A[i][i];
  for (int i = 0; i + 1 < n; ++i) e[i] = A[i][i + 1];
}

// From this order on two QL sweeps in flight beat one, and LAPACK's
// root-free iteration, which our single sweep beats below it.
constexpr int kRootFreeFrom = 32;

// The eigenvalues alone, ascending: a chain is already tridiagonal, a star
// is an arrowhead solved directly, other matrices are reduced to tridiagonal
// form first; then a QL iteration.
bool SymmetricValues(double** A, int n, bool tridiagonal, double* lambda) {
  int hub = 0;
  if (!tridiagonal && FindArrowheadHub(A, n, hub) && ArrowheadEigenvalues(A, n, hub, lambda)) return true;
  SymmetricArrays& s = SymmetricWork(n);
  if (tridiagonal) {
    CopyTridiagonal(A, n, lambda, s.e.data());
  } else {
    CopyUpperTriangle(A, n, s.a);
    const char uplo = 'L';
    const lapack_int order = n;
    lapack_int info = 0;
    if (s.reductionOrder != n) {
      double query = 0.0;
      LAPACK_dsytrd(&uplo, &order, s.a.data(), &order, lambda, s.e.data(), s.tau.data(), &query, &kWorkspaceQuery,
                    &info);
      if (info != 0) return false;
      s.Grow(query, 0);
      s.reductionOrder = n;
    }
    const lapack_int lwork = s.Work();
    LAPACK_dsytrd(&uplo, &order, s.a.data(), &order, lambda, s.e.data(), s.tau.data(), s.work.data(), &lwork, &info);
    if (info != 0) return false;
  }
  if (n < kRootFreeFrom) {
    if (!TridiagonalEigenvalues(n, lambda, s.e.data())) return false;
    std::sort(lambda, lambda + n);
    return true;
  }
  s.saved.assign(lambda, lambda + n);
  s.saved.insert(s.saved.end(), s.e.begin(), s.e.end());
  if (PairedQlEigenvalues(n, lambda, s.e.data())) {
    std::sort(lambda, lambda + n);
    return true;
  }
  // The root-free iteration of LAPACK from the same matrix.
  std::copy(s.saved.begin(), s.saved.begin() + n, lambda);
  std::copy(s.saved.begin() + n, s.saved.end(), s.e.begin());
  const lapack_int order = n;
  lapack_int info = 0;
  LAPACK_dsterf(&order, lambda, s.e.data(), &info);
  return info == 0;
}

// Eigenvalues ascending with their orthonormal eigenvectors as rows of V, by
// divide and conquer; a tridiagonal matrix needs no reduction.
bool SymmetricVectors(double** A, int n, bool tridiagonal, double* lambda, double** V) {
  SymmetricArrays& s = SymmetricWork(n);
  const lapack_int order = n;
  lapack_int info = 0;
  double query = 0.0;
  lapack_int iquery = 0;
  if (tridiagonal) {
    const char compz = 'I';
    CopyTridiagonal(A, n, lambda, s.e.data());
    LAPACK_dstedc(&compz, &order, lambda, s.e.data(), s.a.data(), &order, &query, &kWorkspaceQuery, &iquery,
                  &kWorkspaceQuery, &info);
    if (info != 0) return false;
    s.Grow(query, iquery);
    const lapack_int lwork = s.Work();
    const lapack_int liwork = s.IntWork();
    LAPACK_dstedc(&compz, &order, lambda, s.e.data(), s.a.data(), &order, s.work.data(), &lwork, s.iwork.data(),
                  &liwork, &info);
  } else {
    const char jobz = 'V';
    const char uplo = 'L';
    CopyUpperTriangle(A, n, s.a);
    LAPACK_dsyevd(&jobz, &uplo, &order, s.a.data(), &order, lambda, &query, &kWorkspaceQuery, &iquery,
                  &kWorkspaceQuery, &info);
    if (info != 0) return false;
    s.Grow(query, iquery);
    const lapack_int lwork = s.Work();
    const lapack_int liwork = s.IntWork();
    LAPACK_dsyevd(&jobz, &uplo, &order, s.a.data(), &order, lambda, s.work.data(), &lwork, s.iwork.data(), &liwork,
                  &info);
  }
  if (info != 0) return false;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) V[i][k] = s.a[k + static_cast<std::size_t>(i) * n];
  return true;
}

bool CountsAsReal(double wr, double wi) { return std::fabs(wi) <= 1e-12 * std::fabs(wr); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double ComplexModulus(complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

bool EigenDecompose(bool wantVectors, double** A, int n, complex* lambda, complex** V, bool* isReal) {
  const SolverArrays* s = Solve(wantVectors, false, A, n);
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
      n, isReal, [&](int i) { for (int k = 0; k < n; ++k) V[i][k] = complex(s->Right(k, i), 0.0); },
      [&](int i) {
        for (int k = 0; k < n; ++k) {
          V[i][k] = complex(s->Right(k, i), s->Right(k, i + 1));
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
  const SolverArrays* s = Solve(wantVectors, wantVectors && wantLeft, A, n);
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
  auto copyVectors = [n](const std::vector<double>& v, double** out, int i, int count) {
    const double* column = v.data() + static_cast<std::size_t>(i) * n;
    double norm = 0.0;
    for (int k = 0; k < count * n; ++k) norm += column[k] * column[k];
    norm = std::sqrt(norm);
    for (int c = 0; c < count; ++c)
      for (int k = 0; k < n; ++k) out[i + c][k] = column[k + c * n] / norm;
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
  bool ok = true;
  bool tridiagonal = true;
  for (int i = 0; i < n; ++i) {
    const double* row = A[i];
    for (int j = i; j < n; ++j) ok &= std::isfinite(row[j]);
    for (int j = i + 2; j < n; ++j) tridiagonal &= row[j] == 0.0;
  }
  if (ok) ok = V ? SymmetricVectors(A, n, tridiagonal, lambda, V) : SymmetricValues(A, n, tridiagonal, lambda);
  if (!ok) {
    Alert("ERROR IN alglib::smatrixevd");
    for (int i = 0; i < n; ++i) {
      lambda[i] = kNaN;
      for (int k = 0; k < n && V; ++k) V[i][k] = kNaN;
    }
    return false;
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
