#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/util/Random.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

// A chain of n states, the last one fast with its neighbour when fastEnd is set.
std::unique_ptr<Model> Chain(int n, bool fastEnd = false) {
  std::vector<std::string> currents(n, "0");
  std::vector<TransitionText> transitions;
  for (int i = 0; i + 1 < n; ++i) {
    const auto link = Link(i, i + 1, "100", "200", fastEnd && i + 2 == n);
    transitions.insert(transitions.end(), link.begin(), link.end());
  }
  auto model = BuildKineticModel(currents, transitions);
  model->SetVoltage(0.0, true);
  return model;
}

struct Refusal {
  const char* what;
  std::function<std::unique_ptr<Model>()> build;
  double sampleTime;
  int nPoints;
  int nChannels;
  bool allStates;
  const char* message;  // null: refused without a message
  const char* reported = nullptr;  // the model's own message before it, if any
};

TEST(SimulateChannels, RefusesBadArgumentsWithTheirMessages) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Refusal cases[] = {
      {"never solved", [] { return BuildKineticModel({"0", "1"}, Link(0, 1, "1", "1")); }, 1e-3, 10, 1, true,
       nullptr},
      {"one state", [] { return BuildKineticModel({"0"}, {}); }, 1e-3, 10, 1, true, nullptr},
      {"sample time", [] { return Chain(2); }, 1e-51, 10, 1, true, "Sample time too small; <1e-50"},
      {"sample time NaN", [] { return Chain(2); }, nan, 10, 1, true, "Sample time too small; <1e-50"},
      {"sample time first", [] { return Chain(2); }, 0.0, 0, 0, true, "Sample time too small; <1e-50"},
      {"no points", [] { return Chain(2); }, 1e-3, 0, 1, true, "NPoints<1"},
      {"no channels", [] { return Chain(2); }, 1e-3, 10, -1, true, "NChannels<1"},
      {"51 states", [] { return Chain(51); }, 1e-3, 10, 1, true, "too  many states"},
      {"51 effective states", [] { return Chain(51); }, 1e-3, 10, 1, false, "too  many states"},
      {"51 states, 50 effective", [] { return Chain(51, true); }, 1e-3, 10, 1, true, "too  many states"},
      {"negative rate",
       [] {
         auto m = BuildKineticModel({"0", "1"}, Link(0, 1, "V", "1"));
         m->SetVoltage(5.0, true);
         return m;
       },
       1e-3, 10, 1, true, "The model cannot be evaluated at a step voltage",
       "The rate from state 0 to state 1 is negative or not finite at -5 mV"},
      {"exit rate beyond the range",
       [] {
         auto m = BuildKineticModel({"0", "1", "1"}, {{0, 1, "1e308"}, {0, 2, "1e308"}, {1, 0, "1"}, {2, 0, "1"}});
         m->SetVoltage(5.0, true);
         return m;
       },
       1e-3, 10, 1, true, "Rates must be finite and not negative"},
      // The fast pair 0, 1 has no equilibrium at the last step voltage -5 mV.
      {"fast group without equilibrium",
       [] {
         auto m = BuildKineticModel({"0", "0", "1"}, Join({Link(0, 1, "V+5", "V+5", 1), Link(1, 2, "10", "20")}));
         m->SetVoltage(0.0, true);
         return m;
       },
       1e-3, 10, 1, false, "The model cannot be evaluated at a step voltage"},
      // The charges belong to the transitions between states, not to the
      // jumps between effective states.
      {"gating charge over effective states",
       [] {
         auto m = Chain(3, true);
         m->Changecurrent("AUTO");
         m->SetUseCurrentFunction(1);
         m->SetVoltage(0.0, true);
         return m;
       },
       1e-3, 10, 1, false,
       "The gating charge needs the simulation over all states when states are in fast equilibrium"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedScriptedServices services;
    auto model = c.build();
    std::vector<double> p0All(std::max(model->GetNStates(), 1), 0.0);
    p0All[0] = 1.0;
    const double voltages[] = {0.0, 0.0, -5.0};
    const double durations[] = {0.0, 0.0};
    std::vector<double> trace(10, 7.0);
    EXPECT_FALSE(model->SimulateChannels(c.sampleTime, c.nPoints, c.nChannels, c.allStates, p0All.data(), voltages,
                                         durations, trace.data()));
    if (c.message) {
      ASSERT_EQ(services->boxes.size(), c.reported ? 2u : 1u);
      if (c.reported) {
        EXPECT_EQ(services->boxes.front().text, c.reported);
      }
      EXPECT_EQ(services->boxes.back().text, c.message);
      EXPECT_EQ(services->boxes.back().caption, "Alert");
    } else {
      EXPECT_TRUE(services->boxes.empty());
    }
    EXPECT_EQ(trace, std::vector<double>(10, 7.0)) << "the trace is left alone";
  }
}

