#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/Markov.h"
#include "core/engine/ModelTree.h"
#include "core/engine/NoiseSpectrum.h"
#include "core/engine/RungeKutta.h"
#include "core/engine/SparseMarkov.h"
#include "core/expr/ExpressionTape.h"
#include "core/expr/FunctionEntry.h"
#include "core/expr/FunctionNode.h"
#include "core/model/EffectiveState.h"
#include "core/model/Rate.h"
#include "core/model/Reservoir.h"
#include "core/model/SolutionContext.h"
#include "core/model/State.h"
#include "core/model/StimulusFunctions.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumericArrays.h"

// True for an automatic current-function text: empty, or holding AUTO (any
// case) before its first apostrophe.
bool IsAutoFunctionString(const std::string& text);

// True when text does not use w[k] and still compiles once the later
// variables are renumbered down by one.
bool TestRemoveVariableInString(const std::string& text, int k);

// The kinetic model of one channel or transporter. Large: keep it on the heap.
//
// Where the members live, one group per source file of core/model:
//   Model.cpp                  construction, Clear, CopyFrom, UpdateAfterChange,
//                              the reference check, readiness, accessors
//   ModelStateEditing.cpp      states and transitions
//   ModelVariableEditing.cpp   variables and the renumbering of w[k]
//   ModelFunctionEditing.cpp   functions and the transporter/gating current function
//   ModelFile.cpp              the model file;  ModelText.cpp  the model text
//   Kinetics.cpp               SetVoltage and the evaluation at a voltage
//   EffectiveStates.cpp        fast-equilibrium groups
//   Currents.cpp               charges, channel and transporter currents
//   KineticQueries.cpp         steady state, time course, autocovariance, relaxation
//   DwellTimes.cpp             conductance subsets and dwell times
//   Solution.cpp               saving and restoring a solution
//   Loops.cpp                  the loop tree and cycle fluxes
//   Aggregation.cpp, NChannels.cpp   the two transformations of the model
//   Spectrum.cpp, Admittance.cpp     noise spectra and admittance
//   IntegrationDrivers.cpp, IntegrationDerivatives.cpp   numerical integration
//   SimulateChannels.cpp       stochastic simulation
//
// Derived state, and who sets and clears it:
//   VariablesValid, Connected  set by UpdateAfterChange (every edit, CopyFrom
//                              and a file read end with it); IsReady reads them.
//   Solved                     set by SetVoltage when every fast group reached
//                              its equilibrium, and by RestoreSolution; cleared by
//                              UpdateAfterChange and by a SetVoltage that fails.
//   JumpPrepared               set by PrepareJump(AllStates), restored as saved
//                              by RestoreSolution; cleared by SetVoltage, UpdateAfterChange and every
//                              operation that reuses the relaxation storage
//                              (autocovariance, transition matrix, dwell times).
//   AutocovariancePrepared     set by PrepareAutocovariance(AllStates); cleared by
//                              SetVoltage, UpdateAfterChange, PrepareJump and
//                              RestoreSolution.
//   SubsetsDetermined          set by DetermineConductanceSubsets; cleared by
//                              SetVoltage, UpdateAfterChange, PrepareJump and
//                              RestoreSolution.
//   ChannelSpectrum.Prepared, TransporterSpectrum.Prepared
//                              set by PrepareChannelSpectrum and
//                              PrepareTransporterSpectrum; cleared by SetVoltage
//                              and UpdateAfterChange.
//   ComplexEigenvalues         cleared by SetVoltage; set by PrepareJump,
//                              GetTimeConstants, GetTransitionMatrix and
//                              GetDwellTimeDistribution when they met a complex
//                              eigenvalue, and by the spectra when they did or
//                              the eigenvectors were singular; restored as
//                              saved by RestoreSolution.
class Model : public Markov {
 public:
  Model();
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Releases every tree and transition and empties the state, variable and
  // function counts; parameters, flags and texts beyond the counts stay.
  void Clear();
  // Structural copy of source; parameters, fit flags and scales stay.
  void CopyFrom(const Model& source);
  // Recomputes validity, connectivity, effective states and charges after an edit.
  void UpdateAfterChange();
  // True when every reference of the model's texts checks out (the fluxes of
  // the reservoirs in use among them); the first failure may show a message.
  bool CheckVariables();
  // Flags the variables that may be used, each checked against those before
  // it; false at the first that fails, its index in *failing when given.
  bool MarkValidVariables(int flags[MAXVARIABLES], int* failing = nullptr) const;
  void ShowError(const std::string& text);

