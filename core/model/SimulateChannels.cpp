#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/PhysicalConstants.h"
#include "core/util/Random.h"
#include "core/util/SegmentPointCount.h"

namespace {

constexpr int kMaxSimulatedStates = 50;
constexpr int kSteps = 3;
// Largest table of state counts per sample (samples times states) for which
// the channel noise is drawn per state rather than per channel.
constexpr std::size_t kMaxPooledCounts = std::size_t{1} << 24;

// Everything a channel needs at the three step voltages.
struct SimulationTables {
  int n = 0;
  // Sample index at which each step ends.
  int ends[kSteps] = {};
  double I[kSteps][kMaxSimulatedStates] = {};
  double S[kSteps][kMaxSimulatedStates] = {};
  double R[kSteps][kMaxSimulatedStates][kMaxSimulatedStates] = {};
  double Out[kSteps][kMaxSimulatedStates] = {};
  // Cumulative jump probabilities out of each state.
  double C[kSteps][kMaxSimulatedStates][kMaxSimulatedStates] = {};
  // Current of one transition spread over one sample (pA).
  double Z[kMaxSimulatedStates][kMaxSimulatedStates] = {};
  double sampleTime = 0.0;
  int nPoints = 0;
  bool useChannel = false;
  bool useGating = false;
};

// The sample index at which a step of the given duration, starting at sample
// first, ends; a missing, negative or overlong duration stays inside the trace.
int StepEnd(int first, double duration, double sampleTime, int nPoints) {
  const int samples = SegmentPointCount(duration, sampleTime);
  if (samples <= 0) return first;
  return samples >= nPoints - first ? nPoints : first + samples;
}

// A state without exits keeps the channel until the next step.
double DrawDwell(double out) {
  const double u = UniformRandomPositive();
  return out > 0.0 ? -std::log(u) / out : std::numeric_limits<double>::infinity();
}

// The first index whose cumulative value exceeds u; strictly, so that a draw
// of 0 never picks an index of probability 0.
int PickIndex(const double* cumulative, int n, double u) {
  for (int j = 0; j < n; ++j)
    if (u < cumulative[j]) return j;
  return n - 1;
}

int DrawStartState(const double* p0, int n) {
  const double u = UniformRandom();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    sum += p0[i];
    if (u < sum) return i;
  }
  return n - 1;
}

// The first sample from k on, before end, whose time lies beyond tEnd: the
// samples from k up to it fall inside the dwell that ends at tEnd. The sample
// times are k * sampleTime to rounding, so the quotient lands within a step
// or two of it.
int SampleAfter(const double* times, double sampleTime, int k, int end, double tEnd) {
  const double quotient = tEnd / sampleTime;
  int next = quotient < end ? std::max(k, static_cast<int>(quotient) + 1) : end;
  while (next > k && times[next - 1] > tEnd) --next;
  while (next < end && times[next] <= tEnd) ++next;
  return next;
}

// Adds one channel's current to the trace. Sample k stands for the time
// times[k] = k * sampleTime, reached by repeated addition; a dwell that ends
// exactly on a sample time still owns that sample. With occupancy, the
// channel's current and noise are left out; each dwell in state s over the
// samples from a up to b adds 1 at occupancy[a * n + s] and -1 at
// occupancy[b * n + s] instead, so that the cost follows the jumps.
void SimulateChannel(const SimulationTables& tab, const double* times, const double* p0, double* trace,
                     std::int32_t* occupancy) {
  int s = DrawStartState(p0, tab.n);
  int e = 0;
  int k = 0;
  double tEnd = DrawDwell(tab.Out[e][s]);
  for (;;) {
    const int next = SampleAfter(times, tab.sampleTime, k, tab.ends[e], tEnd);
    if (occupancy) {
      if (next > k) {
        ++occupancy[static_cast<std::size_t>(k) * tab.n + s];
        --occupancy[static_cast<std::size_t>(next) * tab.n + s];
      }
    } else if (tab.useChannel) {
      for (int sample = k; sample < next; ++sample) trace[sample] += tab.I[e][s] + GaussRandom() * tab.S[e][s];
    }
    k = next;
    if (times[k] <= tEnd) {
      // The step changed during the dwell: the rest of it follows the new rates.
      if (++e == kSteps) return;
      tEnd = times[k] + DrawDwell(tab.Out[e][s]);
      continue;
    }
    const int j = PickIndex(tab.C[e][s], tab.n, UniformRandom());
    if (tab.useGating && k < tab.nPoints) trace[k] += tab.Z[s][j];
    s = j;
    tEnd += DrawDwell(tab.Out[e][s]);
  }
}

