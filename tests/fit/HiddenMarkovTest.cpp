/*
 * Compares the hidden Markov engine with a reference that adds up the probability of every
 * possible state path. Each scheme goes two ways: Build turns it into a Model for the engine,
 * while TransitionMatrix, Stationary and BruteForceLogLikelihood work on its numbers directly in
 * long double. The remaining tests cover idealisation, the emission table, the scratch file used
 * when memory is short, and the refusals and stopping of the fit. In all of them SetUp must
 * succeed before the engine can run, and the scripted services supply memory size, keys and the
 * record of message boxes.
 */
#include "fit/HiddenMarkov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/RecordingDC.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/data/MeasuredDataFixture.h"

namespace {

using Matrix = std::vector<std::vector<long double>>;

struct Link {
  int from, to;
  double rate;  // per s
};

// Entry i of currents and of sigmas belongs to state i, and the links refer to these indices, so
// both vectors need the same length.
struct Scheme {
  std::vector<double> currents;  // pA
  std::vector<double> sigmas;    // pA
  std::vector<Link> links;
};

std::unique_ptr<Model> Build(const Scheme& scheme) {
  auto model = std::make_unique<Model>();
  for (std::size_t i = 0; i < scheme.currents.size(); ++i) {
    State s;
    // std::to_string writes six decimals, so a current, sigma or rate with more of them would
    // reach the model rounded while the reference kept it exact.
    s.Current = std::to_string(scheme.currents[i]);
    s.SigmaString = std::to_string(scheme.sigmas[i]);
    model->AddState(s);
  }
  for (const Link& l : scheme.links) model->SetRate(l.from, l.to, std::to_string(l.rate), 0, 1);
  model->UpdateAfterChange();
  return model;
}

// exp(Q dt) in long double by scaling and squaring of a Taylor series; row form.
Matrix TransitionMatrix(const Scheme& scheme, long double dt) {
  const int n = static_cast<int>(scheme.currents.size());
  Matrix q(n, std::vector<long double>(n, 0));
  for (const Link& l : scheme.links) {
    q[l.from][l.to] += l.rate;
    // The diagonal takes minus the sum of the rates leaving the state, so each row sums to zero
    // and probability is conserved. The two-state scheme gives the rows (-300, 300) and (500,
    // -500).
    q[l.from][l.from] -= l.rate;
  }
  int squarings = 0;
  long double norm = 0;
  for (auto& row : q)
    for (auto v : row) norm = std::max(norm, std::fabs(v * dt));
  // Halving the step until the largest entry is at most 0.01 makes the series converge in a few
  // terms. Rates up to 500 per s at 1 ms start from 0.5 and need six halvings, ending at 0.0078.
  while (norm > 0.01L) {
    norm /= 2;
    ++squarings;
  }
  const long double h = dt / std::pow(2.0L, squarings);
  Matrix p(n, std::vector<long double>(n, 0)), term = p;
  // Both start as the identity: it is the term of order zero and also the first partial sum.
  for (int i = 0; i < n; ++i) p[i][i] = term[i][i] = 1;
  for (int k = 1; k < 30; ++k) {
    Matrix next(n, std::vector<long double>(n, 0));
    // Multiplying the previous term by Q h / k makes term k equal to (Q h)^k / k! without
    // computing a factorial.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int m = 0; m < n; ++m) next[i][j] += term[i][m] * q[m][j] * h / k;
    term = next;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) p[i][j] += term[i][j];
  }
  // Each squaring doubles the time covered, so as many squarings as there were halvings lead from
  // h back to dt.
  for (int s = 0; s < squarings; ++s) {
    Matrix sq(n, std::vector<long double>(n, 0));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int m = 0; m < n; ++m) sq[i][j] += p[i][m] * p[m][j];
    p = sq;
  }
  return p;
}