  int GetNStates() const { return NS; }
  int GetNVariables() const { return NV; }
  int GetNFunctions() const { return NFUNC; }
  bool IsReady() const;
  // Why the model is not ready, as a clause to follow "Model not ready: ",
  // naming the first text whose references fail; empty when it is ready.
  std::string NotReadyReason() const;
  bool SetStatePosition(int i, double x, double y);
  bool SetParameter(double value, int i);
  bool SetAltParameter(double value, int i);
  bool GetState(int i, State& out) const;
  bool GetRate(int i, int j, std::string& expression, int& fast, int& active) const;
  bool GetVariableString(int k, std::string& text) const;
  bool GetFunctionString(int k, std::string& text) const;
  bool GetCurrentFunctionString(std::string& text) const;
  bool GetVariableValue(int k, double& value) const;
  bool UsesCurrentFunction() const;
  void SetUseCurrentFunction(int use) { UseCurrentFunction = use; }
  // The parameters that expressions see: A, with the alternative values in
  // place while UseAltArray is set.
  void GetParametersInForce(double params[MAXPARAMETERS]) const;

  // Built again by every UpdateAfterChange.
  void FindEffectiveStates();
  void CalcAutomaticCharges();

  // States
  int AddState(const State& s);
  bool DuplicateState(int i);
  bool RemoveState(int i);
  bool SetStateLabel(int i, const std::string& text);
  bool SetStateCurrent(int i, const std::string& text);
  bool SetStateSigma(int i, const std::string& text);
  bool SetStateInitProb(int i, const std::string& text);

  // Transitions
  bool SetRate(int i, int j, const std::string& text, int fast, int active);
  bool DeleteRate(int i, int j);

  // Variables
  bool AddVariable(const std::string& text);
  bool InsertVariable(const std::string& text, int k);
  bool ChangeVariable(int k, const std::string& text);
  bool RemoveLastVariable();
  bool RemoveVariable(int k);
  void InsertVariableReferences(int k);
  bool RemoveVariableReferences(int k);

  // Functions
  // Both refuse a text that does not compile, and a function set of which
  // one evaluation would take more than kMaxFunctionCost steps; that refusal
  // is shown and left in ParseError.
  bool AddFunction(const std::string& text);
  bool ChangeFunction(int k, const std::string& text);
  bool RemoveLastFunction();
  // The message naming a function of which one evaluation would take too
  // many steps; empty when there is none.
  std::string FunctionCostProblem() const;
  // Releases the trees of such functions until none is left, keeping their
  // texts, with one message naming them (a model file that holds them).
  void ReleaseCostlyFunctions();

  // Transporter/gating current function
  bool Changecurrent(const std::string& text);
  void ClearCurrentFunction();
  void CompileCurrentFunction();
  void ShowExplicitAutoFunction();

  // Model file
  // Writes the model in the current file version; false when a write failed.
  bool WriteOnFile(CFile* file) const;
  // Reads any file version; false with a message when the file is bad, and
  // the model is left as it was.
  bool ReadFromFile(CFile* file);

