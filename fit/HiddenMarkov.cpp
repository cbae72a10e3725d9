/*
 * Scores a sampled current trace against a kinetic model with scaled forward recursions, searches
 * the flagged parameters for the highest likelihood, and assigns each sample a state level. SetUp
 * must succeed first, since it sizes the work arrays that the passes share. Every pass then
 * prepares its segment and runs forward; a storing pass also keeps each forward vector, in memory
 * or in a scratch file, for the backward run of the idealisation. Fit writes trial points straight
 * into the model, so the matrices and means are rebuilt for each evaluation.
 */
#include "fit/HiddenMarkov.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/engine/HaveSameSign.h"
#include "core/engine/Simplex.h"
#include "core/model/Model.h"
#include "core/model/State.h"
#include "core/util/Alert.h"
#include "core/util/Keyboard.h"
#include "core/util/NumberText.h"
#include "core/util/ValueBoxes.h"
#include "platform/CDC.h"
#include "platform/CFile.h"
#include "platform/Services.h"

namespace {

// One table column for each 16-bit value; sample s sits in column s + 32768, so -32768 maps to 0
// and 32767 to 65535.
constexpr int kSampleValues = 65536;
constexpr std::uint64_t kFourGigabytes = 4294967296ull;
// The simplex's steps are relative; restarts without progress enlarge the
// step up to this, where a vertex moves a parameter by about its own size.
constexpr double kMaxRelativeStep = 1.0;

// Truncates toward zero and clamps to the 16-bit range, so -3.7 becomes -3 and 40000 becomes
// 32767. The negated test sends a NaN to -32768 before the cast, which would be undefined for it.
std::int16_t ToSample(double value) {
  const double t = std::trunc(value);
  if (!(t > -32768.0)) return -32768;
  if (t > 32767.0) return 32767;
  return static_cast<std::int16_t>(t);
}

}  // namespace

HiddenMarkov::HiddenMarkov() : InvSqrt2Pi(1.0 / std::sqrt(2.0 * M_PI)) {}

HiddenMarkov::~HiddenMarkov() {
  if (TempFileCreated) std::remove(TempFileName.c_str());
}

bool HiddenMarkov::SetUp(Model* model, double vHold, int n, const std::int16_t* samples, double gain,
                         double sampleTime, int nCoeffs, const double* coeffs) {
  // The samples of an earlier set-up may be gone: nothing runs on them after a refusal.
  Initialised = false;
  if (!model || n < 1 || !samples || model->GetNStates() < 1) return false;
  pModel = model;
  NSegments = 1;
  SegmentGain.assign(1, gain);
  SegmentVoltage.assign(1, vHold);
  SegmentSamples.assign(1, samples);
  SegmentLength.assign(1, n);
  TotalLength = n;
  SampleTime = sampleTime;
  Filtered = nCoeffs >= 1 && coeffs;
  NCoeffs = Filtered ? nCoeffs : 0;
  // Unfiltered, NCoeffs is 0 and the range is empty, so a null coeffs is never read.
  Coeffs.assign(coeffs, coeffs + NCoeffs);
  // Must be set before AllocateModelMatrices, which refuses to run without it; a failure there
  // withdraws it.
  Initialised = true;
  if (!AllocateModelMatrices()) Initialised = false;
  return Initialised;
}

bool HiddenMarkov::AllocateModelMatrices() {
  if (!Initialised || TotalLength < 1 || !pModel || pModel->GetNStates() < 1) return false;
  if (pModel->GetNEffectiveStates() != pModel->GetNStates()) {
    Alert("The hidden-Markov engine needs a model without fast transitions");
    return false;
  }
  NS = pModel->GetNStates();
  // The coefficients describe one half of a symmetric filter including its centre, so 3
  // coefficients span a window of 5 samples.
  WindowLength = Filtered ? 2 * NCoeffs - 1 : 0;
  Digits = Filtered ? WindowLength : 1;
  if (!AllocateTables()) return false;
  Scale.SetSize(TotalLength, false);
  LogSum.SetSize(TotalLength, false);
  return true;
}

