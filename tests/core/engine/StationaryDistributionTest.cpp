#include "core/engine/StationaryDistribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/LongDoubleReference.h"

namespace {

LongRates Longer(const Rates& k) {
  LongRates out(k.size(), std::vector<long double>(k.size()));
  for (std::size_t i = 0; i < k.size(); ++i)
    for (std::size_t j = 0; j < k.size(); ++j) out[i][j] = k[i][j];
  return out;
}

// Every probability within tolerance of the reference, relative to its own size.
void ExpectRelativelyClose(const std::vector<double>& p, const std::vector<long double>& reference, double tolerance,
                           const char* name) {
  ASSERT_EQ(p.size(), reference.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const long double error = std::fabs(static_cast<long double>(p[i]) - reference[i]);
    EXPECT_LE(static_cast<double>(error / reference[i]), tolerance) << name << " state " << i << ": " << p[i];
  }
}

// The nicotinic mechanism of Colquhoun and Hawkes (1982) at agonist
// concentration c: AR*, A2R*, A2R, AR, R.
Rates CH82(double c) {
  Rates k(5, std::vector<double>(5, 0.0));
  k[0][1] = 5e8 * c;
  k[0][3] = 3000.0;
  k[1][0] = 2.0 / 3.0;
  k[1][2] = 500.0;
  k[2][1] = 15000.0;
  k[2][3] = 4000.0;
  k[3][0] = 15.0;
  k[3][2] = 5e8 * c;
  k[3][4] = 2000.0;
  k[4][3] = 1e8 * c;
  return k;
}

class StationaryDistributionTest : public ::testing::Test {
 protected:
  std::vector<double> Solve(const Rates& k) {
    LoadRates(m, k);
    EXPECT_TRUE(m.SetRates(m.K));
    std::vector<double> p(k.size(), -1.0);
    EXPECT_TRUE(m.GetSteadyState(p.data()));
    return p;
  }

  ScopedScriptedServices services;
  Markov m;
};

TEST_F(StationaryDistributionTest, StiffChainsAreAccurateInEveryProbability) {
  struct Case {
    const char* name;
    Rates k;
  };
  const Case cases[] = {
      // Exact: (0.4975, 0.4975, 0.004975); the small one once came out negative.
      {"stiff chain", {{0, 1e8, 0}, {1e8, 0, 1e-8}, {0, 1e-6, 0}}},
      {"CH82 at 1 nM", CH82(1e-9)},
      {"CH82 at 100 uM", CH82(1e-4)},
      // Driven round a cycle with rates over sixteen decades.
      {"stiff cycle", {{0, 1e8, 0, 1e-3}, {1e-8, 0, 1e5, 0}, {0, 1e-2, 0, 1e-7}, {1e6, 0, 1e-4, 0}}},
  };
  for (const Case& c : cases) ExpectRelativelyClose(Solve(c.k), ReferenceStationary(Longer(c.k)), 1e-12, c.name);
  const auto p = Solve(cases[0].k);
  EXPECT_NEAR(p[2], 1.0 / 201.0, 1e-15);
}

TEST_F(StationaryDistributionTest, RandomChainsOverManyDecadesStayPositiveAndAccurate) {
  std::mt19937 random(15);
  std::uniform_real_distribution<double> decades(-8.0, 8.0);
  std::uniform_int_distribution<int> size(3, 9);
  std::bernoulli_distribution present(0.5);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = size(random);
    Rates k(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (j == (i + 1) % n || (i != j && present(random))) k[i][j] = std::pow(10.0, decades(random));
    ExpectRelativelyClose(Solve(k), ReferenceStationary(Longer(k)), 1e-12, "random chain");
  }
}

// Large sparse models, whose eliminations stay within the columns that hold
// rates and the fill they make: a ring with a few random links, a grid and a
// star, over many decades.
TEST_F(StationaryDistributionTest, SparseModelsAreAccurateInEveryProbability) {
  std::mt19937 random(38);
  std::uniform_real_distribution<double> decades(-6.0, 6.0);
  std::uniform_int_distribution<int> state(0, 59);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 60;
    Rates k(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) k[i][(i + 1) % n] = std::pow(10.0, decades(random));
    for (int link = 0; link < 30; ++link) {
      const int i = state(random), j = state(random);
      if (i != j) k[i][j] = std::pow(10.0, decades(random));
    }
    ExpectRelativelyClose(Solve(k), ReferenceStationary(Longer(k)), 1e-12, "sparse ring");
  }
  const int rows = 6, columns = 7, n = rows * columns;
  Rates grid(n, std::vector<double>(n, 0.0)), star(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; ++i) {
    if ((i + 1) % columns != 0) {
      grid[i][i + 1] = std::pow(10.0, decades(random));
      grid[i + 1][i] = std::pow(10.0, decades(random));
    }
    if (i + columns < n) {
      grid[i][i + columns] = std::pow(10.0, decades(random));
      grid[i + columns][i] = std::pow(10.0, decades(random));
    }
    if (i > 0) {
      star[0][i] = std::pow(10.0, decades(random));
      star[i][0] = std::pow(10.0, decades(random));
    }
  }
  ExpectRelativelyClose(Solve(grid), ReferenceStationary(Longer(grid)), 1e-12, "grid");
  ExpectRelativelyClose(Solve(star), ReferenceStationary(Longer(star)), 1e-12, "star");
}

TEST_F(StationaryDistributionTest, TransientStatesGetZeroAndSeparateClassesAreRefused) {
  // 0 -> 1 -> 2, all time ends in 2.
  EXPECT_EQ(Solve({{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}), (std::vector<double>{0.0, 0.0, 1.0}));
  // The closed class {0, 1} below the transient state 2.
  const auto p = Solve({{0, 1, 0}, {3, 0, 0}, {2, 0, 0}});
  EXPECT_NEAR(p[0], 0.75, 1e-15);
  EXPECT_NEAR(p[1], 0.25, 1e-15);
  EXPECT_EQ(p[2], 0.0);
  // Transient states 0..4 below a ring of 20: the ring's last state left
  // is absorbing among the positions still in play, so a transient one is
  // eliminated in its place.
  Rates feeders(25, std::vector<double>(25, 0.0));
  for (int i = 5; i < 25; ++i) feeders[i][i == 24 ? 5 : i + 1] = 3.0;
  for (int i = 0; i < 5; ++i) feeders[i][7 + 3 * i] = 1.0 + i;
  const auto ring = Solve(feeders);
  for (int i = 0; i < 25; ++i) EXPECT_NEAR(ring[i], i < 5 ? 0.0 : 0.05, 1e-15) << i;

  StationaryDistribution solver;
  double out[3] = {-1.0, -1.0, -1.0};
  const std::vector<Rates> refused = {
      {{0, 1, 1}, {0, 0, 0}, {0, 0, 0}},    // two absorbing states
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}},    // two separate groups
      {{0, -1, 0}, {1, 0, 1}, {0, 1, 0}},   // a negative rate
      {{0, 1, 0}, {1, 0, std::numeric_limits<double>::infinity()}, {0, 1, 0}},
  };
  for (const Rates& k : refused) {
    std::vector<std::vector<double>> rows = k;
    std::vector<double*> K;
    for (auto& row : rows) K.push_back(row.data());
    EXPECT_FALSE(solver.Solve(3, K.data(), out));
    EXPECT_EQ(out[0], -1.0);
  }
}

}  // namespace
