#include "core/engine/SlowGeneralEigenpairs.h"

#include <cassert>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <vector>

#include <cblas.h>
#define LAPACK_COMPLEX_CUSTOM
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapack.h>

#include "core/engine/SlowEigenpairs.h"
#include "core/util/ForEachPackedTerm.h"

namespace {

using Complex = std::complex<double>;

// Two eigenvalues whose coupling exceeds this fraction of their distance are
// not separated by a Newton step: they stay together as they are.
constexpr double kCoupled = 0.1;
constexpr int kMaxNewtonSteps = 8;
constexpr double kConverged = 4.0 * std::numeric_limits<double>::epsilon();
// The work grows as the cube of the states and the storage as the square;
// larger chains keep the decomposition's own accuracy.
constexpr int kMaxRefinedStates = 400;

double Modulus(const double* lambda, const bool* isReal, int j) {
  return isReal[j] ? std::fabs(lambda[j]) : std::hypot(lambda[j], lambda[j + 1]);
}

double LargestModulus(int m, const double* lambda, const bool* isReal) {
  double largest = 0.0;
  ForEachPackedTerm(
      m, isReal, [&](int j) { largest = std::fmax(largest, std::fabs(lambda[j])); },
      [&](int j) { largest = std::fmax(largest, Modulus(lambda, isReal, j)); });
  return largest;
}

// One column of the basis: the packed entry it comes from and, for a pair,
// which of the two conjugate eigenvalues it stands for.
struct Member {
  int entry;
  bool pair;
  bool conjugate;
};

// The members of the packed list: each real entry once, each pair as its
// eigenvalue a + ib and the conjugate.
std::vector<Member> Members(int m, const bool* isReal) {
  std::vector<Member> members;
  ForEachPackedTerm(
      m, isReal, [&](int j) { members.push_back({j, false, false}); },
      [&](int j) {
        members.push_back({j, true, false});
        members.push_back({j, true, true});
      });
  return members;
}

Complex MemberValue(const Member& u, const double* lambda) {
  if (!u.pair) return {lambda[u.entry], 0.0};
  return {lambda[u.entry], u.conjugate ? -lambda[u.entry + 1] : lambda[u.entry + 1]};
}

// Right vectors of the members over all n states (the last entry makes the
// sum 0, as for every non-zero eigenvalue of the generator), column-major.
std::vector<Complex> RightMembers(int n, double** R, const std::vector<Member>& members) {
  const int m = n - 1;
  std::vector<Complex> V(members.size() * n);
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Member& u = members[c];
    Complex* v = &V[c * n];
    for (int i = 0; i < m; ++i) v[i] = {R[u.entry][i], u.pair ? (u.conjugate ? -1.0 : 1.0) * R[u.entry + 1][i] : 0.0};
    long double re = 0.0L, im = 0.0L;
    for (int i = 0; i < m; ++i) {
      re += v[i].real();
      im += v[i].imag();
    }
    v[m] = {static_cast<double>(-re), static_cast<double>(-im)};
  }
  return V;
}

// Left vectors of the members, column-major: the rows of the inverse
// eigenvector matrix, extended by a 0 for the eliminated state (left vectors
// are fixed only up to a multiple of the all-ones vector). A pair's rows y, z
// give (y -+ iz) / 2.
bool LeftMembers(int n, double** R, const std::vector<Member>& members, std::vector<Complex>& W) {
  const lapack_int m = n - 1;
  const std::size_t mm = static_cast<std::size_t>(m) * m;
  std::vector<double> a(mm), y(mm, 0.0);
  for (int r = 0; r < m; ++r)
    for (int i = 0; i < m; ++i) a[static_cast<std::size_t>(i) * m + r] = R[r][i];
  for (int i = 0; i < m; ++i) y[static_cast<std::size_t>(i) * m + i] = 1.0;
  std::vector<lapack_int> pivots(m);
  lapack_int info = 0;
  LAPACK_dgesv(&m, &m, a.data(), &m, pivots.data(), y.data(), &m, &info);
  if (info != 0) return false;
  // y_j, the left vector of entry j, is column j.
  auto left = [&](int j, int i) { return y[static_cast<std::size_t>(j) * m + i]; };
  W.assign(members.size() * n, Complex(0.0));
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Member& u = members[c];
    Complex* w = &W[c * n];
    for (int i = 0; i < m; ++i)
      w[i] = u.pair ? Complex(0.5 * left(u.entry, i), (u.conjugate ? 0.5 : -0.5) * left(u.entry + 1, i))
                    : Complex(left(u.entry, i), 0.0);
  }
  return true;
}

