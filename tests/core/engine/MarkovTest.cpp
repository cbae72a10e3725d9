/*
 * Checks the Markov solver against closed forms, an independent reference and identities that
 * transition probabilities must obey. A test loads rates into K and calls SetRates, which solves
 * the steady state and the relaxation. PrepareJump then fixes the starting distribution that
 * GetProbabilities and GetProbabilitiesAt work from, while PrepareAutocovariance does the same for
 * CalcAutocovariance. Because the solver keeps state between calls, several tests change K, fail a
 * solve or restore a saved solution, and then check which answers still hold. Refused input must
 * return false or raise a message box that the scripted services record.
 */
#include "core/engine/Markov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// k01 = 3, k10 = 1: p = (1/4, 3/4), tau = 1/4.
const Rates kTwo = {{0, 3}, {1, 0}};
// Entry [i][j] is the rate from state i to state j. Detailed balance gives p1 = 2 p0 and p2 = 6
// p1, so p = (1/15, 2/15, 12/15); the nonzero eigenvalues are -1.5 and -5.
const Rates kChain = {{0, 2, 0}, {1, 0, 3}, {0, 0.5, 0}};
// A one-way cycle: eigenvalues 0 and -3 +- i sqrt(2).
const Rates kCycle = {{0, 1, 0}, {0, 0, 2}, {3, 0, 0}};

struct Named {
  const char* name;
  Rates k;
};
// The order matters: the autocovariance test reads the solver after its loop and expects the cycle
// to be the chain still loaded.
const Named kChains[] = {{"chain", kChain}, {"cycle", kCycle}};

class MarkovTest : public ::testing::Test {
 protected:
  // Declared before m, so the services are in place when the solver is constructed and outlive it.
  // Tests read the recorded message boxes through this member.
  ScopedScriptedServices services;
  Markov m;
};

TEST_F(MarkovTest, TwoStatesMatchTheAnalyticSolution) {
  LoadRates(m, kTwo);
  ASSERT_TRUE(m.SetRates(m.K));
  double p[2];
  ASSERT_TRUE(m.GetSteadyState(p));
  EXPECT_NEAR(p[0], 0.25, 1e-14);
  EXPECT_NEAR(p[1], 0.75, 1e-14);
  double tau = 0.0;
  ASSERT_TRUE(m.GetTimeConstants(&tau));
  EXPECT_NEAR(tau, 0.25, 1e-14);
  EXPECT_FALSE(m.HasComplexEigenvalues());

  // From state 0 the distance to the steady state is 1 - 1/4 = 3/4 and shrinks with e^(-4t). At t
  // = 0.5 that gives p0 = 0.25 + 0.75 e^-2, about 0.3515.
  const double start[] = {1.0, 0.0};
  ASSERT_TRUE(m.PrepareJump(start));
  for (double t : {0.0, 0.1, 0.5, 2.0}) {
    ASSERT_TRUE(m.GetProbabilities(t, p));
    EXPECT_NEAR(p[0], 0.25 + 0.75 * std::exp(-4.0 * t), 1e-13) << t;
    EXPECT_NEAR(p[1], 1.0 - p[0], 1e-15) << t;
  }

  // Stationary current fluctuations of a channel carrying 1 in state 1.
  const double current[] = {0.0, 1.0};
  const double stationary[] = {0.25, 0.75};
  double rates[2];
  std::vector<double> b(4), c(4);
  // B and C are row pointers into flat 2 by 2 storage, so the vectors must keep their size while
  // the solver uses the rows.
  double* B[] = {&b[0], &b[2]};
  double* C[] = {&c[0], &c[2]};
  ASSERT_TRUE(m.PrepareAutocovariance(current, stationary, rates, B, C));
  // Starting from the steady state, the covariance depends on the lag t2 alone, so both values of
  // t1 must agree. At lag 0 it is the variance of a two-valued current, 0.25 * 0.75 = 0.1875.
  for (double t1 : {0.0, 1.0})
    for (double t2 : {0.0, 0.1, 0.7})
      EXPECT_NEAR(m.CalcAutocovariance(t1, t2), 0.25 * 0.75 * std::exp(-4.0 * t2), 1e-13) << t1 << " " << t2;
}

