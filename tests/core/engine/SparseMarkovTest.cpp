/*
 * Tests the sparse routines for steady states on small three-state chains, together with the store
 * that owns their arrays and a sign comparison. SparseChain turns a dense rate table into the two
 * arrays that the solver, the product and the element lookup all read. Steady states are compared
 * with a hand-derived distribution, and refused calls must leave their output or the store as it
 * was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/engine/HaveSameSign.h"
#include "core/engine/SparseMarkov.h"
#include "platform/testing/ScriptedServices.h"

namespace {

// The generator of the rates k[from][to] in row-indexed sparse form, column
// form: row = destination.
struct SparseChain {
  // The first n values are the diagonal, minus each state's total exit rate; values[n] only fills
  // a slot. Off-diagonal rates start at n + 1, and those of row i occupy indices[i] up to but not
  // including indices[i + 1]. For kCycle, values is {-1, -2, -4, 0, 4, 1, 2} and indices is {4, 5,
  // 6, 7, 2, 0, 1}.
  std::vector<double> values;
  std::vector<int> indices;

  explicit SparseChain(const std::vector<std::vector<double>>& k) {
    const int n = static_cast<int>(k.size());
    values.assign(static_cast<std::size_t>(n + 1), 0.0);
    indices.assign(static_cast<std::size_t>(n + 1), 0);
    indices[0] = n + 1;
    for (int to = 0; to < n; ++to) {
      for (int from = 0; from < n; ++from) {
        if (from == to || k[from][to] == 0.0) continue;
        values.push_back(k[from][to]);
        indices.push_back(from);
        // Each rate leaving a state is subtracted from that state's diagonal, so every column of
        // the generator sums to zero.
        values[from] -= k[from][to];
      }
      indices[to + 1] = static_cast<int>(values.size());
    }
  }
};

// A cycle 0 -> 1 -> 2 -> 0 left at rates 1, 2 and 4.
const std::vector<std::vector<double>> kCycle = {{0, 1, 0}, {0, 0, 2}, {4, 0, 0}};

// k01 = 1, k02 = 0.5, k10 = 3, k12 = 2, k20 = 1, k21 = 4; the King-Altman
// spanning-tree sums give p proportional to 17, 7 and 4.5.
const std::vector<std::vector<double>> kReversible = {{0, 1, 0.5}, {3, 0, 2}, {1, 4, 0}};
// The divisor is 17 + 7 + 4.5 = 28.5, which makes the probabilities sum to 1.
const std::vector<double> kReversibleSteadyState = {17 / 28.5, 7 / 28.5, 4.5 / 28.5};

TEST(SparseSolver, ConvergesToSteadyStateAndReportsFailureOtherwise) {
  SparseChain chain(kReversible);
  struct Case {
    int itmax;
    double tol;
    bool solved;
  };
  // No iterations, a negative count, or a tolerance not met within 999 iterations must report
  // failure. Tolerance 0 with five iterations must report success, but its result is not compared
  // with the steady state.
  for (const Case& c : {Case{100000, 1e-12, true}, Case{0, 1e-12, false}, Case{999, 1e-300, false},
                        Case{-1, 1e-12, false}, Case{5, 0.0, true}}) {
    SCOPED_TRACE(c.itmax);
    std::vector<double> x(3, -1.0), work(3);
    EXPECT_EQ(SolveSparseSteadyStateIterative(3, chain.values.data(), chain.indices.data(), nullptr, x.data(),
                                              work.data(), c.itmax, c.tol),
              c.solved);
    if (c.tol > 0.0 && c.solved) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], kReversibleSteadyState[i], 1e-12);
    }
  }
}

// State 2 is entered but never left, so its diagonal entry is 0. The refusal must come before x is
// written, which the -1 markers show.
TEST(SparseSolver, StateWithoutExitIsRefused) {
  SparseChain chain({{0, 1, 0}, {0, 0, 2}, {0, 0, 0}});
  std::vector<double> x(3, -1.0), work(3);
  EXPECT_FALSE(SolveSparseSteadyStateIterative(3, chain.values.data(), chain.indices.data(), nullptr,
                                               x.data(), work.data(), 1000, 1e-12));
  EXPECT_EQ(x, std::vector<double>(3, -1.0));
}

TEST(SparseSolver, MultiplyAndElementReadTheStorage) {
  // The product is {399, -19, -380}; it sums to zero because the columns of the generator do.
  SparseChain chain(kCycle);
  const std::vector<double> x = {1, 10, 100};
  std::vector<double> b(3, 7.0);
  ASSERT_TRUE(SparseMultiply(chain.values.data(), chain.indices.data(), x.data(), b.data(), 3));
  // Column form: (A x)[to] = sum over from of k[from][to] x[from] - exit(to) x[to].
  EXPECT_EQ(b, (std::vector<double>{400 - 1, 1 - 20, 20 - 400}));
  // The storage describes three states, as indices[0] is 4, so a call for two must fail and leave
  // the output alone.
  std::vector<double> untouched(2, 7.0);
  EXPECT_FALSE(SparseMultiply(chain.values.data(), chain.indices.data(), x.data(), untouched.data(), 2));
  EXPECT_EQ(untouched, std::vector<double>(2, 7.0));

  struct Case {
    int i, j;
    double value;
  };
  // i is the destination and j the source: (0, 2) reads the rate 4 from state 2 to state 0. The
  // pair (0, 1) is not stored and reads as 0.
  for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{0, 2, 4}, Case{0, 1, 0}, Case{2, 2, -4}})
    EXPECT_EQ(GetSparseElement(c.i, c.j, chain.values.data(), chain.indices.data()), c.value);

  // A null second array compares with zero, giving |-5| = 5; against d the differences are 1, 4
  // and 0.
  const double a[] = {1, -5, 2}, d[] = {2, -1, 2};
  EXPECT_EQ(GetMaxAbsDifference(3, a, nullptr), 5.0);
  EXPECT_EQ(GetMaxAbsDifference(3, a, d), 4.0);
  EXPECT_EQ(GetMaxAbsDifference(0, a, d), 0.0);
}

TEST(SparseStore, SizingRefusalsKeepTheStore) {
  ScopedScriptedServices services;
  SparseMarkov store;
  ASSERT_TRUE(store.SetNStatesAndNRatesMarkov(4, 6));
  double* values = store.Values.get();
  // A smaller size must reuse the block already held, so the pointer stays the same.
  ASSERT_TRUE(store.SetNStatesAndNRatesMarkov(3, 5));
  EXPECT_EQ(store.Values.get(), values);
  struct Case {
    int nStates, nRates;
    const char* message;
  };
  for (const Case& c : {Case{1, 5, "NStates < 2 in SparseMarkov::SetNStatesAndNRatesMarkov"},
                        Case{3, 0, "NRates < 1 in SparseMarkov::SetNStatesAndNRatesMarkov"}}) {
    services->boxes.clear();
    EXPECT_FALSE(store.SetNStatesAndNRatesMarkov(c.nStates, c.nRates));
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].text, c.message);
    EXPECT_EQ(store.NStates, 3);
    EXPECT_EQ(store.NRates, 5);
  }
  // After Free the store must refuse to solve, yet accept a new size and allocate again.
  store.Free();
  EXPECT_EQ(store.Values, nullptr);
  EXPECT_EQ(store.X, nullptr);
  EXPECT_FALSE(store.Solve(1e-12, 100));
  EXPECT_TRUE(store.SetNStatesAndNRatesMarkov(3, 5));
  EXPECT_NE(store.Values, nullptr);
}

TEST(HaveSameSign, OppositeSignsInAnyPairFail) {
  struct Case {
    std::vector<double> a, b;
    int n;
    bool same;
  };
  // Zero agrees with either sign, as in the pair 0 and 5. Only the first n pairs count, so 2
  // against -2 goes unnoticed at n = 1, and n = 0 is true.
  for (const Case& c :
       {Case{{1, -2}, {3, -1}, 2, true}, Case{{1, 2}, {1, -2}, 2, false}, Case{{0, -2}, {5, -1}, 2, true},
        Case{{1, 2}, {1, -2}, 1, true}, Case{{-1}, {1}, 0, true}})
    EXPECT_EQ(HaveSameSign(c.a.data(), c.b.data(), c.n), c.same);
}

}  // namespace