// The stationary distribution: a row of P to a high power.
std::vector<long double> Stationary(const Scheme& scheme) {
  // After 1000 s the starting state no longer matters, provided the links connect all states, so
  // row 0 serves as well as another. The two-state scheme gives 500/800 = 0.625 and 300/800 =
  // 0.375.
  Matrix p = TransitionMatrix(scheme, 1000.0L);
  return p[0];
}

// The Gaussian density at distance x from the mean. Both arguments must be in the same unit, here
// amperes, and sigma must not be zero.
long double Density(long double x, long double sigma) {
  return std::exp(-x * x / (2 * sigma * sigma)) / (std::sqrt(2 * 3.14159265358979323846264338327950288L) * sigma);
}

// Sum over every path of the true states. The sample t sees the states
// t - m .. t + m through the kernel a (a[0] alone when unfiltered); the
// first sample's emission is not part of the likelihood.
long double BruteForceLogLikelihood(const Scheme& scheme, const std::vector<std::int16_t>& y, double gain,
                                    double dt, const std::vector<double>& a) {
  const int ns = static_cast<int>(scheme.currents.size());
  // The filter is symmetric, so a holds its centre and one side, and m is the reach to either
  // side. It needs at least one coefficient: the unfiltered case is {1.0} here, where the engine
  // also takes an empty filter.
  const int m = static_cast<int>(a.size()) - 1;
  const int n = static_cast<int>(y.size());
  // The path is longer than the trace by m states at each end, so that the first and last samples
  // have full windows too. Five samples with m = 1 need 7 states, which is 128 paths for two
  // states.
  const int count = n + 2 * m;
  const Matrix p = TransitionMatrix(scheme, dt);
  const auto pi = Stationary(scheme);
  std::vector<int> path(count, 0);
  long double total = 0;
  for (;;) {
    // The product is not rescaled along the path. That suits the few samples used here; a long
    // trace would leave the range of the type.
    long double prob = pi[path[0]];
    for (int k = 1; k < count; ++k) prob *= p[path[k - 1]][path[k]];
    for (int t = 1; t < n; ++t) {
      long double mean = 0;
      for (int k = -m; k <= m; ++k) mean += a[std::abs(k)] * scheme.currents[path[t + m + k]] * 1e-12L;
      // The filter mixes the currents of the window, but the noise is that of the centre state
      // alone. The factor 1e-12 turns pA into the amperes of the scaled samples.
      prob *= Density(y[t] * static_cast<long double>(gain) - mean, scheme.sigmas[path[t + m]] * 1e-12L);
    }
    total += prob;
    // Steps to the next path as a counter in base ns whose first digit runs fastest: a digit
    // reaching ns returns to 0 and carries. With two states (1, 1, 0) is followed by (0, 0, 1).
    // When the carry runs past the last digit, every path has been summed.
    int k = 0;
    while (k < count && ++path[k] == ns) path[k++] = 0;
    if (k == count) break;
  }
  return std::log(total);
}

const Scheme kTwoState{{0.0, -2.0}, {0.6, 0.9}, {{0, 1, 300.0}, {1, 0, 500.0}}};
const Scheme kThreeState{{0.0, -1.0, -2.5},
                         {0.5, 0.7, 0.8},
                         {{0, 1, 400.0}, {1, 0, 200.0}, {1, 2, 300.0}, {2, 1, 600.0}}};
// With kGain one unit is 0.1 pA, so -20 lies on the -2 pA level of the two-state scheme and -25 on
// the -2.5 pA level of the three-state one.
const std::vector<std::int16_t> kSamples{0, -12, -20, -3, -18, -25, 2, -9};
constexpr double kGain = 1e-13;
constexpr double kDt = 1e-3;