  // Model text
  // The model as lines of text; *lengthlist receives the count.
  std::unique_ptr<std::string[]> MakeStringList(int* lengthlist) const;
  // Parses into a scratch model first and, only when that succeeds, into
  // this model; on a failure *errorLine is the 0-based failing line.
  bool ParseStringList(int count, const std::string* lines, int* errorLine, std::string* error);
  bool ReadStringList(int count, const std::string* lines, int* errorLine);
  // Line readers: true when the line became part of the model; false with
  // *error set for a bad line (ParseError tells why), false with *error clear
  // when the line belongs to a later section.
  bool ParseFunctionString(const std::string& line, bool* error);
  bool ParseVariableString(const std::string& line, bool* error);
  bool ParseStateString(const std::string& line, bool* error);
  bool ParseRateString(const std::string& line, bool* error);
  // The keywords in parentheses before the ":" of the text after "TO";
  // returns whether there were any.
  bool ParseRateExpression(const std::string& text, int* firstParen, int* fast, int* notActive, bool* error);
  bool ParseParameterString(const std::string& line, bool* error);

  // Kinetics at a voltage
  // Evaluates everything at the voltage V (mV) and fills the rates between the
  // effective states; with solve, the solver finds the steady state. False
  // when the model is not ready, a fast group has no equilibrium at V, or a
  // rate is negative or not finite at V; the last, not solved, with a message
  // naming the transition (once, until a voltage succeeds).
  bool SetVoltage(double V, bool solve);
  void EvaluateVariables(double V);
  void EvaluateStates(double V);
  void CollectFastGroup(EffectiveState& group);
  // False when the group's internal chain has no unique equilibrium.
  bool CalcGroupEquilibrium(int g, double V);
  double GetEffectiveRate(double V, int g, int h);
  double CalcTransitionCharge(int i, int j, const double* params, double* fraction);
  double CalcEffectiveCharge(int i, int j, const double* params);
  double EvaluateRateAt(int i, int j, double V, const double* params);
  double GetCharge(int i, int j) const;
  void AllocSpectralTensor(int n);
  int GetNEffectiveStates() const { return NF; }

  // Queries of the last SetVoltage. Vectors over effective states have NF
  // entries, vectors over all states NS.
  bool GetSteadyState(double* I, double* p);
  bool GetSteadyStateAllStates(double* I, double* p, double* Igating);
  double CalcCurrent(const double* p);
  // p over all NS states, k an NS x NS rate matrix.
  double CalcTransporterCurrent(double V, const double* p, double** k);
  double EvalCurrentFunction(FunctionNode* f, double V, const double* p, double** R);
  bool PrepareJump(const double* p0);
  bool PrepareJumpAllStates(const double* p0);
  bool GetTimeCourse(double t, double* I, double* p);
  // GetTimeCourse at count times: I[k] and the row p[k] (NF entries) at times[k].
  bool GetTimeCourseAt(const double* times, int count, double* I, double** p);
  bool GetTimeCourseAllStates(double t, double* I, double* p);
  // GetTimeCourseAllStates at count times; the rows p[k] hold NS entries.
  bool GetTimeCourseAllStatesAt(const double* times, int count, double* I, double** p);
  bool GetVarianceAtTime(double t, double* var);
  bool PrepareAutocovariance(const double* p0);
  bool PrepareAutocovarianceAllStates(const double* p0);
  double GetAutocovariance(double t1, double t2);
  bool GetTimeConstants(double* taus);
  bool GetTausAndAmplitudes(int* n, double* taus, double* amps);
  bool GetTransitionMatrix(double dt, double** P);
  bool IsTransitionMatrixDefective();
  // False, writing nothing, when the model is not solved, its solve found
  // no steady state or the prepared time course has no amplitudes.
  bool SaveSolution(double* pInf, double* taus, double** amps, double* effCurrents, SolutionContext& context);
  // False, changing nothing, when the model's size differs from the saved one.
  bool RestoreSolution(const double* pInf, const double* taus, double** amps, const double* effCurrents,
                       const SolutionContext& context);

  // Each evaluates the model at V first.
  double GetRateValue(double V, int i, int j);
  double GetEffectiveRateValue(double V, int g, int h);
  double GetEffectiveStateCurrent(double V, int g);
  double GetStateCurrent(double V, int k);
  double GetStateSigma(double V, int k, bool setVoltage);

