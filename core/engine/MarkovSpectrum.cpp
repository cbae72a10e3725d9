/*
 * Turns the rate matrix K of a Markov model into transition probabilities over a time step,
 * dwell-time components of a subset of states, and amplitudes of the eigen components for each
 * pair of states. A transition matrix is first sought by the spectral route that suits its
 * eigenvalues, then checked, and only if that fails computed as a matrix exponential. The methods
 * work in scratch arrays and factors owned by the object, so one call overwrites what another left
 * there. Those that take over the storage of the relaxation amplitudes therefore clear
 * amplitudesValid_.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/engine/EigenDecomposition.h"
#include "core/engine/Markov.h"
#include "core/engine/MatrixExponential.h"
#include "core/util/Alert.h"
#include "core/util/Bits.h"
#include "core/util/ForEachPackedTerm.h"
#include "core/util/NumberText.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Every transition matrix handed out has rows summing to 1 within this, and
// no entry further than this outside 0..1.
constexpr double kTransitionTolerance = 1e-12;
// Eigenvalues whose relative difference is within this are one repeated value.
constexpr double kRepeatTolerance = 1e-12;

// Eigenvectors of the selected states whose matrix is conditioned worse than
// this (a defective subset generator) give no amplitudes.
constexpr double kMaxSubsetBasisCondition = 1e8;
constexpr const char* kSingularSubsetVectors = "The eigenvectors of the selected states are singular";

}  // namespace

// C must not share storage with A or B: entries of C are written while A and B are still being
// read. A dimension below 1 leaves C untouched.
void MultiplyMatrices(double** C, double** A, double** B, int rows, int inner, int cols) {
  if (rows < 1 || inner < 1 || cols < 1) return;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      double v = 0.0;
      for (int k = 0; k < inner; ++k) v += A[i][k] * B[k][j];
      C[i][j] = v;
    }
}

// False means that a complex pair turned up, not that the solver failed. ComplexEigen is only set
// here, so a later all-real result does not clear it. Callers go on to use A, which therefore has
// to survive the solver.
bool Markov::CalcEigenvalues(int size, double** A, double* lambda) {
  assert(size >= 1 && size <= n && A != nullptr && lambda != nullptr);
  bool* isReal = IsReal;
  EigenvaluesReal(A, size, lambda, isReal);
  bool allReal = true;
  for (int j = 0; j < size; ++j) allReal = allReal && isReal[j];
  if (!allReal) ComplexEigen = true;
  return allReal;
}

// Fills the first m rows of out with unit vectors x that satisfy A x = 0, by elimination with full
// pivoting followed by back substitution. The caller supplies m, and the m rows never used as
// pivots are taken as zero. A is destroyed. For A = (-1 2; 1 -2) and m = 1 the pivot is the 2, its
// row becomes (-0.5 1), and setting the free unknown to 1 gives (1, 0.5) before scaling.
void Markov::NullSpace(int size, int m, double** A, double** out) {
  assert(size >= 1 && size <= n && m >= 0 && m <= size && A != nullptr && out != nullptr);
  int** lists = ColumnLists;
  int* pivotPosition = indices_;
  for (int c = 0; c < size; ++c) lists[size - 1][c] = c;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) out[r][c] = 0.0;
  // At step s, lists[s] holds the s + 1 columns not yet used by a pivot, and rows 0..s are the
  // ones not yet reduced. Columns are never moved, only dropped from the next list, so every list
  // stays available for the back substitution.
  for (int s = size - 1; s >= m; --s) {
    const int* list = lists[s];
    int rp = 0;
    int cp = 0;
    double largest = std::fabs(A[0][list[0]]);
    for (int r = 0; r <= s; ++r)
      for (int c = 0; c <= s; ++c)
        if (std::fabs(A[r][list[c]]) > largest) {
          largest = std::fabs(A[r][list[c]]);
          rp = r;
          cp = c;
        }
    const double pivot = A[rp][list[cp]];
    // The pivot is the largest entry left, so no entry of the divided row exceeds 1 in size and
    // the elimination magnifies rounding little.
    for (int c = 0; c <= s; ++c) A[rp][list[c]] /= pivot;
    if (rp != s)
      for (int c = 0; c <= s; ++c) std::swap(A[rp][list[c]], A[s][list[c]]);
    for (int r = 0; r < s; ++r) {
      const double f = A[r][list[cp]];
      if (f == 0.0) continue;
      for (int c = 0; c <= s; ++c) A[r][list[c]] -= A[s][list[c]] * f;
    }
    pivotPosition[s] = cp;
    // With m = 0 the loop runs down to s = 0, where there is no shorter list to write.
    if (s >= 1)
      for (int c = 0, d = 0; c <= s; ++c)
        if (c != cp) lists[s - 1][d++] = list[c];
  }
  if (m < 1) return;
  // The m columns that never held a pivot are the free unknowns. Each solution sets one of them to
  // 1 and leaves the others at 0, which makes the solutions independent.
  for (int r = 0; r < m; ++r) out[r][lists[m - 1][r]] = 1.0;
  for (int r = 0; r < m; ++r) {
    // Upward from m, because row s gives its pivot unknown in terms of the columns in lists[s -
    // 1], and these are either free or were solved at a smaller s.
    for (int s = m; s < size; ++s) {
      const int col = lists[s][pivotPosition[s]];
      double v = 0.0;
      for (int c = 0; c < s; ++c) v += out[r][lists[s - 1][c]] * A[s][lists[s - 1][c]];
      out[r][col] = -v;
    }
    double norm = 0.0;
    for (int c = 0; c < size; ++c) norm += out[r][c] * out[r][c];
    norm = std::sqrt(norm);
    for (int c = 0; c < size; ++c) out[r][c] /= norm;
  }
}

// P is good only when this returns true; a rejected attempt may already have written to it. A
// model of fewer than two states returns false without an alert.
bool Markov::CalcTransitionMatrix(double dt, double** P) {
  if (n < 2) return false;
  // The relaxation shares this storage.
  amplitudesValid_ = direct_ = false;
  // The comparisons are put so that a NaN fails them as well as a negative or infinite value. The
  // diagonal of K is not looked at.
  bool valid = dt >= 0.0 && dt <= std::numeric_limits<double>::max();
  for (int i = 0; i < n && valid; ++i)
    for (int j = 0; j < n && valid; ++j)
      valid = i == j || (K[i][j] >= 0.0 && K[i][j] <= std::numeric_limits<double>::max());
  if (!valid) {
    Alert("The transition matrix needs rates and a time step that are finite and not negative");
    return false;
  }
  if (SpectralTransitionMatrix(dt, P) && IsTransitionMatrix(P)) return true;
  BuildRowGenerator(n, K, rowGenerator_);
  if (TransitionExponential(rowGenerator_, n, dt, P) && IsTransitionMatrix(P)) return true;
  Alert("The transition matrix over a time step of " + NumberText(dt, 6) + " s could not be computed");
  return false;
}

// From the eigen decomposition where its vectors are well conditioned enough
// for the result to hold to the tolerance; false otherwise.
bool Markov::SpectralTransitionMatrix(double dt, double** P) {
  // Detailed balance makes the generator similar to a symmetric matrix, whose eigenvectors are
  // orthonormal and need no inversion. If that route declines, the general ones are not tried, and
  // the caller goes on to the exponential.
  if (steadyStateFound_ && HasDetailedBalance(n, K, PInf)) return SymmetricTransitionMatrix(dt, P);
  BuildGenerator(n, K, WorkGenerator);
  double* lambda = work_;
  if (!CalcEigenvalues(n, WorkGenerator, lambda)) return ComplexTransitionMatrix(dt, P);
  return RealTransitionMatrix(dt, lambda, P);
}

// P[i][j] = sqrt(pi_j / pi_i) sum_k U[k][i] e^(lambda_k dt) U[k][j] with U the
// orthonormal eigenvectors of the symmetric form; the factor magnifies the
// rounding of U where the steady state spans many decades.
bool Markov::SymmetricTransitionMatrix(double dt, double** P) {
  const double* p = PInf;
  const double spread = *std::max_element(p, p + n) / *std::min_element(p, p + n);
  // With n = 10 this gives up once the largest occupancy is about 2e5 times the smallest. An
  // occupancy of 0 makes the spread infinite and is turned away here, before root[i] is divided
  // by.
  if (n * kEpsilon * std::sqrt(spread) > kTransitionTolerance) return false;
  double** S = WorkGenerator;
  for (int i = 0; i < n; ++i) {
    double exit = 0.0;
    for (int j = 0; j < n; ++j)
      if (j != i) exit += K[i][j];
    S[i][i] = -exit;
    // Under detailed balance this equals K[i][j] sqrt(pi_i / pi_j): rates of 4 and 9 both become
    // 6. Taking the roots separately keeps the product of two extreme rates from overflowing or
    // underflowing.
    for (int j = i + 1; j < n; ++j) S[i][j] = S[j][i] = std::sqrt(K[i][j]) * std::sqrt(K[j][i]);
  }
  double* lambda = symmetricValues_;
  double** U = LeftVectors;
  if (!SymmetricEigenDecompose(S, n, lambda, U)) return false;
  double* root = rootP_;
  double* e = weights_;
  for (int i = 0; i < n; ++i) root[i] = std::sqrt(p[i]);
  for (int k = 0; k < n; ++k) e[k] = std::exp(lambda[k] * dt);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double v = 0.0;
      for (int k = 0; k < n; ++k) v += U[k][i] * e[k] * U[k][j];
      P[i][j] = root[j] / root[i] * v;
    }
  return true;
}

// The sort puts equal eigenvalues next to each other, which the grouping below relies on.
// WorkGenerator must still hold QT.
bool Markov::RealTransitionMatrix(double dt, double* lambda, double** P) {
  std::sort(lambda, lambda + n, std::greater<double>());
  double scale = 0.0;
  for (int k = 0; k < n; ++k) scale = std::fmax(scale, std::fabs(lambda[k]));
  // Eigenvalues this close are one repeated eigenvalue to rounding: each
  // group gets the null space of its shifted generator as eigenvectors.
  const double indistinct = 8.0 * n * kEpsilon * scale;
  // The second bound matters for values small beside the largest one: with n = 4 and a scale of
  // 1000 it is about 7e-12, so -1 and -1 - 5e-12 count as equal although their relative difference
  // exceeds 1e-12.
  auto close = [indistinct](double a, double b) {
    return std::fabs(a - b) <= std::fmax(kRepeatTolerance * std::fmax(std::fabs(a), std::fabs(b)), indistinct);
  };
  // Rows of V: the eigenvectors of QT, one group at a time, and each group's
  // mean eigenvalue for all its members.
  double** V = Amplitudes;
  double** G = WorkGenerator;
  double** shifted = WorkReduced;
  double** null = NullVectors;
  double* e = weights_;
  for (int start = 0; start < n;) {
    const double g = lambda[start];
    int count = 1;
    double sum = g;
    while (start + count < n && close(lambda[start + count], g)) sum += lambda[start + count++];
    // Built afresh for each group, since NullSpace destroys its input.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) shifted[i][j] = G[i][j] - (i == j ? g : 0.0);
    NullSpace(n, count, shifted, null);
    const double growth = std::exp(sum / count * dt);
    for (int r = 0; r < count; ++r) {
      for (int j = 0; j < n; ++j) V[start + r][j] = null[r][j];
      e[start + r] = growth;
    }
    start += count;
  }
  // Groups with fewer true eigenvectors than members leave V close to singular, and the condition
  // test turns them away. For n = 10 the reciprocal condition must be at least about 2.2e-3.
  if (!factors_.Factor(V, n, false) || n * kEpsilon / factors_.ReciprocalCondition() > kTransitionTolerance)
    return false;
  // P = V^-1 diag(e) V.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) P[i][j] = e[i] * V[i][j];
  factors_.Solve(P, n);
  return true;
}

// exp(Q dt) in row form from the complex eigen decomposition of QT; WorkGenerator holds QT.
bool Markov::ComplexTransitionMatrix(double dt, double** P) {
  complex* mu = valuesC_;
  complex** V = WorkColumnsC;
  complex** X = WorkRowsC;
  if (!EigenDecomposeWithVectors(WorkGenerator, n, mu, V, flags_)) return false;
  if (!factors_.Factor(V, n, false) || n * kEpsilon / factors_.ReciprocalCondition() > kTransitionTolerance)
    return false;
  for (int k = 0; k < n; ++k) {
    const complex e = std::exp(mu[k] * dt);
    for (int j = 0; j < n; ++j) X[k][j] = e * V[k][j];
  }
  factors_.Solve(X, n);
  // Conjugate pairs contribute conjugate terms, so the imaginary parts cancel up to rounding and
  // only the real ones are kept.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) P[i][j] = X[i][j].real();
  return true;
}

// Both tests are negated comparisons so that a NaN entry or sum is rejected too.
bool Markov::IsTransitionMatrix(double** P) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
      const double v = P[i][j];
      if (!(v >= -kTransitionTolerance && v <= 1.0 + kTransitionTolerance)) return false;
      sum += v;
    }
    if (!(std::fabs(sum - 1.0) <= kTransitionTolerance)) return false;
  }
  return true;
}

// Gives the time spent in the states of mask as a sum of exponentials, with amplitudes that add up
// to 1 over the real parts. PInf must hold the steady state when more than one state is selected.
// The mask must leave at least one state out, since a dwell begins by entering from outside.
bool Markov::CalcSubsetDwellTimes(int mask, double* rates, double* amps, bool* isReal) {
  int* selected = indices_;
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (IsBitSet(i, static_cast<unsigned int>(mask))) selected[m++] = i;
  if (m == 0) {
    Alert("No state selected");
    return false;
  }
  if (m >= n) {
    Alert("Too many states selected");
    return false;
  }
  auto exitRate = [this](int a) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += K[a][j];
    return sum;
  };
  if (m == 1) {
    rates[0] = exitRate(selected[0]);
    amps[0] = 1.0;
    isReal[0] = true;
    return true;
  }
  double** S = WorkGenerator;
  // Transposed, so that S acts on a column of occupancies: S[r][c] is the rate from c into r. The
  // diagonal counts exits to all states, also those outside the subset, and so probability drains
  // away.
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < m; ++c)
      S[r][c] = r == c ? -exitRate(selected[r]) : K[selected[c]][selected[r]];
  double** R = Amplitudes;
  if (!EigenDecomposeRealWithVectors(S, m, rates, R, WorkInverse, isReal)) return false;
  bool allReal = true;
  for (int k = 0; k < m; ++k) allReal = allReal && isReal[k];

  // Entry distribution from the steady state, and S applied to it.
  double* phi = work_;
  double sum = 0.0;
  for (int r = 0; r < m; ++r) {
    double v = 0.0;
    for (int j = 0; j < n; ++j) {
      bool inside = false;
      for (int q = 0; q < m && !inside; ++q) inside = selected[q] == j;
      // Only the flow from outside states starts a dwell; moves within the subset continue one.
      if (!inside) v += K[j][selected[r]] * PInf[j];
    }
    phi[r] = v;
    sum += v;
  }
  double* sPhi = start_;
  for (int r = 0; r < m; ++r) phi[r] /= sum;
  for (int r = 0; r < m; ++r) {
    double v = 0.0;
    for (int c = 0; c < m; ++c) v += S[r][c] * phi[c];
    sPhi[r] = v;
  }

  // With V the eigenvectors as columns, the weight of component k is
  // -(sum_i V[i][k]) y_k with V y = S phi, divided by its eigenvalue. The
  // factors take the place of the relaxation's.
  basis_ = Basis::None;
  amplitudesValid_ = false;
  if (allReal) {
    double* y = sPhi;
    if (!factors_.Factor(R, m, true) || factors_.ReciprocalCondition() * kMaxSubsetBasisCondition < 1.0) {
      Alert(kSingularSubsetVectors);
      return false;
    }
    factors_.Solve(y);
    double total = 0.0;
    for (int k = 0; k < m; ++k) {
      double column = 0.0;
      for (int i = 0; i < m; ++i) column += R[k][i];
      // Negated first, because the next line divides by the positive rate.
      rates[k] = -rates[k];
      amps[k] = -column * y[k] / rates[k];
      total += amps[k];
    }
    for (int k = 0; k < m; ++k) amps[k] /= total;
    return true;
  }

  ComplexEigen = true;
  complex* mu = valuesC_;
  complex** rows = WorkRowsC;
  ForEachPackedTerm(
      m, isReal,
      [&](int k) {
        mu[k] = complex(rates[k], 0.0);
        for (int i = 0; i < m; ++i) rows[k][i] = complex(R[k][i], 0.0);
      },
      [&](int k) {
        mu[k] = complex(rates[k], rates[k + 1]);
        mu[k + 1] = std::conj(mu[k]);
        for (int i = 0; i < m; ++i) {
          rows[k][i] = complex(R[k][i], R[k + 1][i]);
          rows[k + 1][i] = std::conj(rows[k][i]);
        }
      });
  if (!factors_.Factor(rows, m, true) || factors_.ReciprocalCondition() * kMaxSubsetBasisCondition < 1.0) {
    Alert(kSingularSubsetVectors);
    return false;
  }
  complex* y = workC_;
  for (int i = 0; i < m; ++i) y[i] = sPhi[i];
  factors_.Solve(y);
  complex* a = y;
  complex total = 0.0;
  for (int k = 0; k < m; ++k) {
    complex column = 0.0;
    for (int i = 0; i < m; ++i) column += rows[k][i];
    // The sign is opposite to that in the real branch, which divides by the negated eigenvalue;
    // dividing by the total cancels it.
    a[k] = -column * y[k] / mu[k];
    total += a[k];
  }
  for (int k = 0; k < m; ++k) a[k] /= total;
  ForEachPackedTerm(
      m, isReal,
      [&](int k) {
        amps[k] = a[k].real();
        rates[k] = -rates[k];
      },
      [&](int k) {
        // A conjugate pair becomes a cosine and a sine amplitude: a[k] = 0.3 + 0.1i gives 0.6 and
        // -0.2, for e^(-rate t) (0.6 cos bt - 0.2 sin bt). rates[k + 1] keeps b, the imaginary
        // part, unnegated.
        amps[k] = a[k].real() + a[k + 1].real();
        amps[k + 1] = a[k + 1].imag() - a[k].imag();
        rates[k] = -rates[k];
      });
  return true;
}

// T[i][j][k] is the amplitude of component k in the probability of being in state i after starting
// in j. False can mean either complex eigenvalues or singular eigenvectors; in the latter case
// rates and imag are NaN and T is not filled.
bool Markov::CalcComplexEigen(double*** T, bool* isReal, double* rates, double* imag) {
  if (n < 2) return true;
  double** G = SpectralGenerator;
  complex* mu = EigenvaluesC;
  complex** V = EigenvectorsC;
  BuildGenerator(n, K, G);
  EigenDecomposeWithVectors(G, n, mu, V, isReal);
  bool allReal = true;
  for (int k = 0; k < n; ++k) allReal = allReal && isReal[k];

  // The eigenvalue nearest 0 goes last, the later ones move up in order.
  int smallest = 0;
  for (int k = 1; k < n; ++k)
    if (ComplexModulus(mu[k]) < ComplexModulus(mu[smallest])) smallest = k;
  // Neighbour swaps keep the others in order, so -5, 0, -2 becomes -5, -2, 0 and conjugate pairs
  // stay adjacent, as the packed loops need. Values, flags and vectors have to move together.
  for (int k = smallest; k + 1 < n; ++k) {
    std::swap(mu[k], mu[k + 1]);
    std::swap(isReal[k], isReal[k + 1]);
    std::swap_ranges(V[k], V[k] + n, V[k + 1]);
  }
  for (int k = 0; k < n; ++k) {
    rates[k] = std::fabs(mu[k].real());
    imag[k] = mu[k].imag();
    IsReal[k] = isReal[k];
  }
  basis_ = Basis::None;
  amplitudesValid_ = false;
  if (!factors_.Factor(V, n, false)) {
    Alert("The eigenvectors of the generator are singular");
    for (int k = 0; k < n; ++k) rates[k] = imag[k] = std::numeric_limits<double>::quiet_NaN();
    return false;
  }
  complex** Vinv = EigenvectorsCInverse;
  // Solving against the identity yields the inverse of V, whose columns pair with the rows of V in
  // the amplitudes.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) Vinv[i][j] = i == j ? 1.0 : 0.0;
  factors_.Solve(Vinv, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      ForEachPackedTerm(
          n, isReal, [&](int k) { T[i][j][k] = (Vinv[j][k] * V[k][i]).real(); },
          [&](int k) {
            const complex u = Vinv[j][k] * V[k][i];
            const complex next = Vinv[j][k + 1] * V[k + 1][i];
            T[i][j][k] = u.real() + next.real();
            T[i][j][k + 1] = next.imag() - u.imag();
          });
  return allReal;
}

// Works from the current K and overwrites QT and Reduced, so solvedRatesKept_ is cleared along
// with them.
bool Markov::IsDefective() {
  if (n < 2) return false;
  BuildGenerator(n, K, QT);
  solvedRatesKept_ = false;
  BuildReducedMatrix(n, QT, Reduced);
  return IsDefectiveMatrix(Reduced, n - 1);
}
