#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/DoubleArray.h"

class CDC;
class Model;

// Likelihood, fit and idealisation of a single-channel trace under a kinetic
// model. The hidden states are the model's states; for a Gaussian-filtered
// trace they are meta-states, the tuples of states in the filter's window
// (digit 0 the oldest, least significant in base NS). All transition
// matrices are in row form: P[i][j] the probability of j one sample after i.
class HiddenMarkov {
 public:
  HiddenMarkov();
  ~HiddenMarkov();
  HiddenMarkov(const HiddenMarkov&) = delete;
  HiddenMarkov& operator=(const HiddenMarkov&) = delete;

  // One segment of n samples (gain in A per unit, sampleTime in s, vHold in
  // mV); nCoeffs 0 and coeffs null for an unfiltered trace. True when ready.
  bool SetUp(Model* model, double vHold, int n, const std::int16_t* samples, double gain, double sampleTime,
             int nCoeffs, const double* coeffs);
  // Maximises the likelihood over the model's flagged parameters until Esc;
  // leaves the best point in the model and its log-likelihood in *logLikelihood.
  bool Fit(int iterationsPerRestart, double step, double* logLikelihood, CDC* dc);
  // The most probable state's level of every sample, in sample units.
  bool Idealize(std::int16_t* levels, double* logLikelihood);
  bool LogLikelihood(double* value, bool store);
  bool CalcAlphaAndLogLikelihood(int segment, double* value, bool store);
  bool IdealizeSegment(int segment, std::int16_t* levels, double* value);
  double EmissionProbability(int segment, int state, int sample) const;
  void UnpackFitVector(const double* x);

  // The scratch file of the forward vectors; empty until the first pass that needs it.
  const std::string& ScratchFileName() const { return TempFileName; }
  bool UsesEmissionTable() const { return UseEmissionTable; }

  static constexpr int MaxFitParameters = 49;

 private:
  bool AllocateModelMatrices();
  bool AllocateTables();
  void BuildMetaStates();
  void NextMetaState(int* digits) const;
  int ArgMaxAtSample() const;
  bool CreateScratchFile();
  bool PrepareSegment(int segment);
  void ForwardStep(int segment, int sample);
  void BackwardStep(int segment, int sample);

  Model* pModel = nullptr;
  bool Initialised = false;
  bool UseEmissionTable = false;
  std::string TempFileName;
  bool AlphaTooBig = false;
  bool TempFileCreated = false;
  double SampleTime = 2e-5;
  // Per segment, written by SetUp: gain (A per unit), voltage (mV), samples (not owned), length.
  std::vector<double> SegmentGain;
  std::vector<double> SegmentVoltage;
  std::vector<const std::int16_t*> SegmentSamples;
  std::vector<int> SegmentLength;
  int TotalLength = 0;
  int NSegments = 0;
  // Current and noise of each model state in A, written by every forward pass.
  double StateCurrent[100] = {};
  double StateSigma[100] = {};
  int Centre = 0;
  double InvSqrt2Pi;
  int NS = 0;
  bool Filtered = false;
  int NCoeffs = 0;
  // The trace's filter coefficients a0.., copied by SetUp.
  std::vector<double> Coeffs;
  int WindowLength = 0;
  // Digits of a (meta-)state: WindowLength when filtered, else 1.
  int Digits = 1;
  // NS to the power Digits - 1: the weight of the newest digit.
  int NewestWeight = 1;
  int NMeta = 0;
  // Digits of every (meta-)state, Digits per state in index order; built by AllocateModelMatrices.
  std::vector<int> MetaStates;
  // Emission mean of each (meta-)state in A; Alpha the normalised forward vector
  // (the backward vector during idealisation); NewAlpha the work vector of a
  // step; Column a stored forward vector read back. All written by every pass.
  std::vector<double> Mean;
  std::vector<double> NewAlpha;
  std::vector<double> Alpha;
  std::vector<double> Column;
  // The model's transition matrix over one sample (NS rows), written by every pass.
  std::vector<double> TransitionData;
  std::vector<double*> Transition;
  // Forward vectors kept in memory, vector of sample t at t * NMeta; written by storing passes.
  std::vector<double> AlphaMatrix;
  // Density of 16-bit values for every (meta-)state, NMeta rows of 65536; written by every pass.
  std::vector<double> EmissionTable;
  // The sample values whose densities the table holds: the range of the
  // segment last prepared; other values are computed directly.
  int TableLow = 0;
  int TableHigh = -1;
  // Normalisation of each forward step and the running sum of their logarithms.
  DoubleArray Scale;
  DoubleArray LogSum;
  double FitStart[1000] = {};
  int NFit = 0;
};