  // The rates between the states at V (mV) into rates (NS x NS): the value of
  // each active transition, 0 elsewhere. Solves nothing and leaves the model
  // as it was; false, writing nothing, when the model is not ready.
  bool GetRateValues(double V, double** rates) const;

  // n x n x n work tensor of the noise spectra; points into spectralTensor_
  // (not owned), moved by AllocSpectralTensor.
  double*** SpectralTensor = nullptr;
  // Rates between the model's states at V (NS x NS), the rate matrix of the
  // transporter/gating current.
  LazyMatrix<double> StateRates;

 private:
  // Makes ParametersInForce the parameters expressions see now; a copy only
  // while an alternative value replaces one.
  void BuildParametersInForce();
  // The scaled current of the effective-state probabilities p of a time course.
  double TimeCourseCurrent(const double* p);
  // The same from the effective-state probabilities q and their expansion p over all states.
  double AllStatesTimeCourseCurrent(const double* q, const double* p);
  const double* ParametersInForce() const;
  // The variables and state currents at V, and the automatic charges, with
  // the parameters of the last BuildParametersInForce.
  void EvaluateVariablesInForce(double V);
  void EvaluateStatesInForce(double V);
  void CalcAutomaticChargesInForce();
  bool RateInUse(int i, int j) const;
  // The value of tree at x with the parameters in force; p over all states
  // and R (NS x NS) may be null.
  double EvaluateExpression(const FunctionNode* tree, double x, const double* p = nullptr,
                            double** R = nullptr) const;
  double EvaluateRate(int i, int j, double V) const;
  // StateRates at V; false when a rate is negative or not finite.
  bool FillStateRates(double V);
  // Lays out the rates in use for FillStateRates.
  void CompileRatePrograms();
  // True when the compiled rates are those of the rate table.
  bool RateProgramsMatchTable() const;
  void ExpandToAllStates(const double* q, double* p) const;
  void SumOverGroups(const double* p, double* q) const;
  double EffectiveChannelCurrent(const double* q) const;
  double ScaledCurrent(double I) const;

  // Reads the whole file into this new model; emptyFileStates stands for the
  // first word of an empty file. False after the message of a failure.
  bool ReadStoredFields(CFile* file, int emptyFileStates, int* version);
  // Takes from source, read by ReadStoredFields, the fields that a file of
  // this version holds; the others keep their values.
  void TakeStoredFields(Model& source, int version);

  // A with the alternative values in place; written by BuildParametersInForce
  // and read through ParametersInForce while altParamsInForce_ is set.
  double paramsInForce_[MAXPARAMETERS] = {};
  bool altParamsInForce_ = false;
  // The transition (from * MAXSTATESMODEL + to) whose bad rate SetVoltage
  // reported last, -1 when the last voltage had none.
  int refusedRate_ = -1;
  Markov groupSolver_;
  // The rates in use in row order, each as a program of rateTape_ or, where
  // the tape takes no program, as its tree (not owned). Compiled by the first
  // FillStateRates after UpdateAfterChange, which every edit of the rate
  // table calls.
  struct RateProgram {
    int From = 0;
    int To = 0;
    int Program = -1;
    const FunctionNode* Tree = nullptr;
  };
  std::vector<RateProgram> ratePrograms_;
  ExpressionTape rateTape_;
  bool rateProgramsCurrent_ = false;
  double allStatesWork_[MAXSTATESMODEL] = {};
  double effectiveWork_[MAXSTATESMODEL] = {};
  // The storage SpectralTensor points into; replaced by AllocSpectralTensor.
  NumTensor3<double> spectralTensor_;

 public:

  // Dwell times and relaxation terms
  // Groups the effective states into subsets of equal current; masks needs
  // room for NF entries. False when not ready or every state current is 0.
  bool DetermineConductanceSubsets(int* nSubsets, unsigned* masks);
  // The term list of the dwell time in the subset mask; the arrays need room
  // for NF entries.
  bool GetDwellTimeDistribution(int mask, double* rates, double* amps, bool* isReal);

