#pragma once

#include <memory>

// Generator of a Markov chain in row-indexed sparse storage, column form
// (row = destination, column = source). Values[i], i < NStates, is the
// diagonal of row i; Indices[0] = NStates + 1 and the off-diagonal entries of
// row i occupy positions Indices[i] .. Indices[i+1]-1, each with its column
// in Indices and its rate in Values.
class SparseMarkov {
 public:
  SparseMarkov() = default;
  ~SparseMarkov();
  SparseMarkov(const SparseMarkov&) = delete;
  SparseMarkov& operator=(const SparseMarkov&) = delete;

  // Sizes the store, keeping arrays that are large enough. Refuses, with a
  // message and changing nothing, fewer than 2 states or 1 rate.
  bool SetNStatesAndNRatesMarkov(int nStates, int nRates);
  // Steady state into X; tol is relative to the largest exit rate.
  bool Solve(double tol, int itmax);
  void Free();

  std::unique_ptr<double[]> Values;
  std::unique_ptr<int[]> Indices;
  std::unique_ptr<double[]> X;
  int NStates = 0;
  int NRates = 0;
  std::unique_ptr<double[]> B;

 private:
  int entryCapacity_ = 0;
  int stateCapacity_ = 0;
};

// Gauss-Seidel iteration of A x = b (b null: 0) for a probability vector x,
// starting from the uniform one. Every 1000 passes the residual max|A x|,
// relative to max|x| and to the largest exit rate max|diagonal|, is tested
// against tol. False when a diagonal entry is 0 or the residual has not come
// below tol within itmax + 1 passes; with tol <= 0 the passes always run to
// the end and the result is true.
bool SolveSparseSteadyStateIterative(int n, const double* sa, const int* ija, const double* b, double* x,
                                     double* work, int itmax, double tol);
// b = A x; false, b untouched, when ija[0] != n + 1.
bool SparseMultiply(const double* sa, const int* ija, const double* x, double* b, int n);
double GetSparseElement(int i, int j, const double* sa, const int* ija);
// max |a[i] - b[i]| over i < n, |a[i]| when b is null.
double GetMaxAbsDifference(int n, const double* a, const double* b);