// The time constants reuse the steady state of SetRates only while K holds
// the rates it solved: rates written into K afterwards are solved afresh,
// also when the generator was rebuilt from them in between.
TEST_F(MarkovTest, TimeConstantsFollowRatesWrittenAfterSetRates) {
  for (bool rebuilt : {false, true}) {
    SCOPED_TRACE(rebuilt);
    // Needed on the second pass too, because the first one leaves K with the changed rates.
    LoadRates(m, kTwo);
    ASSERT_TRUE(m.SetRates(m.K));
    double tau = 0.0;
    ASSERT_TRUE(m.GetTimeConstants(&tau));
    EXPECT_NEAR(tau, 0.25, 1e-14);
    // k01 = 1, k10 = 4: p = (4/5, 1/5), tau = 1/5.
    m.K[0][1] = 1.0;
    m.K[1][0] = 4.0;
    // The call matters here as much as its result: it works on the new rates between the write to
    // K and the request for time constants, and must not make the old steady state look current.
    if (rebuilt) {
      EXPECT_FALSE(m.IsDefective());
    }
    ASSERT_TRUE(m.GetTimeConstants(&tau));
    EXPECT_NEAR(tau, 0.2, 1e-14);
    double p[2];
    // No second SetRates has been called, so this shows that the steady state was also replaced by
    // the one for the new rates.
    ASSERT_TRUE(m.GetSteadyState(p));
    EXPECT_NEAR(p[0], 0.8, 1e-14);
    EXPECT_NEAR(p[1], 0.2, 1e-14);
  }
}

TEST_F(MarkovTest, RelaxationFollowsTheReferenceIntegration) {
  // Both starts sum to one. The second leaves state 0 empty, so that state has to fill purely from
  // its neighbour or round the cycle.
  const std::vector<std::vector<double>> starts = {{1, 0, 0}, {0, 0.3, 0.7}};
  for (const Named& chain : kChains) {
    LoadRates(m, chain.k);
    ASSERT_TRUE(m.SetRates(m.K)) << chain.name;
    for (const auto& p0 : starts) {
      // One SetRates serves both starts; only the jump has to be prepared again, since the
      // eigenvalues do not depend on the distribution.
      ASSERT_TRUE(m.PrepareJump(p0.data())) << chain.name;
      for (double t : {0.0, 0.05, 0.3, 1.5}) {
        const auto expected = Propagate(chain.k, p0, t);
        double p[3];
        ASSERT_TRUE(m.GetProbabilities(t, p));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], expected[i], 1e-10) << chain.name << " t " << t;
      }
    }
    double p[3];
    ASSERT_TRUE(m.GetSteadyState(p));
    const auto expected = SteadyState(chain.k);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], expected[i], 1e-10) << chain.name;
  }
}