 private:
  // The subsets of the last DetermineConductanceSubsets, and which of them
  // hold effective states that a mask cannot carry.
  int nSubsets_ = 0;
  unsigned subsetMasks_[MAXSTATESMODEL] = {};
  bool subsetTruncated_[MAXSTATESMODEL] = {};

 public:

  // Loops
  // Builds the tree of the transitions present and active; with states in
  // fast equilibrium it refuses with a message and keeps the old tree.
  void BuildModelTree();
  ModelTree* GetModelTree() { return Tree.get(); }
  // The one-way fluxes of distinct loop loopIndex at the last SetVoltage.
  // False, with out zero, when a prerequisite is missing or the expanded
  // chain has no steady state.
  bool CalculateLoop(int loopIndex, LoopFluxes* out, bool sparse);
  // Dropped by every structural edit: the tree pictures the graph it was
  // built from.
  std::unique_ptr<ModelTree> Tree;
  SparseMarkov Sparse;

  // Aggregation and N channels
  // Number of classes of equal state current at V in classes (NS rows,
  // NS + 1 columns); 0 when the model cannot be evaluated there.
  int GetAggregates(double V, int** classes);
  bool IsAggregationInOrder(int** classes, int nClasses) const;
  // Reorders the states class after class; the number of classes, 0 on refusal.
  int Aggregate(double V);
  // Replaces this single-channel model by the model of N independent channels.
  void MakeNChannels(int N);

  // Noise spectrum and admittance
  // Both need the model solved at the voltage without fast-equilibrium groups.
  bool PrepareChannelSpectrum();
  bool PrepareTransporterSpectrum();
  double GetChannelSpectrum(double f);
  double GetTransporterSpectrum(double f);
  // Leave out unchanged while the spectrum is not prepared.
  void GetTransporterSpectrumFormula(std::string& out) const;
  void GetChannelSpectrumFormula(std::string& out) const;
  // Admittance (S) of one channel or transporter at V (mV) and f (Hz), y1 + i y2.
  bool CalcAdmittance(double V, double f, double* y1, double* y2);
  NoiseSpectrum TransporterSpectrum;
  NoiseSpectrum ChannelSpectrum;

  // Numerical integration
  // The program's leak function at V (pA) with the model's parameters in
  // force and variables as they stand; 0 without a leak function.
  double GetLeakCurrent(double V);
  // Right-hand sides; context is the program's IntegrationState.
  // The master equation of the NF probabilities at the stimulus voltage.
  static void Derivative(double t, const double* y, double* dydt, void* context);
  // The same at the membrane voltage y[NF], plus the membrane voltage.
  static void DerivativeRsCm(double t, const double* y, double* dydt, void* context);
  // The same at the reservoir voltage, plus an (inside, outside) pair of
  // concentrations for each used reservoir.
  static void DerivativeReservoirs(double t, const double* y, double* dydt, void* context);
  // stimKind 0 ramp, 1 sine, 2 constant, else f. Each initialise operation
  // and each advance answers false after an Alert; an advance integrates one
  // SampleInterval and moves Integrator.Time on only when it got there.
  bool InitNumericalIntegration(double duration, double sampleTime, int stimKind, StimulusFunction f,
                                double vStart, double vEnd, double freq, int tag);
  bool NumericallyIntegrate(double* p, double* current);
  bool InitNumericalIntegrationRsCm(double duration, double rs, double cm, int nChannels, double sampleTime,
                                    int stimKind, StimulusFunction f, double vStart, double vEnd, double freq,
                                    const std::string& leakFunction, int tag);
  bool NumericallyIntegrateRsCm(double* y, double* totalCurrent, double* ionicCurrent, double* membraneVoltage);
  // f is ReservoirVoltage for the holding voltage v; duration must be positive.
  bool InitNumericalIntegrationReservoirs(double duration, int nTransporters, double sampleTime, StimulusFunction f,
                                          double v, int tag);
  bool NumericallyIntegrateReservoirs(double* y, double* current);

