#pragma once

#include <cstdint>
#include <string>

#include "platform/CFile.h"

static_assert(sizeof(int) == 4 && sizeof(unsigned int) == 4, "the settings file stores 32-bit integers");

// One row of the table of parameters varied together.
struct VaryEntry {
  int Use = 0;
  // Index of the varied parameter; valid from 0 to MAXPARAMETERS - 1.
  int Index = 0;
  int Logarithmic = 0;
  int VaryAlt = 0;
  double Low = 0.0;
  double High = 1.0;
  int Steps = 2;

  // Takes part in a vary run: Use set, Index valid and at least one step.
  bool InUse() const;
};

// All analysis and simulation settings; one instance lives in the main frame.
// Voltages in mV, times in ms unless noted. Plain copyable record: copies
// are independent.
class Params {
 public:
  static constexpr int NSHOWNRATES = 8;
  static constexpr int NVARYENTRIES = 64;
  static constexpr int NINITPROBS = 100;
  static constexpr int NPCODES = 4;
  static constexpr int NSPAREINTS = 5;
  // The profile entry that holds the path of the last settings file.
  static constexpr const char* PROFILESECTION = "TrellisoriaParamsSection";
  static constexpr const char* PROFILEENTRY = "TrellisoriaParamsItem";
  // Bytes of a complete file without its three texts.
  static constexpr std::uint64_t FIXEDFILEBYTES = 3772;

  // Reads the settings file from its start into this record: 1 when complete,
  // -2 when it ends after the first block (the first missing field takes its
  // fixed value where it has one), -1 when it ends inside the first block.
  // Fields after the first missing one keep their values.
  int ReadFromFile(CFile* file);
  // Writes the settings file from the file's start: 1, or -1 when the file
  // reports a failed write.
  int WriteOnFile(CFile* file) const;
  // One vary entry of 36 bytes at the running position.
  static int ReadVaryEntry(CFile* file, std::uint64_t* position, VaryEntry* entry);
  static int WriteVaryEntry(CFile* file, std::uint64_t* position, const VaryEntry& entry);

  // Empty when every field that later code uses as an index or a size lies in
  // its range; otherwise the message that names the first field outside.
  std::string CheckRanges() const;

  int CountVariedParams() const;
  // The product of the steps of the entries in use, 0 when none is in use;
  // saturates at the largest int.
  int NumberOfVarySteps() const;

  // The commands "Save &Params" and "&Load  Params": 1 when done, -1 when
  // the user cancels, the file cannot be used or a load is refused.
  int SaveParams();
  int LoadParams();

  int SpareInt1 = 0;
  int SpareInt2 = 50;
  double AdmittanceDV = 1.0;
  // Leak current as an expression of the voltage v.
  std::string LeakFunction = "0";
  // Series resistance in MOhm and membrane capacitance in pF.
  double Rs = 2.0;
  double Cm = 20.0;
  int UseRsCmLeak = 1;
  double TEquilibrate = 100.0;

  // The simple pulse protocol of the time-course runs.
  int NPulses = 1;
  // Bit masks of the states whose probabilities make curves 1 to 4.
  unsigned int PCode[NPCODES] = {1, 2, 4, 8};
  double VHold = -80.0;
  double V1 = 60.0;
  double DV1 = 0.0;
  double DV2 = 0.0;
  double V2 = -120.0;
  double t0 = 5.0;
  double t1 = 10.0;
  double dt1 = 0.0;
  double t2 = 10.0;
  double dt2 = 0.0;
  double dt = 0.1;

  // Voltage axis and voltage sweeps.
  double VLeft = -100.0;
  double Vright = 100.0;
  double dV = 1.0;

  // Dose response.
  int DoseConcParam = 31;
  double c0 = 0.0001;
  double c1 = 0.1;
  double c2 = 20.0;
  double DoseDv = 20.0;
  int nc = 10;

  // Y scale factor of the plots; 0 means 1.
  double Scalep = 0.0;
  // Not in the file.
  double ScaleCond1 = 1.0;

  // KD and tau fit.
  double WeightTau = 1.0;
  // Not in the file.
  int AverageNPoints = 1;
  int TauToFit = 2;
  int TrueTaus = 1;
  int FixedOffset = 1;
  int FitHowManyExps = 1;
  int Niter = 100;
  double Toff = 0.0;
  double StepSizeTauFit = 0.1;
  double VHoldForVPos = -140.0;
  double VHoldForVNeg = 140.0;
  int NDataTauFit = 100;
  double FoldTauExp = 4.0;

  double DisplayGain = 2.0;

  // The eight shown rates: show flag, source and target state.
  int ShowRate[NSHOWNRATES] = {0, 0, 0, 0, 0, 0, 0, 0};
  int RateFrom[NSHOWNRATES] = {0, 0, 0, 0, 0, 0, 0, 0};
  int RateTo[NSHOWNRATES] = {1, 1, 1, 1, 1, 1, 1, 1};

  // The single varied parameter.
  int VaryParamIndex = 0;
  int VaryLogarithmic = 0;
  double VaryLow = 0.0;
  double VaryHigh = 1.0;
  int VarySteps = 10;

  int WaitAfterEachTrace = 0;
  int AllStates = 0;
  // Not in the file.
  int MaxIter = 10000;
  int NChannels = 1;
  int AskFileForSimulation = 0;

  // Switch to the alternative parameters during the time course.
  int SwitchParams = 0;
  double TSwitchToAlt = 0.0;
  double TSwitchBack = 0.0;
  int VaryAlt = 0;
  int UseAltArray = 0;

  int UseVHold = 1;
  // Fixed initial occupation probability of each state.
  double InitProb[NINITPROBS] = {0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01};
  int ScaleEachRound = 1;

  int SpareInt3 = 0;
  std::string SpareString;
  int SpareInts[NSPAREINTS] = {1, 0, 0, 0, 0};

  int UseFixedScale = 1;
  double Ymin = 0.0;
  double Ymax = 1.0;

  // Last answers of the loop prompts.
  int LoopIndex = 0;
  std::string LoopString;
  double NLog10Units = 1.0;
  double SpareDouble = 0.0;
  int UseSparseForLoops = 1;

  // Filter frequency and admittance frequency in Hz.
  double FilterFreq = 100.0;
  int MaxFilterCoeffs = 3;
  int DoseBlock = 1;
  int ExportToFile = 0;

  VaryEntry Vary[NVARYENTRIES];

  // Steady state as a function of one parameter.
  int SSParamIndex = 0;
  double SSParamValue1 = 0.0;
  double SSParamValue2 = 1.0;
  int SSParamNStep = 100;

  // Noise spectrum, Hz.
  double f1 = 1.0;
  double f2 = 10000.0;
  int NFreq = 500;

  // Reservoir plot: 0 autoscale, 1 the manual range.
  int ConcScaling = 0;
  double CMin = 0.0;
  double CMax = 0.001;
  int FluxScaling = 0;
  double MinFlux = -1.0;
  double MaxFlux = 1.0;

  // Path of the settings file last saved or loaded; not in the file.
  std::string ParamsFileName;
  int AskAddSimulationAsTrace = 0;
};