TEST(SimulateChannels, FiftyEffectiveStatesOfFiftyOneRun) {
  ScopedScriptedServices services;
  auto model = Chain(51, true);
  ASSERT_EQ(model->GetNEffectiveStates(), 50);
  std::vector<double> p0(50, 0.0);
  p0[0] = 1.0;
  const double voltages[] = {0.0, 0.0, 0.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(20);
  EXPECT_TRUE(model->SimulateChannels(1e-3, 20, 1, false, p0.data(), voltages, durations, trace.data()));
  EXPECT_TRUE(services->boxes.empty());
}

// Three states with currents V, 2V and 3V and the step voltages -10, 20 and
// 70 mV: every sample names both its state and its step.
struct StepCase {
  double durations[2];
  int end0;
  int end1;
};

TEST(SimulateChannels, NoiseFreeSamplesAreStateCurrentsOfTheirStep) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int nPoints = 200;
  const StepCase cases[] = {
      {{0.0105, 0.0205}, 10, 30},
      // 0.003 / 0.001 is 2.9999999999999996: three whole samples.
      {{0.003, 0.006}, 3, 9},
      {{0.0, 0.0}, 0, 0},
      {{-1.0, 0.0505}, 0, 50},
      {{0.0505, -1.0}, 50, 50},
      {{1e9, 1.0}, nPoints, nPoints},
      {{nan, 0.0105}, 0, 10},
  };
  const double voltages[] = {-10.0, 20.0, 70.0};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.durations[0] << ", " << c.durations[1]);
    ScopedScriptedServices services;
    auto model = BuildKineticModel({"V", "2*V", "3*V"}, Join({Link(0, 1, "300", "300"), Link(1, 2, "300", "300"),
                                                              Link(0, 2, "300", "300")}));
    ASSERT_TRUE(model->SetVoltage(0.0, true));
    const double p0[] = {0.2, 0.3, 0.5};
    std::vector<double> trace(nPoints);
    MTSeed(7);
    ASSERT_TRUE(model->SimulateChannels(1e-3, nPoints, 1, true, p0, voltages, c.durations, trace.data()));
    std::set<double> seen;
    for (int k = 0; k < nPoints; ++k) {
      const double V = voltages[k < c.end0 ? 0 : k < c.end1 ? 1 : 2];
      EXPECT_TRUE(trace[k] == V || trace[k] == 2 * V || trace[k] == 3 * V) << "sample " << k << ": " << trace[k];
      if (k >= c.end1) seen.insert(trace[k]);
    }
    if (c.end1 < nPoints) {
      EXPECT_EQ(seen.size(), 3u) << "the channel visits every state";
    }
    EXPECT_DOUBLE_EQ(model->V, 70.0);
    EXPECT_TRUE(model->Solved);
  }
}