  RungeKutta Integrator;

 private:
  // dp/dt of the NF effective-state probabilities p under the rates left by SetVoltage.
  void MasterEquation(const double* p, double* dp);
  // CalcCurrent of the NF effective-state probabilities q, spread over all states.
  double EffectiveCurrent(const double* q);
  bool CheckIntegrationStart(double duration, double sampleTime, const char* where);
  bool IntegrateInterval(double* y, const char* where);

 public:

  // Stochastic simulation
  // Overwrites trace (nPoints samples of sampleTime s) with the summed current
  // of nChannels independent channels started from p0 and taken through the
  // three voltages; steps 0 and 1 last durations[0] and durations[1] s, step 2
  // to the end. Simulates all states or the effective ones; leaves the model
  // evaluated at voltages[2]. False, after an Alert, when it did not run: a
  // bad argument, a step voltage the model cannot be evaluated at, or the
  // gating charge asked of effective states.
  bool SimulateChannels(double sampleTime, int nPoints, int nChannels, bool allStates, const double* p0,
                        const double* voltages, const double* durations, double* trace);

  // Derived state: see the table above. Nonzero when an analysis since the
  // last SetVoltage met a complex eigenvalue; the runs warn of it.
  std::uint8_t ComplexEigenvalues = 0;

  // Scales, stored in the model file; CopyFrom leaves them as they are.
  // Rate expressions and the leak function see V / ScaleVRates (mV).
  double ScaleVRates = 1.0;
  // State current and sigma expressions see V / ScaleVCurrent (mV).
  double ScaleVCurrent = 1.0;
  // The steady-state, time-course and amplitude queries divide their
  // currents by it while UseScaleCurrent is set; CalcCurrent does not.
  double ScaleCurrent = 1.0;

  // Parameters, A[i] in expressions. Stored in the model file (the model
  // text holds A[0..35]); CopyFrom leaves them. The parameter dialogs, the
  // fits and the runs write them directly.
  double A[MAXPARAMETERS] = {};
  // Size n of SpectralTensor; set by AllocSpectralTensor, which reallocates only for another n.
  std::int32_t SpectralTensorSize = 0;
  // Nonzero: the fits vary A[i]. Stored in the model file; CopyFrom leaves them.
  std::int32_t dofit[MAXPARAMETERS] = {};
  // Nonzero: A[NALTPARAMETERS + i] replaces A[i] while UseAltArray is set;
  // entries from NALTPARAMETERS on are stored but have no effect.
  std::int32_t UseAltParam[MAXPARAMETERS] = {};
  // The alternative-parameter switch, copied from the settings by the runs
  // before they compute; neither stored nor copied.
  std::int32_t UseAltArray = 0;
  // Nonzero: currents are divided by ScaleCurrent. The fits clear it while
  // they run and set it back; neither stored nor copied.
  std::int32_t UseScaleCurrent = 1;

  // Texts
  // Why the last model-text line or function was refused; cleared by
  // ReadStringList, handed out by ParseStringList. Neither stored nor copied.
  std::string ParseError;

  // Values of the last evaluation
  // w[k], k < NV: variable k at the voltage of the last SetVoltage, or as
  // RestoreSolution put it back; computing the charges passes through V + 1 mV.
  double w[FUNCTIONTABLESIZE] = {};
  // Voltage (mV) of the last SetVoltage, failed or not, or RestoreSolution;
  // 0 after an UpdateAfterChange with two or more states.
  double V = 0.0;

  // Counts: the entries of States, Variables, Functions and EffectiveStates
  // in use (at most MAXSTATESMODEL, MAXVARIABLES, MAXFUNCTIONS, NS).
  std::int32_t NS = 0;
  std::int32_t NV = 0;
  std::int32_t NFUNC = 0;
  // Set by FindEffectiveStates, 1..NS; 0 after an UpdateAfterChange that left
  // the model not ready.
  std::int32_t NF = 0;

