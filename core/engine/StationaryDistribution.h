#pragma once

#include "core/engine/LazyArrays.h"

// The stationary distribution of a chain of n states with rates k[i][j] from
// i to j, by the elimination of Grassmann, Taksar and Heyman: each step
// censors one state and adds non-negative numbers only, so every probability
// comes out accurate relative to its own size, however stiff the chain.
//
// The states are eliminated from the last one down; a state that cannot
// leave the states still in play (absorbing among them) is kept for later,
// so that chains with transient states are solved too. Each row keeps the
// span of columns that holds its rates, so the elimination of a sparse model
// costs by its links and the fill they make, not by the cube of its size.
class StationaryDistribution {
 public:
  // p (n entries) receives the distribution. False, with p untouched, when a
  // rate off the diagonal is negative or not finite, or when the chain has
  // no unique stationary distribution (two or more closed classes). The
  // diagonal of k is not read.
  bool Solve(int n, double** k, double* p);

 private:
  void Size(int n);
  void SwapPositions(int a, int b, int count);
  // Checks every rate off the diagonal, finds the largest and each row's span.
  bool ScanRates(int n, double** k, double& largest);
  // Finds the span of a row from its entries in rates_.
  void FindSpan(int row);
  // Widens the span of a row to cover [from, to), zeroing what it gains.
  void WidenSpan(int row, int from, int to);
  // Zeroes the entries outside the spans of the first count rows.
  void ClearOutsideSpans(int count);

  // Rates of the censored chains among the states still in play, by
  // position; the diagonal holds no meaning. Overwritten by every Solve.
  LazyMatrix<double> rates_;
  // Per position, the columns [spanBegin_, spanEnd_) hold every rate of its
  // row off the diagonal; entries of rates_ outside it hold no meaning.
  // Overwritten by every Solve; spans only widen, except where a swap of
  // positions finds them again.
  LazyVector<int> spanBegin_, spanEnd_;
  // The state at each position. Overwritten by every Solve.
  LazyVector<int> order_;
  // Exit rate of the state at each position towards the positions below it,
  // at the time it was eliminated. Overwritten by every Solve.
  LazyVector<double> exits_;
  // Unnormalised probabilities by position. Overwritten by every Solve.
  LazyVector<double> weights_;
};
