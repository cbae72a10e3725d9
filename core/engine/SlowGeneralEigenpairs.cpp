#include "core/engine/SlowGeneralEigenpairs.h"

#include <cassert>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "core/engine/SlowEigenpairs.h"
#include "core/util/ForEachPackedTerm.h"
#include "core/util/LuFactors.h"
#include "core/util/NumericArrays.h"

namespace {

using Complex = std::complex<long double>;
// A small dense b x b matrix, row-major.
using Small = std::vector<Complex>;

// Two eigenvalues whose coupling exceeds this fraction of their distance are
// not separated by a Newton step: they stay together as they are.
constexpr long double kCoupled = 0.1L;
constexpr int kMaxNewtonSteps = 8;
constexpr long double kConverged = 8.0L * std::numeric_limits<long double>::epsilon();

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

// One column of the slow block: the packed entry it comes from and, for a
// pair, which of the two conjugate eigenvalues it stands for.
struct Member {
  int entry;
  bool pair;
  bool conjugate;
};

// Solves A X = B for the b x b matrices A (destroyed) and B (overwritten
// with X) by elimination with partial pivoting; false when A is singular.
bool SolveSmall(int b, Small& A, Small& B) {
  auto at = [b](Small& s, int r, int c) -> Complex& { return s[static_cast<std::size_t>(r) * b + c]; };
  for (int col = 0; col < b; ++col) {
    int pivot = col;
    for (int r = col + 1; r < b; ++r)
      if (std::abs(at(A, r, col)) > std::abs(at(A, pivot, col))) pivot = r;
    if (!(std::abs(at(A, pivot, col)) > 0.0L)) return false;
    if (pivot != col)
      for (int c = 0; c < b; ++c) {
        std::swap(at(A, pivot, c), at(A, col, c));
        std::swap(at(B, pivot, c), at(B, col, c));
      }
    const Complex inverse = 1.0L / at(A, col, col);
    for (int r = col + 1; r < b; ++r) {
      const Complex f = at(A, r, col) * inverse;
      if (f == Complex(0.0L)) continue;
      for (int c = col; c < b; ++c) at(A, r, c) -= f * at(A, col, c);
      for (int c = 0; c < b; ++c) at(B, r, c) -= f * at(B, col, c);
    }
  }
  for (int col = b - 1; col >= 0; --col) {
    const Complex inverse = 1.0L / at(A, col, col);
    for (int c = 0; c < b; ++c) {
      Complex v = at(B, col, c);
      for (int r = col + 1; r < b; ++r) v -= at(A, col, r) * at(B, r, c);
      at(B, col, c) = v * inverse;
    }
  }
  return true;
}

Small Multiply(int b, const Small& x, const Small& y) {
  Small z(static_cast<std::size_t>(b) * b);
  for (int r = 0; r < b; ++r)
    for (int l = 0; l < b; ++l) {
      const Complex f = x[static_cast<std::size_t>(r) * b + l];
      if (f == Complex(0.0L)) continue;
      for (int c = 0; c < b; ++c) z[static_cast<std::size_t>(r) * b + c] += f * y[static_cast<std::size_t>(l) * b + c];
    }
  return z;
}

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

// Right vectors of the members over all n states (the last entry makes the
// sum 0, as for every non-zero eigenvalue of the generator), column c at c n.
std::vector<Complex> RightMembers(int n, double** R, const std::vector<Member>& members) {
  const int m = n - 1;
  std::vector<Complex> V(members.size() * n);
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Member& u = members[c];
    Complex* v = &V[c * n];
    Complex sum = 0.0L;
    for (int i = 0; i < m; ++i) {
      const long double re = R[u.entry][i];
      const long double im = u.pair ? (u.conjugate ? -1.0L : 1.0L) * R[u.entry + 1][i] : 0.0L;
      v[i] = Complex(re, im);
      sum += v[i];
    }
    v[m] = -sum;
  }
  return V;
}

// Left vectors of the members: the rows of the inverse eigenvector matrix,
// extended by a 0 for the eliminated state (left vectors are fixed only up
// to a multiple of the all-ones vector). A pair's rows y, z give (y -+ iz) / 2.
bool LeftMembers(int n, double** R, const std::vector<Member>& members, std::vector<Complex>& W) {
  const int m = n - 1;
  LuFactors lu;
  if (!lu.Factor(R, m, false)) return false;
  NumMatrix<double> unit(0, m - 1, 0, m - 1);
  double** Y = unit.Rows();
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) Y[i][j] = i == j ? 1.0 : 0.0;
  lu.Solve(Y, m);
  W.assign(members.size() * n, Complex(0.0L));
  for (std::size_t c = 0; c < members.size(); ++c) {
    const Member& u = members[c];
    Complex* w = &W[c * n];
    for (int i = 0; i < m; ++i) {
      if (!u.pair) {
        w[i] = Y[i][u.entry];
      } else {
        const long double sign = u.conjugate ? 1.0L : -1.0L;
        w[i] = Complex(0.5L * Y[i][u.entry], sign * 0.5L * Y[i][u.entry + 1]);
      }
    }
  }
  return true;
}