  // Nonzero: ShowError shows nothing. ReadStringList sets it while it parses
  // and clears it at the end; ReadFromFile hands it to its scratch model.
  std::int32_t Silent = 0;

  // Derived state: see the table above.
  // The groups 0..NF-1 of states in fast equilibrium: members found by
  // FindEffectiveStates; fractions, currents and sigmas set by SetVoltage
  // and RestoreSolution.
  EffectiveState EffectiveStates[MAXSTATESMODEL];
  std::int32_t Solved = 0;
  std::int32_t JumpPrepared = 0;
  std::int32_t AutocovariancePrepared = 0;
  std::int32_t SubsetsDetermined = 0;

  // Currents
  // The transporter/gating current function; one that IsAutoFunctionString
  // accepts is the automatic sum over the transitions of charge x net flux.
  // Stored in the model file and the model text; kept by Clear.
  std::string CurrentFunctionString;
  // CurrentFunctionString compiled (owned); null while it is automatic or
  // does not compile. Released by Clear and ClearCurrentFunction.
  std::unique_ptr<FunctionNode> CurrentFunctionTree;
  // Flags, nonzero on, stored in the model file and copied by CopyFrom; the
  // diagram editor's check boxes set the first two.
  // The current function's current (pA) is part of the model's current.
  std::int32_t UseCurrentFunction = 0;
  // The channel current, the sum of probability x state current (pA), is part of it.
  std::int32_t UseChannelCurrent = 1;
  // The current function is the automatic one; Changecurrent and
  // CompileCurrentFunction (so a model file read) set it from the text.
  std::int32_t AutomaticCurrentFunction = 0;
  // Charge[i][j]: elementary charges moved by the transition i -> j,
  // antisymmetric; ChargeFraction[i][j] the share of it that the rate i -> j
  // carries. Computed by UpdateAfterChange (at 0 mV) and SetVoltage (at V),
  // all 0 unless the automatic current function is in use; as saved by
  // RestoreSolution.
  double Charge[MAXSTATESMODEL][MAXSTATESMODEL] = {};
  double ChargeFraction[MAXSTATESMODEL][MAXSTATESMODEL] = {};

  // Structure
  // Rates[i][j] is the transition from state i to state j, or empty.
  std::unique_ptr<Rate> Rates[MAXSTATESMODEL][MAXSTATESMODEL];
  // Entries 0..NS-1 in use; a state slot owns its compiled trees.
  State States[MAXSTATESMODEL];
  // The texts and trees of w[0..NV-1] and FUNC[0..NFUNC-1].
  FunctionEntry Variables[FUNCTIONTABLESIZE];
  FunctionEntry Functions[FUNCTIONTABLESIZE];

  // Reservoirs, stored in the model file and copied by CopyFrom; the
  // "Reservoirs" dialog edits the volumes and the first two reservoirs.
  // Per unit time the reservoir run changes the inside (outside) concentration
  // by the flux of all transporters divided by InternalVolume (ExternalVolume).
  double InternalVolume = 1e-6;
  double ExternalVolume = 1.0;
  Reservoir Reservoirs[NRESERVOIRS];
  // Nonzero: the reservoir plot and export show the current. Set only by
  // the model file (and CopyFrom).
  std::int32_t ReservoirOption = 0;

  // Derived state: see the table above.
  // 1: every state is reached from state 0 through active transitions
  // (also with fewer than two states).
  std::int32_t Connected = 0;
  // 1: every reference of the model's texts checks out (CheckVariables).
  std::int32_t VariablesValid = 0;
  // Per-state initial probabilities and their fit flags, edited by the
  // initial-probability dialog.
  double StateAuxValue[MAXSTATESMODEL];
  std::int32_t StateAuxFlag[MAXSTATESMODEL] = {};
};