// Residuals Q v - mu v of the members, column-major, evaluated from the rates
// in long double, (Q v)_i = sum over j != i of k[j][i] v_j - (sum over j of
// k[i][j]) v_i: the cancellation that spoils them in double precision happens
// before they are rounded. A conjugate member's residual is the conjugate of
// its partner's.
std::vector<Complex> Residuals(int n, double** k, const std::vector<Member>& members, const std::vector<Complex>& V,
                               const std::vector<Complex>& mu) {
  std::vector<long double> exit(n, 0.0L);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (j != i) exit[i] += k[i][j];
  std::vector<Complex> res(V.size());
  std::vector<long double> re(n), im(n);
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Member& u = members[c];
    const Complex* v = &V[c * n];
    Complex* r = &res[c * n];
    if (u.conjugate) {
      for (int i = 0; i < n; ++i) r[i] = std::conj(r[i - n]);
      continue;
    }
    const long double a = mu[c].real(), b = mu[c].imag();
    for (int i = 0; i < n; ++i) {
      const long double d = -(exit[i] + a);
      re[i] = d * v[i].real() + b * v[i].imag();
      im[i] = u.pair ? d * v[i].imag() - b * v[i].real() : 0.0L;
    }
    for (int j = 0; j < n; ++j) {
      const double* row = k[j];
      const long double vr = v[j].real();
      for (int i = 0; i < n; ++i)
        if (i != j) re[i] += row[i] * vr;
      if (!u.pair) continue;
      const long double vi = v[j].imag();
      for (int i = 0; i < n; ++i)
        if (i != j) im[i] += row[i] * vi;
    }
    for (int i = 0; i < n; ++i) r[i] = {static_cast<double>(re[i]), static_cast<double>(im[i])};
  }
  return res;
}

// C = A B (+ C when accumulate) for column-major b x b matrices.
void MultiplySmall(int b, const std::vector<Complex>& A, const std::vector<Complex>& B, std::vector<Complex>& C,
                   bool accumulate) {
  const Complex one = 1.0, beta = accumulate ? 1.0 : 0.0;
  cblas_zgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, b, b, b, &one, A.data(), b, B.data(), b, &beta, C.data(), b);
}

// The similar matrix diag(mu) + E (E without diagonal) is diagonalised by
// Newton steps P = I + X, X[r][c] = E[r][c] / (mu[c] - mu[r]): with D X - X D
// = -E the step leaves E' = P^-1 (E X + the coupled entries kept), second
// order in E, so every product involves small quantities only and double
// precision keeps the eigenvalues accurate relative to their own size. Y
// collects the product of the steps.
bool Diagonalise(int b, std::vector<Complex>& mu, std::vector<Complex>& E, std::vector<Complex>& Y) {
  const std::size_t bb = static_cast<std::size_t>(b) * b;
  Y.assign(bb, Complex(0.0));
  for (int r = 0; r < b; ++r) Y[static_cast<std::size_t>(r) * b + r] = 1.0;
  std::vector<Complex> X(bb), next(bb), step(bb);
  std::vector<lapack_int> pivots(b);
  for (int s = 0; s < kMaxNewtonSteps; ++s) {
    double largest = 0.0;
    for (int c = 0; c < b; ++c)
      for (int r = 0; r < b; ++r) {
        const std::size_t rc = static_cast<std::size_t>(c) * b + r;
        X[rc] = next[rc] = 0.0;
        if (r == c) continue;
        const Complex gap = mu[c] - mu[r];
        if (std::abs(E[rc]) <= kCoupled * std::abs(gap)) {
          X[rc] = E[rc] / gap;
          largest = std::fmax(largest, std::abs(X[rc]));
        } else {
          next[rc] = E[rc];
        }
      }
    if (!(largest > kConverged)) return true;
    MultiplySmall(b, E, X, next, true);
    MultiplySmall(b, Y, X, Y, true);
    step = X;
    for (int r = 0; r < b; ++r) step[static_cast<std::size_t>(r) * b + r] += 1.0;
    const lapack_int order = b;
    lapack_int info = 0;
    LAPACK_zgesv(&order, &order, step.data(), &order, pivots.data(), next.data(), &order, &info);
    if (info != 0) return false;
    for (int c = 0; c < b; ++c) {
      const std::size_t cc = static_cast<std::size_t>(c) * b + c;
      mu[c] += next[cc];
      next[cc] = 0.0;
    }
    E.swap(next);
  }
  return true;
}

}  // namespace