// Runs one likelihood on a fresh engine, so no state carries over between calls. An empty filter
// is passed as length 0 with a null pointer.
double EngineLogLikelihood(Model& model, const std::vector<std::int16_t>& y, const std::vector<double>& a) {
  HiddenMarkov engine;
  EXPECT_TRUE(engine.SetUp(&model, 0.0, static_cast<int>(y.size()), y.data(), kGain, kDt,
                           static_cast<int>(a.size()), a.empty() ? nullptr : a.data()));
  double value = 0;
  EXPECT_TRUE(engine.LogLikelihood(&value, false));
  return value;
}

}  // namespace

TEST(HiddenMarkovTest, LogLikelihoodEqualsTheSumOverAllPaths) {
  ScopedScriptedServices services;
  for (const Scheme* scheme : {&kTwoState, &kThreeState}) {
    auto model = Build(*scheme);
    ASSERT_TRUE(model->IsReady());
    // One sample has no counted emission: the steady-state probabilities sum to 1 and the
    // logarithm is 0. The tolerance is therefore relative to at least 1, as a purely relative one
    // would vanish there.
    for (std::size_t n : {1u, 2u, 8u}) {
      SCOPED_TRACE(testing::Message() << scheme->currents.size() << " states, " << n << " samples");
      const std::vector<std::int16_t> y(kSamples.begin(), kSamples.begin() + n);
      const double expected = static_cast<double>(BruteForceLogLikelihood(*scheme, y, kGain, kDt, {1.0}));
      EXPECT_NEAR(EngineLogLikelihood(*model, y, {}), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
      // A one-coefficient filter is the unfiltered trace.
      EXPECT_NEAR(EngineLogLikelihood(*model, y, {1.0}), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
    }
  }
  EXPECT_TRUE(services->boxes.empty());
}

TEST(HiddenMarkovTest, FilteredLogLikelihoodSumsOverTheWindowsOfStates) {
  ScopedScriptedServices services;
  auto model = Build(kTwoState);
  // Two coefficients reach one sample to either side, and the centre plus both sides sum to 0.6 +
  // 2 * 0.2 = 1, so a steady level keeps its current.
  const std::vector<double> a{0.6, 0.2};
  const std::vector<std::int16_t> y(kSamples.begin(), kSamples.begin() + 5);
  const double expected = static_cast<double>(BruteForceLogLikelihood(kTwoState, y, kGain, kDt, a));
  EXPECT_NEAR(EngineLogLikelihood(*model, y, a), expected, 1e-9 * std::fabs(expected));
}

TEST(HiddenMarkovTest, NearNoiseFreeTraceIdealisesToItsLevels) {
  ScopedScriptedServices services;
  // The levels lie 80 sigmas apart, so the emissions outweigh the small chance of a change of
  // state in 0.1 ms, about 0.002 to 0.003.
  auto model = Build({{0.0, -4.0}, {0.05, 0.05}, {{0, 1, 20.0}, {1, 0, 30.0}}});
  const std::vector<std::int16_t> y{0, 0, 0, -4, -4, -4, 0, 0};  // C C C O O O C C at 1 pA per unit
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 8, y.data(), 1e-12, 1e-4, 0, nullptr));
  // 99 is no level of the model, so an entry that Idealize left unwritten would show in the
  // comparison.
  std::vector<std::int16_t> levels(8, 99);
  double likelihood = 0;
  ASSERT_TRUE(engine.Idealize(levels.data(), &likelihood));
  EXPECT_EQ(levels, y);
  double forward = 0;
  ASSERT_TRUE(engine.LogLikelihood(&forward, false));
  // Idealize reports the same likelihood as a separate likelihood run on the same set-up.
  EXPECT_DOUBLE_EQ(likelihood, forward);
}