// Sizes everything that depends on the number of meta-states, NS to the power Digits. Work vectors
// that do not fit in a third of the physical memory are a refusal; large tables that do not fit
// only switch to the slower route.
bool HiddenMarkov::AllocateTables() {
  const std::uint64_t third = GetServices().PhysicalMemoryBytes() / 3;
  std::uint64_t meta = 1;
  // The loop stops once the product passes the int range, so one more factor NS cannot overflow
  // the 64-bit value. With NS 4 and 5 digits it ends at 1024.
  for (int k = 0; k < Digits && meta <= std::uint64_t(std::numeric_limits<int>::max()); ++k) meta *= NS;
  // Digits, mean and three work vectors per meta-state must fit before anything else.
  const long double fixedBytes = static_cast<long double>(meta) * (Digits * sizeof(int) + 4 * sizeof(double));
  if (meta > std::uint64_t(std::numeric_limits<int>::max()) || fixedBytes > third) {
    Alert("The filter window gives too many meta-states for the memory");
    return false;
  }
  NMeta = static_cast<int>(meta);
  // With NS 3 and 3 digits there are 27 meta-states and the newest digit weighs 9; index / 9 reads
  // that digit and index % 9 the older ones.
  NewestWeight = NMeta / NS;
  TransitionData.assign(std::size_t(NS) * NS, 0.0);
  Transition.resize(NS);
  for (int i = 0; i < NS; ++i) Transition[i] = TransitionData.data() + std::size_t(i) * NS;
  BuildMetaStates();
  Mean.assign(NMeta, 0.0);
  NewAlpha.assign(NMeta, 0.0);
  Alpha.assign(NMeta, 0.0);
  Column.assign(NMeta, 0.0);

  AlphaTooBig = false;
  const std::uint64_t bytes = std::uint64_t(TotalLength) * std::uint64_t(NMeta) * sizeof(double);
  const std::uint64_t tableBytes = std::uint64_t(NMeta) * kSampleValues * sizeof(double);
  // Both tables are kept or dropped together, so UseEmissionTable also tells where forward vectors
  // are stored: in AlphaMatrix when true, in the scratch file when false.
  if (bytes + tableBytes > third) {
    Alert("too much");
    ShowDouble(static_cast<double>(bytes), "bytes");
    UseEmissionTable = false;
    AlphaMatrix = {};
    EmissionTable = {};
  } else {
    AlphaMatrix.resize(std::size_t(NMeta) * TotalLength);
    EmissionTable.resize(std::size_t(NMeta) * kSampleValues);
    UseEmissionTable = true;
  }
  // Blocks only storing passes; a likelihood without storage, and with it Fit, still runs.
  if (bytes > kFourGigabytes) {
    Alert("ERROR : >4 GB requested: ERROR");
    AlphaTooBig = true;
  }
  return true;
}

// Counts up by one in base NS with digit 0 running fastest: for NS 3, (2, 0, 1) becomes (0, 1, 1).
// The largest tuple wraps to all zeros.
void HiddenMarkov::NextMetaState(int* digits) const {
  for (int k = 0; k < Digits; ++k) {
    if (++digits[k] < NS) return;
    digits[k] = 0;
  }
}

// Each tuple is its predecessor plus one, so index a equals its digits read in base NS.
// ForwardStep and BackwardStep depend on this when they find neighbours by division. For NS 2 and
// 3 digits, index 6 is (0, 1, 1).
void HiddenMarkov::BuildMetaStates() {
  MetaStates.assign(std::size_t(NMeta) * Digits, 0);
  for (int a = 1; a < NMeta; ++a) {
    std::copy_n(&MetaStates[std::size_t(a - 1) * Digits], Digits, &MetaStates[std::size_t(a) * Digits]);
    NextMetaState(&MetaStates[std::size_t(a) * Digits]);
  }
}

// Gaussian density of a sample, looked up when the table covers the value and computed otherwise.
// For a filtered trace the mean blends the whole window, while the noise is that of the centre
// state alone.
double HiddenMarkov::EmissionProbability(int segment, int state, int sample) const {
  if (UseEmissionTable && sample >= TableLow && sample <= TableHigh)
    return EmissionTable[std::size_t(state) * kSampleValues + (sample + 32768)];
  const int centre = Filtered ? MetaStates[std::size_t(state) * Digits + Centre] : state;
  const double sigma = StateSigma[centre];
  const double x = sample * SegmentGain[segment] - Mean[state];
  return std::exp(-x * x / (2.0 * sigma * sigma)) * InvSqrt2Pi / sigma;
}

// mkstemp creates the file under a unique name; its descriptor is closed at once because CFile
// opens the file by name. Later passes reuse the same file until the destructor removes it.
bool HiddenMarkov::CreateScratchFile() {
  if (TempFileCreated) return true;
  std::string pattern = GetServices().TemporaryFolder() + "/HiddenMarkovXXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  close(fd);
  TempFileName = pattern;
  TempFileCreated = true;
  return true;
}