TEST(SimulateChannels, EffectiveStatesCarryTheMeanCurrentOfTheirGroup) {
  ScopedScriptedServices services;
  // Closed 0, then open states 1 and 2 in fast equilibrium with 1 -> 2 at 100
  // and 2 -> 1 at 300: the group is 3/4 in state 1, its current 2.25 V.
  auto model = BuildKineticModel({"V", "2*V", "3*V"}, Join({Link(0, 1, "300", "300"), Link(1, 2, "100", "300", 1)}));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  ASSERT_EQ(model->GetNEffectiveStates(), 2);
  const double p0[] = {1.0, 0.0};
  const double voltages[] = {40.0, 40.0, 40.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(300);
  ASSERT_TRUE(model->SimulateChannels(1e-3, 300, 1, false, p0, voltages, durations, trace.data()));
  std::set<double> seen;
  for (double value : trace) {
    EXPECT_TRUE(value == 40.0 || std::fabs(value - 90.0) < 1e-9) << value;
    seen.insert(std::round(value));
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(SimulateChannels, DwellSpanningAStepChangeFollowsTheNewRates) {
  ScopedScriptedServices services;
  // At -800 mV the exit rate of state 1 underflows to exactly 0: the channel
  // stays there for the whole step; at 8 mV it leaves at about 3000/s.
  auto model = BuildKineticModel({"0", "1"}, Link(0, 1, "1000", "EXP(V)"));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double p0[] = {0.0, 1.0};
  const double voltages[] = {-800.0, 8.0, 8.0};
  const double durations[] = {0.0505, 0.0};
  std::vector<double> trace(150);
  MTSeed(11);
  ASSERT_TRUE(model->SimulateChannels(1e-3, 150, 1, true, p0, voltages, durations, trace.data()));
  for (int k = 0; k < 50; ++k) ASSERT_EQ(trace[k], 1.0) << k;
  EXPECT_NE(std::find(trace.begin() + 50, trace.end(), 0.0), trace.end());
}

TEST(SimulateChannels, TwoStateChannelMatchesItsAnalyticStatistics) {
  ScopedScriptedServices services;
  const double a = 200.0, b = 100.0;  // closed -> open, open -> closed
  auto model = BuildKineticModel({"0", "1"}, Link(0, 1, "200", "100"));
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double dt = 3e-5;
  const int nPoints = 1000000;
  const double p0[] = {1.0 / 3.0, 2.0 / 3.0};
  const double voltages[] = {0.0, 0.0, 0.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(nPoints);
  MTSeed(20261219);
  ASSERT_TRUE(model->SimulateChannels(dt, nPoints, 1, true, p0, voltages, durations, trace.data()));

  double open = 0.0;
  std::vector<int> openRuns, closedRuns;
  int run = 1;
  for (int k = 1; k <= nPoints; ++k) {
    if (k < nPoints && trace[k] == trace[k - 1]) {
      ++run;
      continue;
    }
    // The first and last runs are cut by the trace ends.
    if (run != k && k != nPoints) (trace[k - 1] == 1.0 ? openRuns : closedRuns).push_back(run);
    run = 1;
  }
  for (double value : trace) open += value;
  open /= nPoints;

  // The open fraction of a record T long has variance p (1 - p) 2 tau / T
  // with the relaxation time tau = 1 / (a + b).
  const double p = a / (a + b);
  const double tau = 1.0 / (a + b);
  EXPECT_NEAR(open, p, 4.0 * std::sqrt(p * (1 - p) * 2 * tau / (nPoints * dt)));

  // Dwells are exponential: the standard error of their mean is mean / sqrt(count).
  const auto meanDwell = [dt](const std::vector<int>& runs) {
    double sum = 0.0;
    for (int r : runs) sum += r;
    return sum / runs.size() * dt;
  };
  ASSERT_GT(openRuns.size(), 1000u);
  ASSERT_GT(closedRuns.size(), 1000u);
  EXPECT_NEAR(meanDwell(openRuns), 1.0 / b, 4.0 / b / std::sqrt(openRuns.size()));
  EXPECT_NEAR(meanDwell(closedRuns), 1.0 / a, 4.0 / a / std::sqrt(closedRuns.size()));
}

TEST(SimulateChannels, NoiseOfTheStatesAddsOverChannels) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"0", "0"}, Link(0, 1, "500", "500"));
  model->SetStateSigma(0, "2");
  model->SetStateSigma(1, "2");
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const int nPoints = 40000;
  const double p0[] = {0.5, 0.5};
  const double voltages[] = {0.0, 0.0, 0.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(nPoints);
  MTSeed(3);
  ASSERT_TRUE(model->SimulateChannels(1e-4, nPoints, 4, true, p0, voltages, durations, trace.data()));
  double sum = 0.0, sumSquares = 0.0;
  for (double value : trace) {
    sum += value;
    sumSquares += value * value;
  }
  // Four independent deviates of standard deviation 2 per sample: variance 16.
  const double mean = sum / nPoints;
  EXPECT_NEAR(mean, 0.0, 4.0 * 4.0 / std::sqrt(nPoints));
  EXPECT_NEAR(sumSquares / nPoints - mean * mean, 16.0, 4.0 * 16.0 * std::sqrt(2.0 / nPoints));
}

// One channel draws its own noise; more channels than states share one draw
// per state and sample, whose variance must follow the count in each state.
TEST(SimulateChannels, NoiseVarianceFollowsTheStateOccupancy) {
  ScopedScriptedServices services;
  auto model = BuildKineticModel({"0", "0"}, Link(0, 1, "500", "500"));
  model->SetStateSigma(0, "1");
  model->SetStateSigma(1, "3");
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const int nPoints = 40000;
  const double p0[] = {0.5, 0.5};
  const double voltages[] = {0.0, 0.0, 0.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(nPoints);
  for (int channels : {1, 3, 50}) {
    SCOPED_TRACE(channels);
    MTSeed(11);
    ASSERT_TRUE(model->SimulateChannels(1e-4, nPoints, channels, true, p0, voltages, durations, trace.data()));
    double sum = 0.0, sumSquares = 0.0;
    for (double value : trace) {
      sum += value;
      sumSquares += value * value;
    }
    // Half the channels in each state on average: variance (1 + 9) / 2 per channel.
    const double variance = 5.0 * channels;
    const double mean = sum / nPoints;
    EXPECT_NEAR(mean, 0.0, 4.0 * std::sqrt(variance / nPoints));
    EXPECT_NEAR(sumSquares / nPoints - mean * mean, variance, 0.1 * variance);
  }
}

// Leaves the shared Gaussian cache empty, whatever the last caller left in it:
// a full cache answers without drawing from the generator.
void EmptyGaussCache() {
  MTSeed(1);
  const std::uint32_t first = MTRandomInt32();
  MTSeed(1);
  GaussRandom();
  if (MTRandomInt32() != first) GaussRandom();
}

// Three states with integer currents and rates at integer voltages, so that
// every sum of currents is exact in any order.
struct Tables {
  double I[3][3], S[3][3], Out[3][3], C[3][3][3];
};

Tables ThreeStateTables(const double* voltages, const double* sigma) {
  Tables t{};
  for (int e = 0; e < 3; ++e) {
    const double V = voltages[e];
    const double R[3][3] = {{0, 200 + V, 50}, {300 - V, 0, 150 + 2 * V}, {60 - V, 100, 0}};
    const double I[3] = {V, 2 * V, 0};
    for (int i = 0; i < 3; ++i) {
      t.I[e][i] = I[i];
      t.S[e][i] = sigma[i];
      double out = 0.0;
      for (int j = 0; j < 3; ++j) out += R[i][j];
      t.Out[e][i] = out;
      double sum = 0.0;
      for (int j = 0; j < 3; ++j) t.C[e][i][j] = (sum += R[i][j]) / out;
    }
  }
  return t;
}

// The simulation as the plain loop over channels and samples: every sample of
// every channel visited in turn. With pooled noise the channels' noise is one
// draw per state and sample after all channels, of deviation sqrt(count) S.
std::vector<double> ReferenceTrace(const Tables& t, const int* ends, int nPoints, double dt, int channels,
                                   const double* p0, bool pooled) {
  std::vector<double> trace(nPoints, 0.0);
  std::vector<std::vector<int>> counts(nPoints, std::vector<int>(3, 0));
  const auto dwell = [&t](int e, int s) { return -std::log(UniformRandomPositive()) / t.Out[e][s]; };
  for (int c = 0; c < channels; ++c) {
    const double u = UniformRandom();
    int s = u < p0[0] ? 0 : u < p0[0] + p0[1] ? 1 : 2;
    int e = 0, k = 0;
    double ts = 0.0;
    double tEnd = dwell(e, s);
    for (;;) {
      while (ts <= tEnd && k < ends[e]) {
        if (pooled) {
          trace[k] += t.I[e][s];
          ++counts[k][s];
        } else {
          trace[k] += t.I[e][s] + GaussRandom() * t.S[e][s];
        }
        ts += dt;
        ++k;
      }
      if (ts <= tEnd) {
        if (++e == 3) break;
        tEnd = ts + dwell(e, s);
        continue;
      }
      const double v = UniformRandom();
      int j = 2;
      for (int i = 0; i < 3; ++i)
        if (v < t.C[e][s][i]) {
          j = i;
          break;
        }
      s = j;
      tEnd += dwell(e, s);
    }
  }
  if (pooled)
    for (int k = 0, e = 0; k < nPoints; ++k) {
      while (e < 2 && k >= ends[e]) ++e;
      for (int s = 0; s < 3; ++s)
        if (counts[k][s] > 0) trace[k] += std::sqrt(static_cast<double>(counts[k][s])) * t.S[e][s] * GaussRandom();
    }
  return trace;
}

struct StreamCase {
  int channels;
  double sigma[3];
};

// The simulation records a channel only where it jumps; the random numbers it
// draws, and so every sample, are those of the plain loop.
TEST(SimulateChannels, SeededTraceIsThatOfThePlainSampleLoop) {
  const StreamCase cases[] = {
      {2, {0.5, 1.0, 2.0}},    // fewer channels than states: noise per channel
      {40, {0.5, 1.0, 2.0}},   // noise per state
      {400, {0.0, 0.0, 0.0}},  // currents alone
  };
  const double voltages[] = {-20.0, 30.0, 10.0};
  const double durations[] = {0.0105, 0.0205};
  const int ends[] = {10, 30, 300};
  const int nPoints = 300;
  const double dt = 1e-3;
  const double p0[] = {0.5, 0.2, 0.3};
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.channels);
    ScopedScriptedServices services;
    auto model = BuildKineticModel({"V", "2*V", "0"}, Join({Link(0, 1, "200+V", "300-V"), Link(1, 2, "150+2*V", "100"),
                                                             Link(0, 2, "50", "60-V")}));
    for (int i = 0; i < 3; ++i) model->SetStateSigma(i, std::to_string(c.sigma[i]));
    ASSERT_TRUE(model->SetVoltage(0.0, true));
    EmptyGaussCache();
    MTSeed(20261219);
    const std::vector<double> expected =
        ReferenceTrace(ThreeStateTables(voltages, c.sigma), ends, nPoints, dt, c.channels, p0, c.channels > 3);
    const std::uint32_t nextWord = MTRandomInt32();
    std::vector<double> trace(nPoints);
    EmptyGaussCache();
    MTSeed(20261219);
    ASSERT_TRUE(model->SimulateChannels(dt, nPoints, c.channels, true, p0, voltages, durations, trace.data()));
    EXPECT_EQ(MTRandomInt32(), nextWord) << "the same numbers drawn";
    for (int k = 0; k < nPoints; ++k) ASSERT_EQ(trace[k], expected[k]) << "sample " << k;
  }
}

TEST(SimulateChannels, GatingChargeLandsOnTheSampleAfterEachJump) {
  ScopedScriptedServices services;
  // Valences 0.5 each way: one elementary charge moves with every 0 -> 1.
  // The open current of 1000 pA marks the state of every sample.
  auto model = BuildKineticModel({"0", "1000"}, Link(0, 1, "100*EXP(0.5*V/25)", "100*EXP(-0.5*V/25)"));
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  model->SetUseCurrentFunction(1);
  ASSERT_TRUE(model->SetVoltage(0.0, true));
  const double dt = 1e-4;
  const int nPoints = 20000;
  const double pulse = 1.60218e-19 / dt * 1e12;
  const double p0[] = {1.0, 0.0};
  const double voltages[] = {20.0, 20.0, 20.0};
  const double durations[] = {0.0, 0.0};
  std::vector<double> trace(nPoints);
  MTSeed(5);
  ASSERT_TRUE(model->SimulateChannels(dt, nPoints, 1, true, p0, voltages, durations, trace.data()));
  // Whatever happened between two samples, the later one carries the net
  // charge of the jumps: +1 from 0 to 1, -1 back, 0 for no change.
  int previous = 0;
  int changes = 0;
  for (int k = 0; k < nPoints; ++k) {
    const int state = trace[k] > 500.0 ? 1 : 0;
    ASSERT_NEAR(trace[k] - 1000.0 * state, pulse * (state - previous), 1e-9) << k;
    changes += state != previous;
    previous = state;
  }
  EXPECT_GT(changes, 100);
}

}  // namespace
