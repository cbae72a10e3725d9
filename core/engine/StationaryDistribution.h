#pragma once

#include "core/engine/LazyArrays.h"

// The stationary distribution of a chain of n states with rates k[i][j] from
// i to j, by the elimination of Grassmann, Taksar and Heyman: each step
// censors one state and adds non-negative numbers only, so every probability
// comes out accurate relative to its own size, however stiff the chain.
//
// The states are eliminated from the last one down; a state that cannot
// leave the states still in play (absorbing among them) is kept for later,
// so that chains with transient states are solved too.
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

  // Rates of the censored chains among the states still in play, by
  // position; the diagonal holds no meaning. Overwritten by every Solve.
  LazyMatrix<double> rates_;
  // The state at each position. Overwritten by every Solve.
  LazyVector<int> order_;
  // Exit rate of the state at each position towards the positions below it,
  // at the time it was eliminated. Overwritten by every Solve.
  LazyVector<double> exits_;
  // Unnormalised probabilities by position. Overwritten by every Solve.
  LazyVector<double> weights_;
};