TEST(HiddenMarkovTest, OneSampleTakesTheMostProbableSteadyState) {
  ScopedScriptedServices services;
  // The steady state is 10/40 = 0.25 for state 0 and 30/40 = 0.75 for state 1. The sample lies
  // exactly on the level of state 0, yet the answer is state 1, because the emission of the first
  // sample does not count.
  auto model = Build({{0.0, -4.0}, {0.5, 0.5}, {{0, 1, 30.0}, {1, 0, 10.0}}});
  const std::int16_t y[1] = {0};
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 1, y, 1e-12, 1e-4, 0, nullptr));
  std::int16_t level = 0;
  double likelihood = 1;
  ASSERT_TRUE(engine.Idealize(&level, &likelihood));
  EXPECT_EQ(level, -4);
  // For the same reason the likelihood is the logarithm of 1.
  EXPECT_EQ(likelihood, 0.0);
}

// The table holds the densities of the values the trace holds; any other
// value is still answered, directly.
TEST(HiddenMarkovTest, EmissionOfEveryValueIsTheGaussianDensity) {
  // The trace spans -25 to 2. The samples asked for include both ends, the values just outside
  // them and the limits of 16 bits.
  ScopedScriptedServices services;
  auto model = Build(kTwoState);
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, static_cast<int>(kSamples.size()), kSamples.data(), kGain, kDt, 0,
                           nullptr));
  double value = 0;
  ASSERT_TRUE(engine.LogLikelihood(&value, false));
  ASSERT_TRUE(engine.UsesEmissionTable());
  for (int state = 0; state < 2; ++state)
    for (int sample : {-32768, -26, -25, -12, 2, 3, 40, 32767}) {
      SCOPED_TRACE(testing::Message() << "state " << state << ", sample " << sample);
      const long double x = sample * static_cast<long double>(kGain) - kTwoState.currents[state] * 1e-12L;
      const long double expected = Density(x, kTwoState.sigmas[state] * 1e-12L);
      // At the 16-bit limits the sample is thousands of sigmas away and the density underflows to
      // 0. The added 1e-300 keeps the tolerance above zero there.
      EXPECT_NEAR(engine.EmissionProbability(0, state, sample), static_cast<double>(expected),
                  1e-12 * static_cast<double>(expected) + 1e-300);
    }
}

TEST(HiddenMarkovTest, ScratchFileRouteEqualsMemoryRoute) {
  ScopedScriptedServices services;
  auto model = Build(kThreeState);
  const std::vector<double> a{0.7, 0.15};
  std::vector<std::int16_t> y;
  for (int i = 0; i < 40; ++i) y.push_back(kSamples[i % 8]);
  // Idealises the same trace with an engine of its own. The engine dies when the lambda returns,
  // so what concerns its scratch file has to be asked before that.
  auto run = [&](std::vector<std::int16_t>& levels, std::string* scratch) {
    HiddenMarkov engine;
    EXPECT_TRUE(engine.SetUp(model.get(), 0.0, 40, y.data(), kGain, kDt, 2, a.data()));
    double value = 0;
    EXPECT_TRUE(engine.Idealize(levels.data(), &value));
    if (scratch) {
      EXPECT_FALSE(engine.UsesEmissionTable());
      *scratch = engine.ScratchFileName();
      EXPECT_TRUE(std::filesystem::exists(*scratch));
    }
    return value;
  };
  std::vector<std::int16_t> inMemory(40), onFile(40);
  // The run in memory comes first, before the services report little memory, and has to pass
  // without a message box.
  const double memory = run(inMemory, nullptr);
  EXPECT_TRUE(services->boxes.empty());
  // The forward vectors take 27 values of 8 bytes for each of 40 samples, 8640 bytes, which do not
  // fit into the 10000 bytes together with the tables.
  services->physicalMemory = 30000;  // a third holds the tables of 27 meta-states, not the forward vectors
  services->temporaryFolder = testing::TempDir();
  std::string scratch;
  const double file = run(onFile, &scratch);
  EXPECT_DOUBLE_EQ(file, memory);
  EXPECT_EQ(onFile, inMemory);
  // The scratch file existed inside the run and is gone once its engine is destroyed.
  EXPECT_FALSE(std::filesystem::exists(scratch));
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].text, "too much");
  EXPECT_EQ(services->boxes[1].caption, "bytes");
}