// Evaluates the model at the segment's voltage and fills the transition
// matrix, the state currents, the means and the emission table.
bool HiddenMarkov::PrepareSegment(int segment) {
  if (!pModel->SetVoltage(SegmentVoltage[segment], true) || pModel->GetNStates() < 2) return false;
  if (!pModel->GetTransitionMatrix(SampleTime, Transition.data())) return false;
  for (int i = 0; i < NS; ++i) {
    State state;
    if (!pModel->GetState(i, state)) {
      Alert("could not get state in HHM");
      return false;
    }
    StateCurrent[i] = state.I * 1e-12;
    StateSigma[i] = state.Sigma * 1e-12;
    // EmissionProbability divides by sigma; the negated test also catches a NaN.
    if (!(StateSigma[i] > 0.0)) {
      Alert("The noise sigma of every state must be above 0");
      return false;
    }
  }
  Centre = Filtered ? (WindowLength - 1) / 2 : 0;
  for (int a = 0; a < NMeta; ++a) {
    if (!Filtered) {
      Mean[a] = StateCurrent[a];
      continue;
    }
    const int* digits = &MetaStates[std::size_t(a) * Digits];
    double mean = 0.0;
    // The coefficients are mirrored about the centre: with a0 and a1 the three digits weigh a1,
    // a0, a1.
    for (int k = 0; k < WindowLength; ++k) mean += Coeffs[std::abs(Centre - k)] * StateCurrent[digits[k]];
    Mean[a] = mean;
  }
  if (UseEmissionTable) {
    // Only the values this segment holds are ever looked up; far from them
    // most densities underflow to 0 anyway.
    const std::int16_t* samples = SegmentSamples[segment];
    const auto [low, high] = std::minmax_element(samples, samples + SegmentLength[segment]);
    // The direct density: the table is filled here, so it must not answer yet.
    UseEmissionTable = false;
    for (int a = 0; a < NMeta; ++a) {
      double* row = &EmissionTable[std::size_t(a) * kSampleValues];
      for (int s = *low; s <= *high; ++s) row[s + 32768] = EmissionProbability(segment, a, s);
    }
    // The limits follow the fill, since lookups trust them to match the rows just written.
    TableLow = *low;
    TableHigh = *high;
    UseEmissionTable = true;
  }
  return true;
}

// NewAlpha from Alpha with the sample at index sample: only the NS
// predecessors of b that share its older digits contribute.
void HiddenMarkov::ForwardStep(int segment, int sample) {
  const int s = SegmentSamples[segment][sample];
  for (int b = 0; b < NMeta; ++b) {
    const int older = b % NewestWeight;
    const int newest = b / NewestWeight;
    double sum = 0.0;
    for (int d = 0; d < NS; ++d) {
      // A step drops the oldest digit and appends a new one. With NS 2 and 3 digits, b = 6, or (0,
      // 1, 1), has older 2 and newest 1, so its predecessors are 4 and 5, or (0, 0, 1) and (1, 0,
      // 1). Unfiltered, older is 0 and a runs over all states.
      const int a = older * NS + d;
      sum += Transition[a / NewestWeight][newest] * Alpha[a];
    }
    NewAlpha[b] = EmissionProbability(segment, b, s) * sum;
  }
}

// NewAlpha from the backward vector in Alpha, scoring the sample at index
// sample on the successor states.
void HiddenMarkov::BackwardStep(int segment, int sample) {
  const int s = SegmentSamples[segment][sample];
  // Column is free for this product because IdealizeSegment reloads it after the step.
  for (int b = 0; b < NMeta; ++b) Column[b] = EmissionProbability(segment, b, s) * Alpha[b];
  for (int a = 0; a < NMeta; ++a) {
    const int shifted = a / NS;
    const int newest = a / NewestWeight;
    double sum = 0.0;
    for (int d = 0; d < NS; ++d) {
      // The mirror of ForwardStep: for NS 2 and 3 digits, a = 6 shifts to 3, and its successors
      // are 3 and 7.
      const int b = shifted + d * NewestWeight;
      sum += Transition[newest][d] * Column[b];
    }
    NewAlpha[a] = sum;
  }
}