bool HasSlowGeneralEigenvalues(int m, const double* lambda, const bool* isReal) {
  const double largest = LargestModulus(m, lambda, isReal);
  bool slow = false;
  ForEachPackedTerm(
      m, isReal, [&](int j) { slow = slow || IsSlowEigenvalue(std::fabs(lambda[j]), largest); },
      [&](int j) { slow = slow || IsSlowEigenvalue(Modulus(lambda, isReal, j), largest); });
  return slow;
}

bool RefineGeneralEigenpairs(int n, double** k, double* lambda, const bool* isReal, double** R) {
  assert(n >= 2 && k != nullptr && lambda != nullptr && isReal != nullptr && R != nullptr);
  if (n > kMaxRefinedStates) return false;
  const int m = n - 1;
  const std::vector<Member> members = Members(m, isReal);
  const int b = static_cast<int>(members.size());
  std::vector<Complex> W;
  if (!LeftMembers(n, R, members, W)) return false;
  const std::vector<Complex> V = RightMembers(n, R, members);
  std::vector<Complex> mu(b);
  for (int c = 0; c < b; ++c) mu[c] = MemberValue(members[c], lambda);
  // With W' V = I to rounding, W' Q V = diag(mu) + W' (Q V - V diag(mu)).
  const std::vector<Complex> residuals = Residuals(n, k, members, V, mu);
  std::vector<Complex> E(static_cast<std::size_t>(b) * b);
  const Complex one = 1.0, zero = 0.0;
  cblas_zgemm(CblasColMajor, CblasTrans, CblasNoTrans, b, b, n, &one, W.data(), n, residuals.data(), n, &zero, E.data(), b);
  for (int c = 0; c < b; ++c) {
    const std::size_t cc = static_cast<std::size_t>(c) * b + c;
    mu[c] += E[cc];
    E[cc] = 0.0;
  }
  std::vector<Complex> Y;
  if (!Diagonalise(b, mu, E, Y)) return false;
  std::vector<Complex> refined(static_cast<std::size_t>(n) * b);
  cblas_zgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, b, b, &one, V.data(), n, Y.data(), b, &zero, refined.data(), n);

  // Checked before anything is written: the packing keeps a real entry's
  // real part and a pair's member with the positive imaginary part.
  for (int c = 0; c < b; ++c) {
    if (!std::isfinite(mu[c].real()) || !std::isfinite(mu[c].imag())) return false;
    Complex* x = &refined[static_cast<std::size_t>(c) * n];
    double norm = 0.0;
    for (int i = 0; i < m; ++i) norm += members[c].pair ? std::norm(x[i]) : x[i].real() * x[i].real();
    if (!(norm > 0.0) || !std::isfinite(norm)) return false;
    const double scale = 1.0 / std::sqrt(norm);
    for (int i = 0; i < m; ++i) x[i] *= scale;
  }
  for (int c = 0; c < b; ++c) {
    const Member& u = members[c];
    if (u.conjugate) continue;
    const Complex* x = &refined[static_cast<std::size_t>(c) * n];
    lambda[u.entry] = mu[c].real();
    for (int i = 0; i < m; ++i) R[u.entry][i] = x[i].real();
    if (!u.pair) continue;
    const double sign = mu[c].imag() < 0.0 ? -1.0 : 1.0;
    lambda[u.entry + 1] = sign * mu[c].imag();
    for (int i = 0; i < m; ++i) R[u.entry + 1][i] = sign * x[i].imag();
  }
  return true;
}
