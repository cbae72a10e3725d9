#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ComplexResolvent.h"
#include "tests/core/model/FixtureModels.h"

// Three textbook schemes from their model texts in tests/fixtures, each
// solved end to end and checked against values derived from its rate
// constants: steady state, relaxation rates, dwell-time distributions of the
// conductance subsets and the noise spectrum of one channel.

namespace {

using Real = long double;

constexpr Real kTwoPi = 6.283185307179586476925286766559L;
const double kFrequencies[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5};

void ExpectRelative(double actual, Real expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual, static_cast<double>(expected), tolerance * std::fabs(static_cast<double>(expected))) << what;
}

// Steady state over all states, its current (pA) and the relaxation rates (1/s).
struct Solution {
  std::vector<Real> p;
  Real current = 0;
  std::vector<Real> relaxation;
};

// The survivor function of the dwells in one conductance subset, through its
// mean and the sum and product of its decay rates (for one or two rates these
// fix the terms).
struct Dwell {
  unsigned mask = 0;
  Real mean = 0;
  Real rateSum = 0;
  Real rateProduct = 0;
};

void ExpectSolution(Model& model, const Solution& expected) {
  const int n = model.NS;
  std::vector<double> p(static_cast<std::size_t>(n));
  double I = 0.0;
  ASSERT_TRUE(model.GetSteadyStateAllStates(&I, p.data(), nullptr));
  for (int i = 0; i < n; ++i) ExpectRelative(p[i], expected.p[i], 1e-10, "p[" + std::to_string(i) + "]");
  ExpectRelative(I, expected.current, 1e-10, "steady current");

  std::vector<double> taus(static_cast<std::size_t>(n - 1));
  ASSERT_TRUE(model.GetTimeConstants(taus.data()));
  EXPECT_FALSE(model.ComplexEigenvalues);
  std::vector<double> rates;
  for (double tau : taus) rates.push_back(1.0 / tau);
  std::sort(rates.begin(), rates.end());
  std::vector<Real> reference = expected.relaxation;
  std::sort(reference.begin(), reference.end());
  ASSERT_EQ(rates.size(), reference.size());
  for (std::size_t k = 0; k < rates.size(); ++k)
    ExpectRelative(rates[k], reference[k], 1e-9, "relaxation rate " + std::to_string(k));
}

void ExpectDwellTimes(Model& model, const std::vector<Dwell>& subsets) {
  int count = 0;
  unsigned masks[MAXSTATESMODEL] = {};
  ASSERT_TRUE(model.DetermineConductanceSubsets(&count, masks));
  ASSERT_EQ(count, static_cast<int>(subsets.size()));
  for (std::size_t s = 0; s < subsets.size(); ++s) {
    const Dwell& d = subsets[s];
    const std::string what = "subset " + std::to_string(d.mask);
    ASSERT_EQ(masks[s], d.mask);
    double rates[MAXSTATESMODEL] = {};
    double amps[MAXSTATESMODEL] = {};
    bool isReal[MAXSTATESMODEL] = {};
    ASSERT_TRUE(model.GetDwellTimeDistribution(static_cast<int>(d.mask), rates, amps, isReal)) << what;
    Real sumOfAmplitudes = 0, mean = 0, rateSum = 0, rateProduct = 1;
    for (int k = 0; k < std::popcount(d.mask); ++k) {
      EXPECT_TRUE(isReal[k]) << what;
      sumOfAmplitudes += amps[k];
      mean += amps[k] / rates[k];
      rateSum += rates[k];
      rateProduct *= rates[k];
    }
    EXPECT_NEAR(static_cast<double>(sumOfAmplitudes), 1.0, 1e-10) << what;
    ExpectRelative(static_cast<double>(mean), d.mean, 1e-9, what + " mean dwell");
    ExpectRelative(static_cast<double>(rateSum), d.rateSum, 1e-10, what + " sum of rates");
    ExpectRelative(static_cast<double>(rateProduct), d.rateProduct, 1e-9, what + " product of rates");
  }
}

void ExpectSpectrum(Model& model, const std::function<Real(Real)>& reference) {
  ASSERT_TRUE(model.PrepareChannelSpectrum());
  for (double f : kFrequencies)
    ExpectRelative(model.GetChannelSpectrum(f), reference(f), 1e-9, "f " + std::to_string(f));
}

// The potassium channel of Hodgkin and Huxley (1952): four independent n
// gates, written as five states by the number of open gates.
struct HodgkinHuxley {
  Real alpha;
  Real beta;

  explicit HodgkinHuxley(Real V)
      : alpha(10 * (V + 55) / (1 - std::exp(-(V + 55) / 10))), beta(125 * std::exp(-(V + 65) / 80)) {}
  Real n() const { return alpha / (alpha + beta); }
};