bool HiddenMarkov::CalcAlphaAndLogLikelihood(int segment, double* value, bool store) {
  CFile scratch;
  if (store) {
    if (AlphaTooBig) {
      Alert("MEMORY ERROR IN CalcAlphaAndLogLikelihood");
      return false;
    }
    if (!UseEmissionTable && !(CreateScratchFile() && scratch.Open(TempFileName, CFile::modeCreate))) {
      Alert("Could not create temp file");
      return false;
    }
  }
  WaitCursor wait;
  if (!Initialised || !PrepareSegment(segment)) return false;

  // The start vector: the stationary probability of the window's tuple.
  std::vector<double> p(NS);
  double current = 0.0;
  if (!pModel->GetSteadyStateAllStates(&current, p.data(), nullptr)) return false;
  for (int a = 0; a < NMeta; ++a) {
    const int* digits = &MetaStates[std::size_t(a) * Digits];
    // Chain rule along the window: the stationary probability of the oldest state times one
    // transition per later digit. Unfiltered, the loop does not run and p is the start vector
    // itself.
    double prob = p[digits[0]];
    for (int k = 0; k + 1 < Digits; ++k) prob *= Transition[digits[k]][digits[k + 1]];
    Alpha[a] = prob;
  }
  const int length = SegmentLength[segment];
  // Called for t = 0, 1, 2 and so on without gaps, so the vector of sample t starts t * NMeta
  // doubles into the file, where IdealizeSegment seeks it.
  auto keep = [&](int t) {
    if (!store) return;
    if (UseEmissionTable)
      std::copy(Alpha.begin(), Alpha.end(), AlphaMatrix.begin() + std::size_t(t) * NMeta);
    else
      scratch.Write(Alpha.data(), Alpha.size() * sizeof(double));
  };
  keep(0);
  LogSum.Data[0] = 0.0;
  for (int t = 0; t + 1 < length; ++t) {
    ForwardStep(segment, t + 1);
    double scale = 0.0;
    for (double v : NewAlpha) scale += v;
    Scale.Data[t] = scale;
    // Dividing by the sum keeps Alpha from underflowing on long traces, and the logarithms of the
    // sums add up to the log-likelihood: sums of 0.5 and 0.25 give ln 0.125. Scale.Data[t] belongs
    // to the step from t to t + 1.
    LogSum.Data[t + 1] = LogSum.Data[t] + std::log(scale);
    for (int b = 0; b < NMeta; ++b) Alpha[b] = NewAlpha[b] / scale;
    keep(t + 1);
  }
  Scale.Data[length - 1] = 1.0;
  if (store && !UseEmissionTable && (!scratch.Flush() || scratch.HasFailed())) {
    Alert("Could not create temp file");
    return false;
  }
  *value = LogSum.Data[length - 1];
  return true;
}

// Segments count as independent, so their logarithms add. The first failure ends the sum and
// leaves *value untouched.
bool HiddenMarkov::LogLikelihood(double* value, bool store) {
  double total = 0.0;
  for (int g = 0; g < NSegments; ++g) {
    double part = 0.0;
    if (!CalcAlphaAndLogLikelihood(g, &part, store)) return false;
    total += part;
  }
  *value = total;
  return true;
}

// Forward times backward value is proportional to the state's probability given the trace, so no
// normalisation is needed. Equal products keep the lowest index.
int HiddenMarkov::ArgMaxAtSample() const {
  int best = 0;
  double bestValue = Column[0] * Alpha[0];
  for (int a = 1; a < NMeta; ++a) {
    const double v = Column[a] * Alpha[a];
    if (v > bestValue) {
      best = a;
      bestValue = v;
    }
  }
  return best;
}

bool HiddenMarkov::IdealizeSegment(int segment, std::int16_t* levels, double* value) {
  double likelihood = 0.0;
  if (!CalcAlphaAndLogLikelihood(segment, &likelihood, true)) {
    Alert("!CalcAlphaAndLogLikelihood(trace, Likelihood, true)");
    return false;
  }
  CFile scratch;
  if (!UseEmissionTable && !scratch.Open(TempFileName, CFile::modeRead)) {
    Alert("could not open temp file");
    return false;
  }
  const double gain = SegmentGain[segment];
  std::vector<std::int16_t> stateLevel(NS);
  for (int i = 0; i < NS; ++i) stateLevel[i] = ToSample(StateCurrent[i] / gain);
  const int length = SegmentLength[segment];
  // The backward pass needs the forward vectors again; Column holds the one of sample t.
  auto loadColumn = [&](int t) {
    if (UseEmissionTable) {
      std::copy_n(AlphaMatrix.begin() + std::size_t(t) * NMeta, NMeta, Column.begin());
      return true;
    }
    const std::size_t bytes = std::size_t(NMeta) * sizeof(double);
    return scratch.Seek(std::int64_t(t) * std::int64_t(bytes), CFile::begin) &&
           scratch.Read(Column.data(), bytes) == bytes;
  };
  auto assign = [&](int t) {
    if (!loadColumn(t)) return false;
    const int best = ArgMaxAtSample();
    // The level comes from the window's centre digit, not its newest, since the filtered sample is
    // centred there.
    const int state = MetaStates[std::size_t(best) * Digits + Centre];
    levels[t] = stateLevel[state];
    return true;
  };
  // A uniform start: a common factor does not move the maximum.
  std::fill(Alpha.begin(), Alpha.end(), 1.0 / NMeta);
  bool ok = assign(length - 1);
  for (int t = length - 2; ok && t >= 0; --t) {
    BackwardStep(segment, t + 1);
    // Dividing by the forward step's own factor keeps the backward vector in range; Scale must
    // therefore still be that of this segment's pass.
    for (int a = 0; a < NMeta; ++a) Alpha[a] = NewAlpha[a] / Scale.Data[t];
    ok = assign(t);
  }
  if (!ok) {
    Alert("could not open temp file");
    return false;
  }
  *value = likelihood;
  return true;
}