// (W' V)^-1 W' Q V with Q v evaluated from the rates in long double:
// (Q v)_i = sum over j != i of k[j][i] v_j - (sum over j of k[i][j]) v_i.
bool ProjectedMatrix(int n, double** k, int b, const std::vector<Complex>& V, const std::vector<Complex>& W,
                     Small& M) {
  std::vector<long double> exit(n, 0.0L);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (j != i) exit[i] += k[i][j];
  std::vector<Complex> QV(static_cast<std::size_t>(b) * n);
  for (int c = 0; c < b; ++c) {
    const Complex* v = &V[static_cast<std::size_t>(c) * n];
    Complex* q = &QV[static_cast<std::size_t>(c) * n];
    for (int i = 0; i < n; ++i) q[i] = -exit[i] * v[i];
    for (int j = 0; j < n; ++j) {
      const Complex vj = v[j];
      const double* row = k[j];
      for (int i = 0; i < n; ++i)
        if (i != j && row[i] != 0.0) q[i] += static_cast<long double>(row[i]) * vj;
    }
  }
  Small N(static_cast<std::size_t>(b) * b);
  M.assign(static_cast<std::size_t>(b) * b, Complex(0.0L));
  for (int r = 0; r < b; ++r) {
    const Complex* w = &W[static_cast<std::size_t>(r) * n];
    for (int c = 0; c < b; ++c) {
      const Complex* v = &V[static_cast<std::size_t>(c) * n];
      const Complex* q = &QV[static_cast<std::size_t>(c) * n];
      Complex wv = 0.0L, wq = 0.0L;
      for (int i = 0; i < n; ++i) {
        wv += w[i] * v[i];
        wq += w[i] * q[i];
      }
      N[static_cast<std::size_t>(r) * b + c] = wv;
      M[static_cast<std::size_t>(r) * b + c] = wq;
    }
  }
  return SolveSmall(b, N, M);
}

// Newton steps M <- P^-1 M P, P = I + X with X[r][c] = M[r][c] / (M[c][c] -
// M[r][r]), each squaring the off-diagonal part; Y collects the product of
// the P, so that V Y are the refined vectors.
bool Diagonalise(int b, Small& M, Small& Y) {
  Y.assign(static_cast<std::size_t>(b) * b, Complex(0.0L));
  for (int r = 0; r < b; ++r) Y[static_cast<std::size_t>(r) * b + r] = 1.0L;
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    Small P(static_cast<std::size_t>(b) * b);
    long double largest = 0.0L;
    for (int r = 0; r < b; ++r)
      for (int c = 0; c < b; ++c) {
        const std::size_t rc = static_cast<std::size_t>(r) * b + c;
        if (r == c) {
          P[rc] = 1.0L;
          continue;
        }
        const Complex gap = M[static_cast<std::size_t>(c) * b + c] - M[static_cast<std::size_t>(r) * b + r];
        if (!(std::abs(M[rc]) <= kCoupled * std::abs(gap))) continue;
        P[rc] = M[rc] / gap;
        largest = std::fmax(largest, std::abs(P[rc]));
      }
    if (!(largest > kConverged)) break;
    Small MP = Multiply(b, M, P);
    Y = Multiply(b, Y, P);
    if (!SolveSmall(b, P, MP)) return false;
    M = std::move(MP);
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
  const int m = n - 1;
  const std::vector<Member> members = Members(m, isReal);
  const int b = static_cast<int>(members.size());
  std::vector<Complex> W;
  if (!LeftMembers(n, R, members, W)) return false;
  const std::vector<Complex> V = RightMembers(n, R, members);
  Small M, Y;
  if (!ProjectedMatrix(n, k, b, V, W, M) || !Diagonalise(b, M, Y)) return false;

  // The refined values and vectors of the real members and of the first
  // member of each pair, checked before anything is written.
  std::vector<Complex> values(b);
  std::vector<Complex> vectors(static_cast<std::size_t>(b) * m);
  for (int c = 0; c < b; ++c) {
    if (members[c].conjugate) continue;
    values[c] = M[static_cast<std::size_t>(c) * b + c];
    if (!std::isfinite(values[c].real()) || !std::isfinite(values[c].imag())) return false;
    Complex* x = &vectors[static_cast<std::size_t>(c) * m];
    for (int r = 0; r < b; ++r) {
      const Complex y = Y[static_cast<std::size_t>(r) * b + c];
      if (y == Complex(0.0L)) continue;
      const Complex* v = &V[static_cast<std::size_t>(r) * n];
      for (int i = 0; i < m; ++i) x[i] += y * v[i];
    }
    long double norm = 0.0L;
    for (int i = 0; i < m; ++i) norm += members[c].pair ? std::norm(x[i]) : x[i].real() * x[i].real();
    if (!(norm > 0.0L) || !std::isfinite(norm)) return false;
    const long double scale = 1.0L / std::sqrt(norm);
    for (int i = 0; i < m; ++i) x[i] *= scale;
  }
  for (int c = 0; c < b; ++c) {
    const Member& u = members[c];
    if (u.conjugate) continue;
    const Complex* x = &vectors[static_cast<std::size_t>(c) * m];
    lambda[u.entry] = static_cast<double>(values[c].real());
    for (int i = 0; i < m; ++i) R[u.entry][i] = static_cast<double>(x[i].real());
    if (!u.pair) continue;
    // The pair keeps the member with the positive imaginary part first.
    const long double sign = values[c].imag() < 0.0L ? -1.0L : 1.0L;
    lambda[u.entry + 1] = static_cast<double>(sign * values[c].imag());
    for (int i = 0; i < m; ++i) R[u.entry + 1][i] = static_cast<double>(sign * x[i].imag());
  }
  return true;
}