// The channels in each state at each sample, from the differences that
// SimulateChannel left, with their current and noise: the c channels in
// state s at sample k carry c times its current and the sum of c independent
// Gaussians of deviation S, which is one of deviation sqrt(c) S.
void AddOccupancyCurrent(const SimulationTables& tab, std::int32_t* occupancy, double* trace) {
  const int n = tab.n;
  int e = 0;
  for (int k = 0; k < tab.nPoints; ++k) {
    while (e + 1 < kSteps && k >= tab.ends[e]) ++e;
    std::int32_t* inState = occupancy + static_cast<std::size_t>(k) * n;
    if (k > 0)
      for (int s = 0; s < n; ++s) inState[s] += inState[s - n];
    for (int s = 0; s < n; ++s)
      if (inState[s] > 0) trace[k] += inState[s] * tab.I[e][s];
    for (int s = 0; s < n; ++s)
      if (inState[s] > 0) trace[k] += std::sqrt(static_cast<double>(inState[s])) * tab.S[e][s] * GaussRandom();
  }
}

}  // namespace

bool Model::SimulateChannels(double sampleTime, int nPoints, int nChannels, bool allStates, const double* p0,
                             const double* voltages, const double* durations, double* trace) {
  if (!Solved || !IsReady()) return false;
  if (!(sampleTime >= 1e-50)) {
    Alert("Sample time too small; <1e-50");
    return false;
  }
  if (nPoints < 1) {
    Alert("NPoints<1");
    return false;
  }
  if (nChannels < 1) {
    Alert("NChannels<1");
    return false;
  }
  const int n = allStates ? NS : NF;
  if (n > kMaxSimulatedStates) {
    Alert("too  many states");
    return false;
  }
  const bool useGating = UseCurrentFunction && AutomaticCurrentFunction;
  // A jump between effective states stands for any of the transitions
  // between their members, so it carries no one charge.
  if (useGating && !allStates && NF < NS) {
    Alert("The gating charge needs the simulation over all states when states are in fast equilibrium");
    return false;
  }

  auto tab = std::make_unique<SimulationTables>();
  tab->n = n;
  tab->sampleTime = sampleTime;
  tab->nPoints = nPoints;
  tab->ends[0] = StepEnd(0, durations[0], sampleTime, nPoints);
  tab->ends[1] = StepEnd(tab->ends[0], durations[1], sampleTime, nPoints);
  tab->ends[2] = nPoints;
  tab->useChannel = UseChannelCurrent != 0;
  tab->useGating = useGating;
  if (tab->useGating)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) tab->Z[i][j] = GetCharge(i, j) * kElementaryCharge / sampleTime * 1e12;

  bool ratesValid = true;
  for (int e = 0; e < kSteps; ++e) {
    // A fast group without an equilibrium leaves its effective rates and
    // currents undefined.
    if (!SetVoltage(voltages[e], true)) {
      Alert("The model cannot be evaluated at a step voltage");
      return false;
    }
    // The values the single-value queries would give, read once per voltage
    // instead of solving the model again for every entry.
    for (int i = 0; i < n; ++i) {
      if (allStates) {
        tab->I[e][i] = States[i].I;
        tab->S[e][i] = States[i].Sigma;
      } else {
        tab->I[e][i] = EffectiveStates[i].I;
        tab->S[e][i] = EffectiveStates[i].Sigma;
      }
      double out = 0.0;
      for (int j = 0; j < n; ++j) {
        const double rate = i == j ? 0.0 : allStates ? StateRates[i][j] : GetEffectiveRate(voltages[e], i, j);
        // A negative, infinite or undefined rate would run the clock backwards or stop it.
        if (!(rate >= 0.0 && rate <= std::numeric_limits<double>::max())) ratesValid = false;
        tab->R[e][i][j] = rate;
        out += rate;
      }
      if (!(out <= std::numeric_limits<double>::max())) ratesValid = false;
      tab->Out[e][i] = out;
      double sum = 0.0;
      for (int j = 0; j < n; ++j) {
        sum += tab->R[e][i][j];
        tab->C[e][i][j] = out > 0.0 ? sum / out : 0.0;
      }
    }
  }
  if (!ratesValid) {
    Alert("Rates must be finite and not negative");
    return false;
  }

  SeedRandomFromTime();
  std::fill(trace, trace + nPoints, 0.0);
  std::vector<double> times(static_cast<std::size_t>(nPoints) + 1);
  for (int k = 0; k < nPoints; ++k) times[k + 1] = times[k] + sampleTime;
  // With more channels than states, fewer Gaussians per sample.
  const std::size_t countEntries = static_cast<std::size_t>(nPoints) * static_cast<std::size_t>(n);
  std::vector<std::int32_t> occupancy;
  if (tab->useChannel && nChannels > n && countEntries <= kMaxPooledCounts) occupancy.assign(countEntries + n, 0);
  std::int32_t* occupancyData = occupancy.empty() ? nullptr : occupancy.data();
  for (int c = 0; c < nChannels; ++c) SimulateChannel(*tab, times.data(), p0, trace, occupancyData);
  if (occupancyData) AddOccupancyCurrent(*tab, occupancyData, trace);
  return true;
}