bool HiddenMarkov::Idealize(std::int16_t* levels, double* logLikelihood) {
  double total = 0.0;
  int offset = 0;
  for (int g = 0; g < NSegments; ++g) {
    double part = 0.0;
    if (!IdealizeSegment(g, levels + offset, &part)) return false;
    offset += SegmentLength[g];
    total += part;
  }
  *logLikelihood = total;
  return true;
}

// Relies on the same flags and index order with which Fit filled FitStart.
void HiddenMarkov::UnpackFitVector(const double* x) {
  int k = 0;
  for (int i = 0; i < 500; ++i)
    if (pModel->dofit[i]) pModel->A[i] = x[k++];
}

bool HiddenMarkov::Fit(int iterationsPerRestart, double step, double* logLikelihood, CDC* dc) {
  if (!Initialised) {
    Alert("not init");
    return false;
  }
  NFit = 0;
  for (int i = 0; i < 500; ++i)
    if (pModel->dofit[i]) {
      if (NFit == MaxFitParameters) {
        Alert("At most 49 parameters can be fitted");
        return false;
      }
      FitStart[NFit++] = pModel->A[i];
    }
  if (NFit == 0) {
    Alert("no param to fit");
    return false;
  }
  std::vector<double> x(FitStart, FitStart + NFit);
  std::vector<double> xBest = x;
  Simplex simplex;
  const double startStep = step;
  simplex.Init(step, x.data(), NFit);
  // Below the 1e300 of a rejected point, so such a point can never become the best.
  double best = 1e299;
  int i = 0;
  bool improved = false;
  bool enlarged = false;
  bool showNext = false;
  WaitCursor wait;
  // A point whose likelihood cannot be computed is rejected; its reason is told once.
  AlertsShownOnce failures;
  if (dc) dc->TextOut(10, 10, "     ");
  while (PollKey() != 27) {
    // Restarts the simplex from the best point after iterationsPerRestart + 1 evaluations: a
    // setting of 100 evaluates i = 0 to 100.
    if (i > iterationsPerRestart) {
      x = xBest;
      i = 0;
      if (!improved) {
        // A round without progress widens the search: 0.1 grows to 0.15, then 0.225, up to 1. A
        // start step above 1 is its own cap.
        step = std::min(step * 1.5, std::max(startStep, kMaxRelativeStep));
        showNext = true;
        enlarged = true;
      } else if (enlarged) {
        step = startStep;
        enlarged = false;
      }
      improved = false;
      simplex.Init(step, x.data(), NFit);
    }
    double value = 1e300;
    // A point where a parameter leaves the sign of its start value is rejected without evaluating
    // the model.
    if (HaveSameSign(x.data(), FitStart, NFit)) {
      UnpackFitVector(x.data());
      double likelihood = 0.0;
      if (LogLikelihood(&likelihood, false)) value = -likelihood;
    }
    bool show = showNext;
    if (value < best) {
      best = value;
      xBest = x;
      improved = true;
      show = true;
    }
    if (show && dc) {
      showNext = false;
      dc->TextOut(10, 10, std::to_string(i) + " SD " + NumberText(value, 10) + "  ESC to stop                   ");
      dc->TextOut(10, 40, NumberText(x[0], 10) + " p0 " + NumberText(step, 5) + " StepSize ");
    }
    // Hands in the value of the current x and receives the next trial point in it, so xBest must
    // be copied before this call.
    simplex.NextPoint(x.data(), value);
    ++i;
  }
  // The model still holds the last trial point, so the best one is written back and evaluated
  // again.
  UnpackFitVector(xBest.data());
  double likelihood = 0.0;
  if (LogLikelihood(&likelihood, false)) *logLikelihood = likelihood;
  return true;
}