TEST(HiddenMarkovTest, RefusesWindowsBeyondMemoryAndBadSetUps) {
  ScopedScriptedServices services;
  auto model = Build(kThreeState);
  const std::int16_t y[4] = {0, 0, 0, 0};
  // The coefficients after the first are zero, so the filter changes nothing in the trace. It is
  // the length of 40, a window of 2 * 39 + 1 = 79 states, that gets it refused.
  const double a[40] = {1.0};
  HiddenMarkov engine;
  // 3 to the power 79 meta-states.
  EXPECT_FALSE(engine.SetUp(model.get(), 0.0, 4, y, kGain, kDt, 40, a));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "The filter window gives too many meta-states for the memory");
  EXPECT_FALSE(engine.SetUp(model.get(), 0.0, 0, y, kGain, kDt, 0, nullptr));
  EXPECT_FALSE(engine.SetUp(nullptr, 0.0, 4, y, kGain, kDt, 0, nullptr));
  double value;
  EXPECT_FALSE(engine.Fit(200, 0.1, &value, nullptr));
  EXPECT_EQ(services->boxes.back().text, "not init");
  // A refused set-up after a good one leaves nothing to run on the old samples.
  model->dofit[0] = 1;
  // With a parameter flagged, Fit has nothing to refuse except the missing set-up.
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 4, y, kGain, kDt, 0, nullptr));
  EXPECT_FALSE(engine.SetUp(model.get(), 0.0, 4, nullptr, kGain, kDt, 0, nullptr));
  // Cleared so that the single box counted below is the one from Fit.
  services->boxes.clear();
  EXPECT_FALSE(engine.Fit(200, 0.1, &value, nullptr));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "not init");
}

TEST(HiddenMarkovTest, FitRefusesWithoutOrWithTooManyFlagsAndEscKeepsTheStart) {
  ScopedScriptedServices services;
  // The scheme has no links because the rates are set below as expressions in A[0] and A[1]. Their
  // values 300 and 500 make the model equal to kTwoState, which is why the reference can use that
  // scheme.
  auto model = Build({{0.0, -2.0}, {0.6, 0.9}, {}});
  model->A[0] = 300;
  model->A[1] = 500;
  model->SetRate(0, 1, "A[0]", 0, 1);
  model->SetRate(1, 0, "A[1]", 0, 1);
  model->UpdateAfterChange();
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 8, kSamples.data(), kGain, kDt, 0, nullptr));
  double value = 7;
  EXPECT_FALSE(engine.Fit(200, 0.1, &value, nullptr));
  EXPECT_EQ(services->boxes.back().text, "no param to fit");
  // Flags the parameters 10 to 59, one more than the limit of 49.
  for (int i = 0; i < 50; ++i) model->dofit[10 + i] = 1;
  EXPECT_FALSE(engine.Fit(200, 0.1, &value, nullptr));
  EXPECT_EQ(services->boxes.back().text, "At most 49 parameters can be fitted");
  for (int i = 0; i < 50; ++i) model->dofit[10 + i] = 0;
  model->dofit[0] = model->dofit[1] = 1;
  // The Esc key is queued before the fit begins. The fit still succeeds, keeps the starting
  // parameters and returns their likelihood in place of the 7.
  services->PressKey(27);
  ASSERT_TRUE(engine.Fit(200, 0.1, &value, nullptr));
  EXPECT_EQ(model->A[0], 300);
  EXPECT_EQ(model->A[1], 500);
  const double expected = static_cast<double>(BruteForceLogLikelihood(kTwoState, kSamples, kGain, kDt, {1.0}));
  EXPECT_NEAR(value, expected, 1e-9 * std::fabs(expected));
}

