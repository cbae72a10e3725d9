/*
 * Finds the steady state of a Markov chain from its sparse generator by repeated sweeps over the
 * rows. The class owns the arrays: they are sized first, then filled from outside through the
 * public members, and Solve hands them to the free function that iterates. B serves as scratch for
 * the residual, not as a right-hand side. The helpers below work on the same storage scheme and
 * keep no state.
 */
#include "core/engine/SparseMarkov.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/util/Alert.h"

SparseMarkov::~SparseMarkov() { Free(); }

bool SparseMarkov::SetNStatesAndNRatesMarkov(int nStates, int nRates) {
  if (nStates < 2) {
    Alert("NStates < 2 in SparseMarkov::SetNStatesAndNRatesMarkov");
    return false;
  }
  if (nRates < 1) {
    Alert("NRates < 1 in SparseMarkov::SetNStatesAndNRatesMarkov");
    return false;
  }
  // In use are the diagonals, a gap at nStates in Values beside the end mark in Indices, and the
  // rates: 3 states and 4 rates take positions 0 to 7, and 10 are reserved. Arrays that are kept
  // hold their old contents.
  const int entries = 2 * nStates + nRates;
  if (entries > entryCapacity_ || !Values) {
    Values.reset(new double[static_cast<std::size_t>(entries)]());
    Indices.reset(new int[static_cast<std::size_t>(entries)]());
    entryCapacity_ = entries;
  }
  if (nStates > stateCapacity_ || !X) {
    X.reset(new double[static_cast<std::size_t>(nStates)]());
    B.reset(new double[static_cast<std::size_t>(nStates)]());
    stateCapacity_ = nStates;
  }
  NStates = nStates;
  NRates = nRates;
  return true;
}

bool SparseMarkov::Solve(double tol, int itmax) {
  if (!Values || !X) return false;
  assert(NStates <= stateCapacity_ && 2 * NStates + NRates <= entryCapacity_);
  return SolveSparseSteadyStateIterative(NStates, Values.get(), Indices.get(), nullptr, X.get(), B.get(),
                                         itmax, tol);
}

void SparseMarkov::Free() {
  Values.reset();
  Indices.reset();
  X.reset();
  B.reset();
  entryCapacity_ = stateCapacity_ = 0;
}

namespace {

bool ResidualBelow(int n, const double* sa, const int* ija, const double* x, double* work, double tol) {
  SparseMultiply(sa, ija, x, work, n);
  const double scale = GetMaxAbsDifference(n, x, nullptr) * GetMaxAbsDifference(n, sa, nullptr);
  const double residual = GetMaxAbsDifference(n, work, nullptr);
  // A zero residual passes by itself, since with a zero scale the strict comparison would fail.
  return residual == 0.0 || residual < tol * scale;
}

}  // namespace

bool SolveSparseSteadyStateIterative(int n, const double* sa, const int* ija, const double* b, double* x,
                                     double* work, int itmax, double tol) {
  if (n < 1) return false;
  assert(sa && ija && x && work);
  assert(ija[0] == n + 1);
  // The sweep divides by the diagonal, so a state without an exit is refused before x is written.
  for (int i = 0; i < n; ++i)
    if (sa[i] == 0.0) return false;
  for (int i = 0; i < n; ++i) x[i] = 1.0 / n;
  int sinceCheck = 0;
  for (int pass = 0; pass <= itmax; ++pass) {
    if (++sinceCheck > 1000) {
      sinceCheck = 0;
      if (tol > 0.0 && ResidualBelow(n, sa, ija, x, work, tol)) return true;
    }
    for (int i = 0; i < n; ++i) {
      double sum = b ? b[i] : 0.0;
      // x is updated in place, so later rows already see the new values. With rates 2 from state 0
      // to 1 and 1 back, (0.5, 0.5) becomes (0.25, 0.5), and scaling gives the exact (1/3, 2/3).
      for (int k = ija[i]; k < ija[i + 1]; ++k) sum -= sa[k] * x[ija[k]];
      x[i] = sum / sa[i];
    }
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
      if (x[i] < 0.0) x[i] = 0.0;
      total += x[i];
    }
    // With b null the equations fix x only up to a factor, hence the scaling to sum 1. The negated
    // test also catches NaN.
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    for (int i = 0; i < n; ++i) x[i] /= total;
  }
  return tol <= 0.0 || ResidualBelow(n, sa, ija, x, work, tol);
}

bool SparseMultiply(const double* sa, const int* ija, const double* x, double* b, int n) {
  assert(sa && ija && x && b);
  if (ija[0] != n + 1) return false;
  for (int i = 0; i < n; ++i) {
    double sum = sa[i] * x[i];
    for (int k = ija[i]; k < ija[i + 1]; ++k) sum += sa[k] * x[ija[k]];
    b[i] = sum;
  }
  return true;
}

double GetSparseElement(int i, int j, const double* sa, const int* ija) {
  assert(i >= 0 && j >= 0 && i < ija[0] - 1 && j < ija[0] - 1);
  if (i == j) return sa[i];
  for (int k = ija[i]; k < ija[i + 1]; ++k)
    if (ija[k] == j) return sa[k];
  return 0.0;
}

double GetMaxAbsDifference(int n, const double* a, const double* b) {
  assert(n <= 0 || a);
  double largest = 0.0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, std::fabs(b ? a[i] - b[i] : a[i]));
  return largest;
}
