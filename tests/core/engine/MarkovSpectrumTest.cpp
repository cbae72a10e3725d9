/*
 * Checks the spectral results and transition matrices of Markov against closed forms, reference
 * propagation and long-double uniformisation. A test loads a rate table, read as k[from][to], into
 * m with LoadRates and passes m.K to SetRates before it asks for dwell times, eigen data or P(t).
 * Helpers between the tests build the expected values: a survivor function, P(t) of small chains,
 * and product chains whose P(t) follows from their factors. Refusals are checked through the
 * return value and the messages recorded in services->boxes. A last test covers MultiplyMatrices
 * without a chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/engine/Markov.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"
#include "tests/core/engine/LongDoubleReference.h"

namespace {

// Fills output tables before a call: a NaN left in place fails any EXPECT_NEAR, so an entry that
// was never written cannot pass by chance.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class MarkovSpectrumTest : public ::testing::Test {
 protected:
  // Declared before m, so the scripted services exist when Markov is constructed and are destroyed
  // after it.
  ScopedScriptedServices services;
  Markov m;
};

// Survivor function of the time in `inside`, entered from the steady state:
// the states outside are made absorbing and the chain starts in the entry
// distribution.
double ReferenceSurvivor(const Rates& k, const std::vector<bool>& inside, double t) {
  const std::size_t n = k.size();
  const auto pInf = SteadyState(k);
  std::vector<double> phi(n, 0.0);
  double sum = 0.0;
  // An entry into state a happens at the steady-state flux from outside, the sum of pInf[j] *
  // k[j][a]. In the "real pair" case only 2 -> 1 leads into {0, 1}, so phi becomes 1 at state 1
  // and 0 elsewhere.
  for (std::size_t a = 0; a < n; ++a)
    if (inside[a])
      for (std::size_t j = 0; j < n; ++j)
        if (!inside[j]) phi[a] += k[j][a] * pInf[j];
  for (double v : phi) sum += v;
  // Needs a non-zero flux into the subset; a subset that is never entered at steady state would
  // give 0 / 0 here.
  for (double& v : phi) v /= sum;
  Rates absorbing = k;
  // Clearing the outgoing rates of the outside states stops returns, so the probability still
  // inside at time t belongs to the first visit alone.
  for (std::size_t j = 0; j < n; ++j)
    if (!inside[j]) absorbing[j].assign(n, 0.0);
  const auto p = Propagate(absorbing, phi, t);
  double survivor = 0.0;
  for (std::size_t a = 0; a < n; ++a)
    if (inside[a]) survivor += p[a];
  return survivor;
}

TEST_F(MarkovSpectrumTest, SubsetDwellTimesFollowTheReferenceSurvivor) {
  struct Case {
    const char* name;
    Rates k;
    int mask;
    bool real;
  };
  // In the first case the generator within {0, 1} has exit rates 2 and 4 and coupling 2 * 1, so
  // x^2 + 6x + 6 = 0 and the decay rates are 3 - sqrt(3) and 3 + sqrt(3). In the second, (x + 1)(x
  // + 2)(x + 3.5) = 6 has one real root and a complex pair.
  const Case cases[] = {
      {"real pair", {{0, 2, 0, 0}, {1, 0, 3, 0}, {0, 0.5, 0, 1}, {0, 0, 2, 0}}, 0b0011, true},
      {"complex cycle", {{0, 1, 0, 0}, {0, 0, 2, 0}, {3, 0, 0, 0.5}, {1, 0, 0, 0}}, 0b0111, false},
  };
  for (const Case& c : cases) {
    LoadRates(m, c.k);
    ASSERT_TRUE(m.SetRates(m.K));
    double rates[4], amps[4];
    bool isReal[4];
    m.CalcSubsetDwellTimes(c.mask, rates, amps, isReal);
    // One entry per selected state: two bits are set in 0b0011 and three in 0b0111. Entries beyond
    // count are not read.
    const int count = c.real ? 2 : 3;
    std::vector<bool> inside(4);
    for (int i = 0; i < 4; ++i) inside[i] = (c.mask >> i) & 1;
    bool allReal = true;
    for (int j = 0; j < count; ++j) allReal = allReal && isReal[j];
    EXPECT_EQ(allReal, c.real) << c.name;
    for (double t : {0.0, 0.1, 0.5, 2.0}) {
      double survivor = 0.0;
      // A real eigenvalue takes one slot, a complex pair two: rates[j] is the common decay rate,
      // rates[j + 1] the angular frequency, and the two amps weight the cosine and the sine. The
      // step of 2 keeps the second half of a pair from being read as a decay of its own.
      for (int j = 0; j < count;) {
        if (isReal[j]) {
          survivor += amps[j] * std::exp(-rates[j] * t);
          j += 1;
        } else {
          survivor += std::exp(-rates[j] * t) *
                      (amps[j] * std::cos(rates[j + 1] * t) + amps[j + 1] * std::sin(rates[j + 1] * t));
          j += 2;
        }
      }
      EXPECT_NEAR(survivor, ReferenceSurvivor(c.k, inside, t), 1e-12) << c.name << " t " << t;
    }
  }
}

TEST_F(MarkovSpectrumTest, SubsetDwellTimesOfOneStateAndRefusedSelections) {
  const Rates k = {{0, 2, 0}, {1, 0, 3}, {0, 0.5, 0}};
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  double rate = 0.0, amp = 0.0;
  bool isReal = false;
  // State 1 leaves at 1 + 3 = 4 and its dwell time is a single exponential, so the rate is 4 and
  // the amplitude 1, compared exactly.
  ASSERT_TRUE(m.CalcSubsetDwellTimes(0b010, &rate, &amp, &isReal));
  EXPECT_EQ(rate, 4.0);
  EXPECT_EQ(amp, 1.0);
  EXPECT_TRUE(isReal);

  // Marker values: a refused call must leave the outputs untouched, which the comparisons with -1
  // below confirm.
  rate = amp = -1.0;
  EXPECT_FALSE(m.CalcSubsetDwellTimes(0, &rate, &amp, &isReal));
  EXPECT_FALSE(m.CalcSubsetDwellTimes(0b111, &rate, &amp, &isReal));
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].text, "No state selected");
  EXPECT_EQ(services->boxes[1].text, "Too many states selected");
  EXPECT_EQ(rate, -1.0);
  EXPECT_EQ(amp, -1.0);

  // An undefined rate inside the subset defeats the eigen analysis.
  m.K[0][1] = std::nan("");
  double rates[2], amps[2];
  bool flags[2];
  // The NaN went straight into m.K with no new SetRates, so the dwell-time analysis is expected to
  // work from the current m.K.
  EXPECT_FALSE(m.CalcSubsetDwellTimes(0b011, rates, amps, flags));
  ASSERT_EQ(services->boxes.size(), 3u);
  EXPECT_EQ(services->boxes[2].text, "ERROR IN alglib::rmatrixevd");
}

// States 0 and 1 leave at the same rate and 1 never returns to 0: the
// subset's generator is one Jordan block, without a basis of eigenvectors.
TEST_F(MarkovSpectrumTest, SubsetDwellTimesWithoutEigenvectorBasisAreReported) {
  // State 0 leaves at 1 + 1 and state 1 at 2, so the block is [[-2, 1], [0, -2]]: -2 twice with
  // only one eigenvector.
  const Rates k = {{0, 1, 1}, {0, 0, 2}, {1, 0, 0}};
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  double rates[2], amps[2];
  bool isReal[2];
  EXPECT_FALSE(m.CalcSubsetDwellTimes(0b011, rates, amps, isReal));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "The eigenvectors of the selected states are singular");
}

TEST_F(MarkovSpectrumTest, ComplexEigenDataRebuildTheTransitionProbabilities) {
  // The characteristic polynomial is (x + 1)(x + 2)(x + 3) - 6 = x (x^2 + 6x + 11), with roots 0
  // and -3 +- i sqrt(2). These give the expected rates 3, 3, 0 and the imaginary parts below.
  const Rates k = {{0, 1, 0}, {0, 0, 2}, {3, 0, 0}};
  LoadRates(m, k);
  ASSERT_TRUE(m.SetRates(m.K));
  std::vector<double> storage(27);
  std::vector<double*> rows(9);
  std::vector<double**> T(3);
  // T[i][j][k] is laid over one flat block of 27 doubles: nine row pointers, three for each i. The
  // vectors must not be resized while T is in use.
  for (int i = 0; i < 9; ++i) rows[i] = storage.data() + 3 * i;
  for (int i = 0; i < 3; ++i) T[i] = rows.data() + 3 * i;
  bool isReal[3];
  double rates[3], imag[3];
  // The result is false for this chain with a complex pair, yet the outputs are filled and checked
  // below.
  EXPECT_FALSE(m.CalcComplexEigen(T.data(), isReal, rates, imag));
  EXPECT_NEAR(rates[2], 0.0, 1e-12);
  EXPECT_NEAR(rates[0], 3.0, 1e-12);
  EXPECT_NEAR(rates[1], 3.0, 1e-12);
  EXPECT_NEAR(imag[0], -imag[1], 1e-12);
  EXPECT_NEAR(std::fabs(imag[0]), std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(isReal[0]);
  EXPECT_FALSE(isReal[1]);
  EXPECT_TRUE(isReal[2]);
  const double t = 0.3;
  const double e = std::exp(-rates[0] * t);
  for (int j = 0; j < 3; ++j) {
    const auto fromJ = Propagate(k, Unit(3, j), t);
    for (int i = 0; i < 3; ++i) {
      // The indices run T[to][from][term], the reverse of k[from][to]. Terms 0 and 1 are the
      // cosine and sine parts of the whole pair, so only rates[0] and imag[0] enter, and either
      // sign of imag[0] may come first. Term 2 is the constant part of eigenvalue 0.
      const double value =
          e * (T[i][j][0] * std::cos(imag[0] * t) + T[i][j][1] * std::sin(imag[0] * t)) + T[i][j][2];
      EXPECT_NEAR(value, fromJ[i], 1e-12) << j << " to " << i;
    }
  }
}

TEST_F(MarkovSpectrumTest, EqualRatesInARowMakeTheGeneratorDefective) {
  struct Case {
    double k12;
    bool defective;
  };
  for (const Case c : {Case{1.0, true}, Case{2.0, false}}) {
    // The generator is triangular with eigenvalues -1, -k12 and 0. At k12 = 1 the value -1 is
    // double with one eigenvector; at k12 = 2 all three differ.
    LoadRates(m, {{0, 1, 0}, {0, 0, c.k12}, {0, 0, 0}});
    ASSERT_TRUE(m.SetRates(m.K));
    EXPECT_EQ(m.IsDefective(), c.defective) << c.k12;
  }
}

// P(t) of one channel with opening rate a and closing rate b.
std::vector<std::vector<double>> TwoStateP(double a, double b, double t) {
  // Needs a + b > 0. Rows are the starting state and columns the final one, with state 1 open: for
  // a = 3, b = 1 the open probability tends to 0.75 from either row, and at t = 0 the matrix is
  // the identity.
  const double e = std::exp(-(a + b) * t);
  const double open = a / (a + b);
  return {{1 - open * (1 - e), open * (1 - e)}, {(1 - open) * (1 - e), 1 - (1 - open) * (1 - e)}};
}

// P(t) of a one-way cycle of three states at rate r: e^(-rt) times the terms
// (rt)^k / k! with k = j - i modulo 3.
std::vector<std::vector<double>> OneWayCycleP(double r, double t) {
  std::vector<std::vector<double>> P(3, std::vector<double>(3));
  for (int d = 0; d < 3; ++d) {
    long double sum = 0.0L, term = 1.0L;
    // The terms are all non-negative, so nothing cancels. The largest r * t used here is 2 * 2 =
    // 4, for which 200 terms leave a negligible remainder.
    for (int k = 0; k < 200; ++k) {
      if (k % 3 == d) sum += term;
      term *= static_cast<long double>(r) * t / (k + 1);
    }
    for (int i = 0; i < 3; ++i) P[i][(i + d) % 3] = static_cast<double>(std::exp(-static_cast<long double>(r) * t) * sum);
  }
  return P;
}

// Two independent channels written as one chain of the state pairs (x, y) = x * m + y.
struct Product {
  Rates k;
  std::vector<std::vector<double>> (*reference)(double);
};

Rates ProductRates(const Rates& first, const Rates& second) {
  // Both tables must have the same size, because m from the first one indexes both channels.
  const std::size_t m = first.size(), n = first.size() * second.size();
  Rates k(n, std::vector<double>(n, 0.0));
  for (std::size_t x = 0; x < m; ++x)
    for (std::size_t y = 0; y < m; ++y)
      for (std::size_t z = 0; z < m; ++z) {
        // One channel moves while the other stays put; there is no direct rate for both at once.
        // With m = 2, state 1 is the pair (0, 1), and a move of x leads to state 3 at rate
        // first[0][1].
        k[x * m + y][z * m + y] += first[x][z];
        k[x * m + y][x * m + z] += second[y][z];
      }
  for (std::size_t i = 0; i < n; ++i) k[i][i] = 0.0;
  return k;
}

std::vector<std::vector<double>> ProductP(const std::vector<std::vector<double>>& a,
                                          const std::vector<std::vector<double>>& b) {
  const std::size_t m = a.size();
  std::vector<std::vector<double>> P(m * m, std::vector<double>(m * m));
  // The channels are independent, so the probability of a joint transition is the product of the
  // two separate ones.
  for (std::size_t x = 0; x < m; ++x)
    for (std::size_t y = 0; y < m; ++y)
      for (std::size_t u = 0; u < m; ++u)
        for (std::size_t v = 0; v < m; ++v) P[x * m + y][u * m + v] = a[x][u] * b[y][v];
  return P;
}

TEST_F(MarkovSpectrumTest, TransitionMatricesOfRepeatedAndDefectiveEigenvalues) {
  // Identical channels give the eigenvalues 0, -4, -4, -8. With kNear the middle two lie only 3e-9
  // apart, which tests nearly equal eigenvalues beside exactly equal ones.
  constexpr double kNear = 3.0 * (1.0 + 1e-9);
  struct Case {
    const char* name;
    Rates k;
    std::function<std::vector<std::vector<double>>(double)> reference;
  };
  const Case cases[] = {
      // Eigenvalues 0, -6, -6: P = 1/3 + (delta_ij - 1/3) e^(-6t).
      {"equal-rate triangle",
       {{0, 2, 2}, {2, 0, 2}, {2, 2, 0}},
       [](double t) {
         std::vector<std::vector<double>> P(3, std::vector<double>(3));
         for (int i = 0; i < 3; ++i)
           for (int j = 0; j < 3; ++j) P[i][j] = 1.0 / 3.0 + ((i == j) - 1.0 / 3.0) * std::exp(-6.0 * t);
         return P;
       }},
      {"two states without transitions", {{0, 0}, {0, 0}}, [](double) {
         return std::vector<std::vector<double>>{{1, 0}, {0, 1}};
       }},
      {"two identical channels", ProductRates({{0, 3}, {1, 0}}, {{0, 3}, {1, 0}}),
       [](double t) { return ProductP(TwoStateP(3, 1, t), TwoStateP(3, 1, t)); }},
      {"two nearly identical channels", ProductRates({{0, 3}, {1, 0}}, {{0, kNear}, {1, 0}}),
       [](double t) { return ProductP(TwoStateP(3, 1, t), TwoStateP(kNear, 1, t)); }},
      // 0 -> 1 -> 2 at rate 1: a Jordan block, p1(t) = t e^-t.
      {"defective chain",
       {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
       [](double t) {
         const double e = std::exp(-t);
         return std::vector<std::vector<double>>{{e, t * e, 1 - e - t * e}, {0, e, 1 - e}, {0, 0, 1}};
       }},
      // Driven cycles: repeated complex eigenvalues.
      {"two one-way cycles", ProductRates({{0, 2, 0}, {0, 0, 2}, {2, 0, 0}}, {{0, 2, 0}, {0, 0, 2}, {2, 0, 0}}),
       [](double t) { return ProductP(OneWayCycleP(2, t), OneWayCycleP(2, t)); }},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.k.size());
    LoadRates(m, c.k);
    // The result is not asserted, so a case requires only that the transition matrix succeeds,
    // also for the two states without transitions, which have no unique steady state.
    m.SetRates(m.K);
    for (double dt : {0.0, 0.05, 0.3, 2.0}) {
      std::vector<std::vector<double>> p(n, std::vector<double>(n, kNaN));
      std::vector<double*> P(n);
      for (int i = 0; i < n; ++i) P[i] = p[i].data();
      ASSERT_TRUE(m.CalcTransitionMatrix(dt, P.data())) << c.name << " dt " << dt;
      const auto expected = c.reference(dt);
      for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
          EXPECT_NEAR(p[i][j], expected[i][j], 1e-12) << c.name << " dt " << dt << " " << i << "->" << j;
          sum += p[i][j];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << c.name << " dt " << dt;
      }
    }
  }
  // None of the cases, defective ones included, may raise a message.
  EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MarkovSpectrumTest, TransitionMatricesOfStiffAndLargeChainsHoldInEveryRow) {
  // The hundred-state chain of 449 forward and 1113 backward per second,
  // whose steady state spans forty decades, and the stiff three-state chain.
  const int n = 100;
  Rates chain(n, std::vector<double>(n, 0.0));
  LongRates exactRates(n, std::vector<long double>(n, 0.0L));
  for (int i = 0; i + 1 < n; ++i) {
    // The rate is computed in long double and then rounded to double, so the engine and the
    // reference start from the same values to double precision.
    chain[i][i + 1] = static_cast<double>(exactRates[i][i + 1] = 1000.0L * std::exp(-0.8L));
    chain[i + 1][i] = static_cast<double>(exactRates[i + 1][i] = 500.0L * std::exp(0.8L));
  }
  const Rates stiff = {{0, 1e8, 0}, {1e8, 0, 1e-8}, {0, 1e-6, 0}};
  LongRates stiffExact = {{0, 1e8L, 0}, {1e8L, 0, 1e-8L}, {0, 1e-6L, 0}};
  struct Case {
    // References to the tables above, which outlive the loop.
    const Rates& k;
    const LongRates& exact;
    double dt;
  };
  for (const Case& c : {Case{chain, exactRates, 1e-4}, Case{chain, exactRates, 0.01}, Case{chain, exactRates, 1.0},
                        Case{stiff, stiffExact, 1e-9}, Case{stiff, stiffExact, 1e-6}}) {
    const int size = static_cast<int>(c.k.size());
    LoadRates(m, c.k);
    ASSERT_TRUE(m.SetRates(m.K));
    std::vector<std::vector<double>> p(size, std::vector<double>(size));
    std::vector<double*> P(size);
    for (int i = 0; i < size; ++i) P[i] = p[i].data();
    ASSERT_TRUE(m.CalcTransitionMatrix(c.dt, P.data())) << size << " dt " << c.dt;
    for (int i = 0; i < size; ++i) {
      double sum = 0.0;
      for (double v : p[i]) sum += v;
      EXPECT_NEAR(sum, 1.0, 1e-12) << size << " dt " << c.dt << " row " << i;
    }
    // Row sums are checked for all states, but the costlier reference only for the first, middle
    // and last. At dt = 1 the chain has L t of about 1562: e^-1562 fits an 80-bit long double,
    // whereas a double would underflow to 0.
    for (int i : {0, size / 2, size - 1}) {
      std::vector<long double> start(size, 0.0L);
      start[i] = 1.0L;
      const auto row = ReferencePropagate(c.exact, start, c.dt);
      for (int j = 0; j < size; ++j)
        EXPECT_NEAR(p[i][j], static_cast<double>(row[j]), 1e-12) << size << " dt " << c.dt << " " << i << "->" << j;
    }
  }
}

TEST_F(MarkovSpectrumTest, TransitionMatrixRefusesBadRatesAndSteps) {
  LoadRates(m, {{0, 1}, {1, 0}});
  m.SetRates(m.K);
  double r0[2] = {kNaN, kNaN}, r1[2] = {kNaN, kNaN};
  double* P[] = {r0, r1};
  EXPECT_FALSE(m.CalcTransitionMatrix(-0.1, P));
  // Written directly into m.K after SetRates: CalcTransitionMatrix must itself reject the negative
  // rate, just as it rejected the negative step.
  m.K[0][1] = -1.0;
  EXPECT_FALSE(m.CalcTransitionMatrix(0.1, P));
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].text, "The transition matrix needs rates and a time step that are finite and not negative");
}

TEST(MultiplyMatrices, MultipliesRectangularMatrices) {
  double a0[] = {1, 2, 3}, a1[] = {4, 5, 6};
  double b0[] = {1, 0}, b1[] = {0, 1}, b2[] = {1, 1};
  double c0[2], c1[2];
  double* A[] = {a0, a1};
  double* B[] = {b0, b1, b2};
  double* C[] = {c0, c1};
  // The destination comes first, then the row count of A, the shared dimension and the column
  // count of B. For instance c1[0] = 4 * 1 + 5 * 0 + 6 * 1 = 10; such small integers are exact in
  // double, so EXPECT_EQ is enough.
  MultiplyMatrices(C, A, B, 2, 3, 2);
  EXPECT_EQ(c0[0], 4);
  EXPECT_EQ(c0[1], 5);
  EXPECT_EQ(c1[0], 10);
  EXPECT_EQ(c1[1], 11);
}

}  // namespace