// A rate that overflows makes every point fail: each is a rejected point,
// its reason is shown once, the step stops growing and Esc still ends the fit.
TEST(HiddenMarkovTest, FailingPointsAreRejectedAndReportedOnceAndTheStepIsBounded) {
  ScopedKeyScriptedServices services;
  auto model = Build({{0.0, -2.0}, {0.6, 0.9}, {}});
  model->A[0] = 300;
  model->A[1] = 500;
  model->SetRate(0, 1, "A[0]", 0, 1);
  // With A[1] at 500 the rate is 5e309, beyond the largest double of about 1.8e308, so it becomes
  // infinite.
  model->SetRate(1, 0, "1e307*A[1]", 0, 1);
  model->UpdateAfterChange();
  HiddenMarkov engine;
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 8, kSamples.data(), kGain, kDt, 0, nullptr));
  // Drops whatever the set-up reported, so that the texts compared below come from the fit alone.
  services->boxes.clear();
  model->dofit[0] = model->dofit[1] = 1;
  // Twelve periods of 201 points, each without progress.
  services->pressAtPump.emplace(12 * 201 + 1, 27);
  RecordingDC dc;
  double value = 7;
  ASSERT_TRUE(engine.Fit(200, 0.1, &value, &dc));
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
  // More than 2400 points fail, but the box appears once.
  EXPECT_EQ(texts, std::vector<std::string>{"The rate from state 1 to state 0 is negative or not finite at 0 mV"});
  EXPECT_EQ(model->A[0], 300);
  EXPECT_EQ(model->A[1], 500);
  // The step line at (10, 40), shown after each restart that found nothing better.
  std::vector<std::string> steps;
  for (const RecordingDC::Call& call : dc.CallsOf(RecordingDC::Kind::TextOut))
    if (call.points[0] == POINT{10, 40}) steps.push_back(call.text);
  // Esc comes at pump 2413, after twelve periods, so eleven restarts have drawn the line. The
  // first has raised the step from 0.1 to 0.15 and the last shows it held at 1.
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps[0], "300. p0 0.15 StepSize ");
  EXPECT_EQ(steps.back(), "300. p0 1. StepSize ");
}

TEST(HiddenMarkovTest, TheRefusalOfForwardVectorsBeyondFourGigabytesHoldsForThatTraceOnly) {
  ScopedScriptedServices services;
  services->physicalMemory = 3000000;
  services->temporaryFolder = testing::TempDir();
  auto model = Build(kThreeState);
  const double a[3] = {0.5, 0.2, 0.05};
  // 243 meta-states of 8 bytes over 2.3e6 samples: 4.47e9 bytes.
  std::vector<std::int16_t> huge(2300000, 0);
  HiddenMarkov engine;
  // The set-up accepts the long trace. The refusal comes only from Idealize, which needs the
  // forward vectors of all samples; their size exceeds 2^32 = 4294967296 bytes.
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, static_cast<int>(huge.size()), huge.data(), kGain, kDt, 3, a));
  std::vector<std::int16_t> levels(huge.size());
  double value = 0;
  EXPECT_FALSE(engine.Idealize(levels.data(), &value));
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
  // The boxes run from the cause outwards: first the size asked for, then the message of each step
  // that failed because of it.
  EXPECT_EQ(texts, (std::vector<std::string>{"too much", "4.4712e+009", "ERROR : >4 GB requested: ERROR",
                                             "MEMORY ERROR IN CalcAlphaAndLogLikelihood",
                                             "!CalcAlphaAndLogLikelihood(trace, Likelihood, true)"}));
  services->boxes.clear();
  // The same engine is set up again with eight samples, 15552 bytes of forward vectors. It still
  // reports too much for memory but now succeeds, so the earlier refusal has left nothing behind.
  ASSERT_TRUE(engine.SetUp(model.get(), 0.0, 8, kSamples.data(), kGain, kDt, 3, a));
  EXPECT_TRUE(engine.Idealize(levels.data(), &value));
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].text, "too much");
}