Real Choose(int n, int k) {
  Real c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

class HodgkinHuxleyPotassium : public ::testing::TestWithParam<double> {};

TEST_P(HodgkinHuxleyPotassium, IsTheFourthPowerOfOneGate) {
  ScopedScriptedServices services;
  auto model = LoadFixtureModel("hodgkin-huxley-potassium.txt");
  const double V = GetParam();
  ASSERT_TRUE(model->SetVoltage(V, true));
  const HodgkinHuxley gate(V);
  const Real n = gate.n();
  const Real lambda = gate.alpha + gate.beta;
  const Real open = std::pow(n, 4);
  const Real i = 0.02L * (V + 77);

  Solution expected;
  for (int k = 0; k <= 4; ++k) expected.p.push_back(Choose(4, k) * std::pow(n, k) * std::pow(1 - n, 4 - k));
  expected.current = open * i;
  for (int k = 1; k <= 4; ++k) expected.relaxation.push_back(k * lambda);
  ExpectSolution(*model, expected);

  // Leaving O closes one of four gates; C0..C3 are left only through C3,
  // and the birth rates 4a, 3a, 2a, a make the determinant of that block.
  const Real closing = 4 * gate.beta;
  ExpectDwellTimes(*model,
                   {{15u, (1 - open) / (open * closing), 10 * gate.alpha + 6 * gate.beta, 24 * std::pow(gate.alpha, 4)},
                    {16u, 1 / closing, closing, closing}});

  // From an opening, each gate is open at t with n + (1 - n) e^(-lambda t).
  ExpectSpectrum(*model, [&](Real f) {
    const Real w = kTwoPi * f;
    Real sum = 0;
    for (int k = 1; k <= 4; ++k) {
      const Real rate = k * lambda;
      sum += Choose(4, k) * std::pow(n, 4 - k) * std::pow(1 - n, k) * rate / (rate * rate + w * w);
    }
    return 4 * i * i * open * sum;
  });
  EXPECT_TRUE(services->boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Voltages, HodgkinHuxleyPotassium, ::testing::Values(-70.0, -30.0, 10.0));

// Closed, open and inactivated in a row, with exponential voltage dependence.
struct ClosedOpenInactivated {
  Real kCO, kOC, kOI, kIO;

  explicit ClosedOpenInactivated(Real V)
      : kCO(500 * std::exp(V / 25)),
        kOC(2000 * std::exp(-V / 25)),
        kOI(300 * std::exp(V / 100)),
        kIO(20 * std::exp(-V / 100)) {}
};

class ThreeStateChain : public ::testing::TestWithParam<double> {};

TEST_P(ThreeStateChain, MatchesTheClosedForms) {
  ScopedScriptedServices services;
  auto model = LoadFixtureModel("closed-open-inactivated.txt");
  const double V = GetParam();
  ASSERT_TRUE(model->SetVoltage(V, true));
  const ClosedOpenInactivated k(V);
  const Real i = 0.02L * (V - 50);
  const Real weights[3] = {1, k.kCO / k.kOC, k.kCO / k.kOC * k.kOI / k.kIO};
  const Real total = weights[0] + weights[1] + weights[2];

  Solution expected;
  for (Real weight : weights) expected.p.push_back(weight / total);
  const Real open = expected.p[1];
  expected.current = open * i;
  // The nonzero eigenvalues solve r^2 - S r + P = 0.
  const Real S = k.kCO + k.kOC + k.kOI + k.kIO;
  const Real P = k.kCO * k.kOI + k.kOC * k.kIO + k.kCO * k.kIO;
  const Real root = std::sqrt(S * S - 4 * P);
  expected.relaxation = {(S - root) / 2, (S + root) / 2};
  ExpectSolution(*model, expected);

  const Real leaving = k.kOC + k.kOI;
  ExpectDwellTimes(
      *model, {{5u, (1 - open) / (open * leaving), k.kCO + k.kIO, k.kCO * k.kIO}, {2u, 1 / leaving, leaving, leaving}});

  // The transform of P(O at t | O at 0), by the renewal at each return to O.
  ExpectSpectrum(*model, [&](Real f) {
    const std::complex<Real> s(0, kTwoPi * f);
    const std::complex<Real> back = k.kOC * k.kCO / (s + k.kCO) + k.kOI * k.kIO / (s + k.kIO);
    return 4 * i * i * open * (1.0L / (s + leaving - back)).real();
  });
  EXPECT_TRUE(services->boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Voltages, ThreeStateChain, ::testing::Values(-60.0, 0.0, 40.0));

// The eigenvalues of a symmetric matrix by cyclic Jacobi rotations.
std::vector<Real> SymmetricEigenvalues(std::vector<std::vector<Real>> a) {
  const std::size_t n = a.size();
  for (int sweep = 0; sweep < 100; ++sweep) {
    Real off = 0, diagonal = 0;
    for (std::size_t r = 0; r < n; ++r) {
      diagonal += a[r][r] * a[r][r];
      for (std::size_t c = r + 1; c < n; ++c) off += a[r][c] * a[r][c];
    }
    if (off <= 1e-40L * diagonal) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        if (a[p][q] == 0) continue;
        const Real theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const Real t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const Real c = 1 / std::sqrt(t * t + 1);
        const Real s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const Real kp = a[k][p], kq = a[k][q];
          a[k][p] = c * kp - s * kq;
          a[k][q] = s * kp + c * kq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const Real pk = a[p][k], qk = a[q][k];
          a[p][k] = c * pk - s * qk;
          a[q][k] = s * pk + c * qk;
        }
      }
  }
  std::vector<Real> values(n);
  for (std::size_t r = 0; r < n; ++r) values[r] = a[r][r];
  return values;
}

// The agonist mechanism of Colquhoun and Hawkes (1982) with two binding sites
// and two open states, with the rates of their numerical example; the rate
// A2R* -> AR* follows from microscopic reversibility around the cycle.
// States R, AR, A2R, A2R*, AR*.
class ColquhounHawkes : public ::testing::TestWithParam<double> {};

TEST_P(ColquhounHawkes, ObeysDetailedBalance) {
  ScopedScriptedServices services;
  auto model = LoadFixtureModel("colquhoun-hawkes-agonist.txt");
  const Real c = GetParam();
  model->A[0] = GetParam();
  const double V = -100.0;
  ASSERT_TRUE(model->SetVoltage(V, true));
  const Real kOn1 = 5e7L, kOff1 = 2000, kOn2 = 5e8L, kOff2 = 2000, kOnOpen = 5e8L;
  const Real beta1 = 15, alpha1 = 3000, beta2 = 15000, alpha2 = 500;
  const Real kOffOpen = beta1 * kOnOpen * alpha2 * kOff2 / (kOn2 * beta2 * alpha1);
  EXPECT_NEAR(static_cast<double>(kOffOpen), 1.0 / 3, 1e-15);
  std::vector<std::vector<Real>> k(5, std::vector<Real>(5, 0));
  k[0][1] = 2 * kOn1 * c;
  k[1][0] = kOff1;
  k[1][2] = kOn2 * c;
  k[2][1] = 2 * kOff2;
  k[1][4] = beta1;
  k[4][1] = alpha1;
  k[2][3] = beta2;
  k[3][2] = alpha2;
  k[4][3] = kOnOpen * c;
  k[3][4] = 2 * kOffOpen;
  const Real i = 0.05L * V;

  // Equilibrium along the tree R - AR - A2R - A2R*, AR - AR*.
  std::vector<Real> w(5);
  w[0] = 1;
  w[1] = w[0] * k[0][1] / k[1][0];
  w[2] = w[1] * k[1][2] / k[2][1];
  w[3] = w[2] * k[2][3] / k[3][2];
  w[4] = w[1] * k[1][4] / k[4][1];
  Real total = 0;
  for (Real x : w) total += x;
  Solution expected;
  for (Real x : w) expected.p.push_back(x / total);
  const std::vector<Real>& p = expected.p;
  const Real open = p[3] + p[4];
  expected.current = open * i;
  // In detailed balance the generator is similar to the symmetric matrix with
  // sqrt(k[a][b] k[b][a]) off the diagonal.
  std::vector<std::vector<Real>> symmetric(5, std::vector<Real>(5, 0));
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b) {
      if (a == b) continue;
      symmetric[a][b] = std::sqrt(k[a][b] * k[b][a]);
      symmetric[a][a] -= k[a][b];
    }
  std::vector<Real> eigenvalues = SymmetricEigenvalues(symmetric);
  std::sort(eigenvalues.begin(), eigenvalues.end());
  EXPECT_LT(std::fabs(static_cast<double>(eigenvalues.back())), 1e-9);
  for (int m = 0; m < 4; ++m) expected.relaxation.push_back(-eigenvalues[m]);
  ExpectSolution(*model, expected);

  const Real openings = p[1] * k[1][4] + p[2] * k[2][3];
  Real exits[5] = {};
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b) exits[a] += k[a][b];
  const Real closedDeterminant = exits[0] * (exits[1] * exits[2] - k[1][2] * k[2][1]) - k[0][1] * k[1][0] * exits[2];
  const Real openDeterminant = exits[3] * exits[4] - k[3][4] * k[4][3];
  ExpectDwellTimes(*model, {{7u, (1 - open) / openings, exits[0] + exits[1] + exits[2], closedDeterminant},
                            {24u, open / openings, exits[3] + exits[4], openDeterminant}});

  std::vector<std::vector<double>> rates(5, std::vector<double>(5));
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b) rates[a][b] = static_cast<double>(k[a][b]);
  const std::vector<double> current = {0, 0, 0, static_cast<double>(i), static_cast<double>(i)};
  ExpectSpectrum(*model, [&](Real f) {
    std::vector<std::complex<double>> weighted(5);
    for (int a = 0; a < 5; ++a) weighted[a] = current[a] * static_cast<double>(p[a]);
    const auto x = Resolvent(rates, static_cast<double>(kTwoPi * f), weighted);
    std::complex<double> sum = 0.0;
    for (int a = 0; a < 5; ++a) sum += current[a] * x[a];
    return static_cast<Real>(4 * sum.real());
  });
  EXPECT_TRUE(services->boxes.empty());
}

// Agonist concentrations (M) from well below to well above the half-maximal one.
INSTANTIATE_TEST_SUITE_P(Concentrations, ColquhounHawkes, ::testing::Values(1e-8, 1e-6, 1e-4));

}  // namespace