// For the pair -3 +- i sqrt(2) the first slot holds the decay time 1/3 and the second the
// reciprocal angular frequency 1/sqrt(2), about 0.707. IsReal is false for both, which tells a
// reader of the table not to take them as two decays.
TEST_F(MarkovTest, AComplexPairGivesDecayAndFrequencyTimeConstants) {
  LoadRates(m, kCycle);
  ASSERT_TRUE(m.SetRates(m.K));
  double taus[2];
  ASSERT_TRUE(m.GetTimeConstants(taus));
  EXPECT_NEAR(taus[0], 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(taus[1], 1.0 / std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(m.IsReal[0]);
  EXPECT_FALSE(m.IsReal[1]);
  EXPECT_TRUE(m.HasComplexEigenvalues());
  // Initialising again drops the knowledge about the previous spectrum, although the rates in K
  // survive.
  m.InitMarkov(3);
  EXPECT_FALSE(m.HasComplexEigenvalues());
  EXPECT_EQ(m.K[0][1], 1.0);  // same size: the storage stays
}

TEST_F(MarkovTest, AutocovarianceMatchesTheReferenceAlsoForComplexPairs) {
  const std::vector<double> current = {0.0, 1.0, 0.5};
  // State 0 is not the steady state, so here the covariance depends on t1 as well as on the lag,
  // unlike in the two-state test.
  const std::vector<double> p0 = {1.0, 0.0, 0.0};
  const double times[][2] = {{0.1, 0.0}, {0.0, 0.2}, {0.1, 0.3}, {0.5, 1.0}};
  for (const Named& chain : kChains) {
    LoadRates(m, chain.k);
    ASSERT_TRUE(m.SetRates(m.K));
    double rates[3];
    std::vector<double> b(9), c(9);
    double* B[] = {&b[0], &b[3], &b[6]};
    double* C[] = {&c[0], &c[3], &c[6]};
    ASSERT_TRUE(m.PrepareAutocovariance(current.data(), p0.data(), rates, B, C));
    for (const auto& t : times)
      EXPECT_NEAR(m.CalcAutocovariance(t[0], t[1]), ReferenceAutocovariance(chain.k, current, p0, t[0], t[1]),
                  1e-10)
          << chain.name << " " << t[0] << " " << t[1];
    // The slowest decay among these chains is e^(-1.5 t), about 1e-13 at a lag of 20, so the
    // current has forgotten its earlier value.
    EXPECT_NEAR(m.CalcAutocovariance(20.0, 20.0), 0.0, 1e-12) << chain.name;
  }
  // The solver still holds the cycle. At lag 0 this is the variance at t = 0.1: p1 is about 0.0861
  // and p2 about 0.0082, so 0.0882 - 0.0902^2 is about 0.0800.
  EXPECT_NEAR(m.CalcAutocovariance(0.1, 0.0), 0.0800, 5e-5);
}

TEST_F(MarkovTest, TransitionMatrixIsTheExponentialOfTheGenerator) {
  const Named chains[] = {{"two", kTwo}, {"chain", kChain}, {"cycle", kCycle}};
  for (const Named& chain : chains) {
    const int n = static_cast<int>(chain.k.size());
    LoadRates(m, chain.k);
    ASSERT_TRUE(m.SetRates(m.K));
    const auto pInf = SteadyState(chain.k);
    for (double dt : {0.0, 0.05, 0.4}) {
      std::vector<std::vector<double>> p(n, std::vector<double>(n)), p2 = p;
      std::vector<double*> P(n), P2(n);
      // The solver writes through row pointers, so P and P2 must point into tables that are not
      // resized afterwards.
      for (int i = 0; i < n; ++i) P[i] = p[i].data(), P2[i] = p2[i].data();
      m.CalcTransitionMatrix(dt, P.data());
      m.CalcTransitionMatrix(2 * dt, P2.data());
      for (int i = 0; i < n; ++i) {
        // Row i of the transition matrix is the distribution after dt for a chain that started in
        // state i, so a unit vector carried forward by the reference gives the whole row.
        const auto row = Propagate(chain.k, Unit(n, i), dt);
        double sum = 0.0, stationary = 0.0;
        for (int j = 0; j < n; ++j) {
          EXPECT_NEAR(p[i][j], row[j], 1e-10) << chain.name << " dt " << dt;
          double square = 0.0;
          // Two steps of dt must equal one step of 2 dt, hence P(2 dt) = P(dt) P(dt). At dt = 0
          // both sides are the identity.
          for (int l = 0; l < n; ++l) square += p[i][l] * p[l][j];
          EXPECT_NEAR(p2[i][j], square, 1e-12) << chain.name << " dt " << dt;
          sum += p[i][j];
          // Accumulates component i of pInf P, which must give pInf back because the steady state
          // does not change in time.
          stationary += pInf[j] * p[j][i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << chain.name;
        EXPECT_NEAR(stationary, pInf[i], 1e-10) << chain.name;
      }
    }
  }
  // Two states: P[0][1] = a/(a+b) (1 - e^(-(a+b) dt)).
  LoadRates(m, kTwo);
  // The loop left the three-state cycle in the solver, so the two-state rates have to be solved
  // again. The expected entry is 0.75 (1 - e^-1.2), about 0.524.
  m.SetRates(m.K);
  double r0[2], r1[2];
  double* P[] = {r0, r1};
  m.CalcTransitionMatrix(0.3, P);
  EXPECT_NEAR(r0[1], 0.75 * (1.0 - std::exp(-1.2)), 1e-13);
}

TEST_F(MarkovTest, TheDefectiveChainRelaxesAsTTimesEToTheMinusT) {
  // 0 -> 1 -> 2 at rate 1: no sum of exponentials, p1(t) = t e^-t.
  LoadRates(m, {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
  ASSERT_TRUE(m.SetRates(m.K));
  double taus[2];
  ASSERT_TRUE(m.GetTimeConstants(taus));
  // The eigenvalue -1 is double with a single eigenvector, and a rounding error e can shift such a
  // value by about sqrt(e), near 1.5e-8 in double precision. That is why this tolerance is so much
  // wider than those for the probabilities.
  EXPECT_NEAR(taus[0], 1.0, 1e-7);
  EXPECT_NEAR(taus[1], 1.0, 1e-7);
  // The vector from Unit is gone after this statement, so the later calls cannot depend on the
  // pointer passed here.
  ASSERT_TRUE(m.PrepareJump(Unit(3, 0).data()));
  // The times step back from 3.0 to 0.5, so a solution that is only carried forward from the last
  // time reached would fail here.
  for (double t : {0.0, 0.25, 1.0, 3.0, 0.5, 10.0}) {
    double p[3];
    ASSERT_TRUE(m.GetProbabilities(t, p)) << t;
    EXPECT_NEAR(p[0], std::exp(-t), 1e-14) << t;
    EXPECT_NEAR(p[1], t * std::exp(-t), 1e-14) << t;
    EXPECT_NEAR(p[2], 1.0 - (1.0 + t) * std::exp(-t), 1e-14) << t;
  }
  // No amplitudes to hand out or to save.
  double t3[3][3];
  double* M[] = {t3[0], t3[1], t3[2]};
  double pInf[3];
  // The three calls need a sum of exponentials, which this chain lacks, and must return false even
  // though the solve itself succeeded. In the last call pInf and M merely serve as output space.
  EXPECT_FALSE(m.GetTausAndAmplitudes(taus, M));
  EXPECT_FALSE(m.SaveSolution(pInf, taus, M));
  EXPECT_FALSE(m.PrepareAutocovariance(std::vector<double>{0, 1, 0}.data(), Unit(3, 0).data(), pInf, M, M));
}

// Real, complex, direct (defective) and longer time courses, at a count of
// times that leaves a partial block.
TEST_F(MarkovTest, TimeCourseAtManyTimesIsTheTimeCourseAtEach) {
  std::vector<Rates> chains;
  for (const Named& chain : kChains) chains.push_back(chain.k);
  chains.push_back(kCycle);
  chains.push_back({{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
  Rates long12(12, std::vector<double>(12, 0.0));
  for (int i = 0; i + 1 < 12; ++i) {
    long12[i][i + 1] = 3.0 + i;
    long12[i + 1][i] = 2.0 + 0.5 * i;
  }
  // A one-way rate from the first state to the last, with no return, breaks detailed balance and
  // closes the line of states into a ring.
  long12[0][11] = 0.7;
  chains.push_back(long12);
  std::vector<double> times;
  for (int k = 0; k < 21; ++k) times.push_back(0.05 * k);
  // The entry was 0.35, so the list is now neither evenly spaced nor ascending: 0.30, 2.5, 0.40.
  times[7] = 2.5;
  for (const Rates& k : chains) {
    const int n = static_cast<int>(k.size());
    SCOPED_TRACE(n);
    LoadRates(m, k);
    ASSERT_TRUE(m.SetRates(m.K));
    std::vector<double> p0(n, 0.0);
    p0[0] = 0.6;
    p0[n - 1] = 0.4;
    ASSERT_TRUE(m.PrepareJump(p0.data()));
    std::vector<std::vector<double>> each(times.size(), std::vector<double>(n));
    for (std::size_t t = 0; t < times.size(); ++t) ASSERT_TRUE(m.GetProbabilities(times[t], each[t].data()));
    // Prepared again so that the batch call starts from the same state as the single calls did,
    // not from wherever they ended.
    ASSERT_TRUE(m.PrepareJump(p0.data()));
    // No probability is -1, so an entry the batch call fails to write shows up in the comparison.
    std::vector<std::vector<double>> all(times.size(), std::vector<double>(n, -1.0));
    std::vector<double*> rows;
    for (auto& row : all) rows.push_back(row.data());
    ASSERT_TRUE(m.GetProbabilitiesAt(times.data(), static_cast<int>(times.size()), rows.data()));
    for (std::size_t t = 0; t < times.size(); ++t)
      for (int i = 0; i < n; ++i) EXPECT_NEAR(all[t][i], each[t][i], 1e-12) << "t " << times[t] << " state " << i;
  }
  // With a size but neither SetRates nor PrepareJump there is nothing to evaluate, and the call
  // must say so.
  Markov unsolved;
  unsolved.InitMarkov(3);
  double row[3];
  double* rows[] = {row};
  EXPECT_FALSE(unsolved.GetProbabilitiesAt(times.data(), 1, rows));
}

struct TimeGrid {
  const char* what;
  double first;
  double spacing;
  int count;
  double jitter;  // added to every third time
};

const TimeGrid kGrids[] = {
    {"1000 from 0", 0.0, 0.01, 1000, 0.0},
    {"333 from 0.3, a partial block", 0.3, 0.007, 333, 0.0},
    {"uneven", 0.0, 0.01, 100, 1e-3},
    {"fewer than a block", 0.0, 0.1, 20, 0.0},
};

std::vector<double> GridTimes(const TimeGrid& grid) {
  std::vector<double> times(grid.count);
  // With spacing 0.01 and jitter 1e-3 the times run 0, 0.011, 0.020, 0.030, 0.041: uneven but
  // still ascending.
  for (int k = 0; k < grid.count; ++k) times[k] = grid.first + grid.spacing * k + (k % 3 == 1 ? grid.jitter : 0.0);
  return times;
}

// The pointers stay valid only while the table and its rows are not resized, and the returned
// vector must live through the call that uses it.
std::vector<double*> RowsOf(std::vector<std::vector<double>>& table) {
  std::vector<double*> rows;
  for (auto& row : table) rows.push_back(row.data());
  return rows;
}

// The defective chain has no sum of exponentials: its time course at many
// times goes by exp(Q t), a block of evenly spaced times at a time.
TEST_F(MarkovTest, DirectTimeCourseAtManyTimesFollowsTheDefectiveChain) {
  LoadRates(m, {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
  ASSERT_TRUE(m.SetRates(m.K));
  for (const TimeGrid& grid : kGrids) {
    SCOPED_TRACE(grid.what);
    ASSERT_TRUE(m.PrepareJump(Unit(3, 0).data()));
    const std::vector<double> times = GridTimes(grid);
    std::vector<std::vector<double>> p(times.size(), std::vector<double>(3, -1.0));
    ASSERT_TRUE(m.GetProbabilitiesAt(times.data(), grid.count, RowsOf(p).data()));
    for (int k = 0; k < grid.count; ++k) {
      const double t = times[k];
      // ASSERT ends the test at the first wrong time, where EXPECT could print up to a thousand
      // failures for one grid.
      ASSERT_NEAR(p[k][0], std::exp(-t), 1e-12) << t;
      ASSERT_NEAR(p[k][1], t * std::exp(-t), 1e-12) << t;
      ASSERT_NEAR(p[k][2], 1.0 - (1.0 + t) * std::exp(-t), 1e-12) << t;
    }
    // The single-time calls go on from the last time reached.
    const double later = times.back() + 0.5;
    double q[3];
    ASSERT_TRUE(m.GetProbabilities(later, q));
    EXPECT_NEAR(q[1], later * std::exp(-later), 1e-12);
  }
}

// Chains whose time course is a sum of exponentials (the 3-state chain) or
// goes by exp(Q t) (the birth-death chain of 20 states from state 0, whose
// steady state spans six decades), at counts of times over several blocks.
TEST_F(MarkovTest, TimeCourseAtManyBlocksOfTimesIsTheTimeCourseAtEach) {
  Rates birthDeath(20, std::vector<double>(20, 0.0));
  for (int i = 0; i + 1 < 20; ++i) {
    birthDeath[i][i + 1] = 2.0 + 0.01 * i;
    birthDeath[i + 1][i] = 1.0 + 0.02 * i;
  }
  for (const Rates& k : {kChain, birthDeath}) {
    const int n = static_cast<int>(k.size());
    LoadRates(m, k);
    ASSERT_TRUE(m.SetRates(m.K));
    for (const TimeGrid& grid : kGrids) {
      SCOPED_TRACE(testing::Message() << n << " states, " << grid.what);
      const std::vector<double> times = GridTimes(grid);
      ASSERT_TRUE(m.PrepareJump(Unit(n, 0).data()));
      std::vector<std::vector<double>> each(times.size(), std::vector<double>(n));
      for (int t = 0; t < grid.count; ++t) ASSERT_TRUE(m.GetProbabilities(times[t], each[t].data()));
      ASSERT_TRUE(m.PrepareJump(Unit(n, 0).data()));
      std::vector<std::vector<double>> all(times.size(), std::vector<double>(n, -1.0));
      ASSERT_TRUE(m.GetProbabilitiesAt(times.data(), grid.count, RowsOf(all).data()));
      for (int t = 0; t < grid.count; ++t)
        for (int i = 0; i < n; ++i) ASSERT_NEAR(all[t][i], each[t][i], 1e-12) << "t " << times[t] << " state " << i;
      // The comparison above only sets the solver against itself. For the small chain the last
      // time is also checked against the independent integration.
      if (n == 3) {
        const std::vector<double> reference = Propagate(k, Unit(3, 0), times.back());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(all.back()[i], reference[i], 1e-12) << i;
      }
    }
  }
}

TEST_F(MarkovTest, ASingularReducedSystemIsReportedAndNeverLeftStale) {
  // Neither chain has a unique steady state. In the first no state is ever left; in the second
  // state 0 drains into two states without exit, so the final split depends on the start.
  const Rates separated[] = {{{0, 0}, {0, 0}}, {{0, 1, 1}, {0, 0, 0}, {0, 0, 0}}};
  for (const Rates& k : separated) {
    Markov solver;
    const int n = static_cast<int>(k.size());
    // A good solve of the same size comes first, so that there is an old solution which the failed
    // solve could wrongly leave in use.
    Rates connected(n, std::vector<double>(n, 1.0));
    LoadRates(solver, connected);
    ASSERT_TRUE(solver.SetRates(solver.K));
    LoadRates(solver, k);
    EXPECT_FALSE(solver.SetRates(solver.K));
    EXPECT_FALSE(solver.HasSteadyState());
    // The filler -5 cannot be a result, so finding it in p[0] after a refused call shows that the
    // output was not written.
    std::vector<double> p(n, -5.0);
    std::vector<double> taus(n, -5.0);
    EXPECT_FALSE(solver.GetSteadyState(p.data()));
    EXPECT_EQ(p[0], -5.0);
    EXPECT_FALSE(solver.GetTimeConstants(taus.data()));
    EXPECT_FALSE(solver.PrepareJump(Unit(n, 0).data()));
    EXPECT_FALSE(solver.GetProbabilities(0.1, p.data()));
    EXPECT_EQ(p[0], -5.0);
  }
}

TEST_F(MarkovTest, NonFiniteRatesAreRefusedWithoutCrashing) {
  LoadRates(m, kChain);
  m.K[0][1] = kNaN;
  EXPECT_FALSE(m.SetRates(m.K));
  double out[3] = {};
  EXPECT_FALSE(m.GetTimeConstants(out));
  EXPECT_FALSE(m.PrepareJump(Unit(3, 0).data()));
  double r0[3], r1[3], r2[3];
  double* P[] = {r0, r1, r2};
  // Only the return from these two calls is tested; what they deliver for a refused solve is not
  // looked at.
  m.CalcTransitionMatrix(0.1, P);
  m.IsDefective();
  // Stops the test before the next line would index an empty list.
  ASSERT_FALSE(services->boxes.empty());
  EXPECT_EQ(services->boxes[0].text, "ERROR IN alglib::rmatrixevd");
}

TEST_F(MarkovTest, InitMarkovRefusesSizesOutsideTwoToFiveThousand) {
  LoadRates(m, kTwo);
  m.InitMarkov(1);
  m.InitMarkov(5001);
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].caption, "Alert");
  EXPECT_EQ(services->boxes[0].text, "less than 2 states in InitMarkov");
  EXPECT_EQ(services->boxes[1].caption, "this is max number of states handled by Markov: error");
  EXPECT_EQ(services->boxes[1].text, "5000.");
  // A refused size must leave the previous chain as it was, both its size and its rates.
  EXPECT_EQ(m.n, 2);
  EXPECT_EQ(m.K[0][1], 3.0);

  Markov large;
  large.InitMarkov(5000);
  EXPECT_EQ(large.n, 5000);
  // A 5000 by 5000 table of doubles takes 200 MB, so setting the size alone must not allocate the
  // matrices.
  EXPECT_FALSE(large.K.IsAllocated());
  EXPECT_FALSE(large.AcovJoint.IsAllocated());
}

TEST_F(MarkovTest, SavedSolutionRestoresTheRelaxationAfterAFailedSolve) {
  LoadRates(m, kChain);
  ASSERT_TRUE(m.SetRates(m.K));
  const std::vector<double> first = {0.0, 0.0, 1.0};
  ASSERT_TRUE(m.PrepareJump(first.data()));
  std::vector<double> pInf(3), taus(2), a(9);
  double* A[] = {&a[0], &a[3], &a[6]};
  // Saved after PrepareJump, because the amplitudes depend on the starting distribution as well as
  // on the rates.
  m.SaveSolution(pInf.data(), taus.data(), A);
  // A singular solve in between must not keep the restored solution from answering.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.K[i][j] = 0.0;
  ASSERT_FALSE(m.SetRates(m.K));
  m.RestoreSolution(pInf.data(), taus.data(), A);
  double p[3];
  // Asked without a new SetRates or PrepareJump: the restored steady state, time constants and
  // amplitudes must be enough.
  ASSERT_TRUE(m.GetProbabilities(0.2, p));
  const auto expected = Propagate(kChain, first, 0.2);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], expected[i], 1e-10);
}

TEST_F(MarkovTest, AmplitudeTableSumsToZeroPerComponent) {
  LoadRates(m, kCycle);
  ASSERT_TRUE(m.SetRates(m.K));
  ASSERT_TRUE(m.PrepareJump(Unit(3, 1).data()));
  double taus[3];
  std::vector<double> t(9);
  double* M[] = {&t[0], &t[3], &t[6]};
  m.GetTausAndAmplitudes(taus, M);
  const auto pInf = SteadyState(kCycle);
  // The probabilities sum to one at any time and the last column already does so alone, so each
  // relaxing column must sum to zero over the states.
  for (int j = 0; j < 2; ++j) EXPECT_NEAR(M[0][j] + M[1][j] + M[2][j], 0.0, 1e-14);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(M[i][2], pInf[i], 1e-10);
}

}  // namespace
