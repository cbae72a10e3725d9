/*
 * Evaluates the model's expressions at a voltage and builds the rate matrix K of the effective
 * states. SetVoltage leads the way: parameters in force, variables, state currents, single rates,
 * group equilibria, effective rates and finally the automatic charges. The order matters because
 * expressions read the shared variable values w and the parameters chosen last. Methods ending in
 * InForce rely on BuildParametersInForce having run. Most value getters at the end call SetVoltage
 * themselves, which moves the model to the voltage asked for.
 */
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "core/model/Model.h"

namespace {

// The voltage as the message shows it: up to six significant digits.
std::string VoltageText(double V) {
  // Six significant digits with sign and exponent, as in -1.23457e+308, take 13 characters, so the
  // conversion cannot run out of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, V, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// True when the tree may read a variable of index first or above: their
// values are then those of the previous pass. User functions may read any.
bool MayReadVariableFrom(const FunctionNode* node, int first) {
  if (!node) return false;
  if (node->Kind == FunctionNode::KindUserFunction) return true;
  if (node->Kind == FunctionNode::KindVariable && node->Index >= first) return true;
  return MayReadVariableFrom(node->Left.get(), first) || MayReadVariableFrom(node->Right.get(), first);
}

}  // namespace

// Chooses between the parameter array A itself and a separate table with the alternatives. While
// an alternative is in use, a change to A or to the flags takes effect only after the next call.
void Model::BuildParametersInForce() {
  altParamsInForce_ = false;
  if (UseAltArray)
    for (int i = 0; i < NALTPARAMETERS && !altParamsInForce_; ++i) altParamsInForce_ = UseAltParam[i] != 0;
  if (altParamsInForce_) GetParametersInForce(paramsInForce_);
}

const double* Model::ParametersInForce() const { return altParamsInForce_ ? paramsInForce_ : A; }

bool Model::RateInUse(int i, int j) const { return i != j && Rates[i][j] && Rates[i][j]->Active; }

// A null tree counts as 0. Where p or R is null, the expression gets an empty view; otherwise p
// must have NS entries and R must be NS by NS.
double Model::EvaluateExpression(const FunctionNode* tree, double x, const double* p, double** R) const {
  if (!tree) return 0.0;
  const std::span<const double> probabilities =
      p ? std::span<const double>(p, static_cast<std::size_t>(NS)) : std::span<const double>();
  const RateMatrixRef rates = R ? RateMatrixRef(R, NS, NS) : RateMatrixRef();
  return tree->Eval(x, std::span<const double>(ParametersInForce(), MAXPARAMETERS), probabilities, w,
                    std::span<const FunctionEntry>(Functions, static_cast<std::size_t>(NFUNC)), rates);
}

// The caller must have checked RateInUse, as the table entry is used without a test for null.
double Model::EvaluateRate(int i, int j, double V) const {
  return EvaluateExpression(Rates[i][j]->Tree.get(), V / ScaleVRates);
}

void Model::EvaluateVariables(double V) {
  BuildParametersInForce();
  EvaluateVariablesInForce(V);
}

// Runs in index order: a variable reads the new values of those before it and the values of the
// previous pass for those after it.
void Model::EvaluateVariablesInForce(double V) {
  for (int k = 0; k < NV; ++k) {
    // A variable that reads itself sees 0.
    w[k] = 0.0;
    w[k] = EvaluateExpression(Variables[k].Tree.get(), V);
  }
}

void Model::EvaluateStates(double V) {
  BuildParametersInForce();
  EvaluateStatesInForce(V);
}

void Model::EvaluateStatesInForce(double V) {
  // State currents and sigmas have their own voltage scale, separate from ScaleVRates: with a
  // scale of 25, 50 mV enters the expression as 2.
  const double x = V / ScaleVCurrent;
  for (int k = 0; k < NS; ++k) {
    State& state = States[k];
    state.I = EvaluateExpression(state.CurrentTree.get(), x);
    state.Sigma = EvaluateExpression(state.SigmaTree.get(), x);
  }
}

// Puts the rates in use on one tape so that they can be evaluated together. The list keeps plain
// pointers to the trees, so it has to be rebuilt whenever a rate is replaced or switched on or
// off.
void Model::CompileRatePrograms() {
  ratePrograms_.clear();
  rateTape_.Clear();
  for (int i = 0; i < NS; ++i)
    for (int j = 0; j < NS; ++j)
      if (RateInUse(i, j)) {
        const FunctionNode* tree = Rates[i][j]->Tree.get();
        ratePrograms_.push_back({i, j, rateTape_.Append(tree), tree});
      }
  rateProgramsCurrent_ = true;
}

// Walks the table in the order CompileRatePrograms used, so one pass finds a changed, added or
// missing rate. It serves an assertion only and costs nothing where assertions are disabled.
bool Model::RateProgramsMatchTable() const {
  std::size_t r = 0;
  for (int i = 0; i < NS; ++i)
    for (int j = 0; j < NS; ++j) {
      if (!RateInUse(i, j)) continue;
      if (r == ratePrograms_.size()) return false;
      const RateProgram& program = ratePrograms_[r++];
      if (program.From != i || program.To != j || program.Tree != Rates[i][j]->Tree.get()) return false;
    }
  return r == ratePrograms_.size();
}

// Fills the NS by NS matrix of single rates. Variables and parameters must already be those of V,
// since the tape and the trees read them.
bool Model::FillStateRates(double V) {
  if (StateRates.Size() != NS) StateRates.Resize(NS);
  if (!rateProgramsCurrent_) CompileRatePrograms();
  assert(RateProgramsMatchTable());
  double** k = StateRates;
  // Transitions not in use are not written below, so they must be cleared here.
  for (int i = 0; i < NS; ++i) std::fill(k[i], k[i] + NS, 0.0);
  const double x = V / ScaleVRates;
  const std::span<const double> params(ParametersInForce(), MAXPARAMETERS);
  const std::span<const double> taped = rateTape_.EvalAll(x, params, w);
  // A negative program number means that the rate has no place on the tape and its tree is
  // evaluated directly.
  for (const RateProgram& rate : ratePrograms_)
    k[rate.From][rate.To] = rate.Program >= 0 ? taped[static_cast<std::size_t>(rate.Program)]
                                              : EvaluateExpression(rate.Tree, x);
  int badFrom = -1;
  int badTo = -1;
  // Finds the first unusable rate. The negated range test also catches values that are not a
  // number, for which both comparisons are false.
  for (int i = 0; i < NS && badFrom < 0; ++i)
    for (int j = 0; j < NS; ++j)
      if (!(k[i][j] >= 0.0 && k[i][j] <= std::numeric_limits<double>::max())) {
        badFrom = i;
        badTo = j;
        break;
      }
  if (badFrom < 0) {
    refusedRate_ = -1;
    return true;
  }
  // Once per transition until a voltage succeeds: the integrators evaluate
  // the model many times per step.
  const int refused = badFrom * MAXSTATESMODEL + badTo;
  if (refused != refusedRate_)
    ShowError("The rate from state " + std::to_string(badFrom) + " to state " + std::to_string(badTo) +
              " is negative or not finite at " + VoltageText(V) + " mV");
  refusedRate_ = refused;
  return false;
}

double Model::GetEffectiveRate(double V, int g, int h) {
  if (g < 0 || g >= NF || h < 0 || h >= NF) return 0.0;
  const EffectiveState& from = EffectiveStates[g];
  const EffectiveState& to = EffectiveStates[h];
  double rate = 0.0;
  for (int m = 0; m < from.NMembers; ++m) {
    const int a = from.Member[m];
    double exit = 0.0;
    for (int n = 0; n < to.NMembers; ++n) {
      const int b = to.Member[n];
      if (RateInUse(a, b)) exit += EvaluateRate(a, b, V);
    }
    rate += from.P[m] * exit;
  }
  return rate;
}

// Returns false if the model is not ready, a rate is refused or a group has no equilibrium. With
// solve false, K is filled but not handed to the engine, which is enough for integrators that read
// K directly.
bool Model::SetVoltage(double voltage, bool solve) {
  V = voltage;
  // Spectra, jumps and covariances belong to the old voltage, so their marks are cleared before
  // anything can fail.
  TransporterSpectrum.Prepared = ChannelSpectrum.Prepared = false;
  JumpPrepared = AutocovariancePrepared = SubsetsDetermined = 0;
  ComplexEigenvalues = 0;
  if (!IsReady()) return false;
  BuildParametersInForce();
  EvaluateVariablesInForce(voltage);
  EvaluateStatesInForce(voltage);
  if (!FillStateRates(voltage)) {
    Solved = 0;
    return false;
  }
  bool equilibrated = true;
  bool singleStates = true;
  for (int g = 0; g < NF; ++g) {
    // The call stands left of the && so that the remaining groups are still computed after one has
    // failed.
    equilibrated = CalcGroupEquilibrium(g, voltage) && equilibrated;
    singleStates = singleStates && EffectiveStates[g].NMembers == 1;
  }
  if (NF > 1) {
    InitMarkov(NF);
    ClearMatrix(K);
    double** k = StateRates;
    // A group of one state passes its rates on as they are (the sum in
    // GetEffectiveRate only turns -0 into 0).
    for (int g = 0; g < NF; ++g)
      for (int h = 0; h < NF; ++h)
        if (g != h)
          K[g][h] = singleStates ? 0.0 + k[EffectiveStates[g].Member[0]][EffectiveStates[h].Member[0]]
                                 : GetEffectiveRate(voltage, g, h);
    if (solve) SetRates(K);
  }
  CalcAutomaticChargesInForce();
  // The charges evaluate the variables at another voltage, and a variable
  // reading a later one saw its value of the last pass: both need a second pass.
  bool secondPass = UseCurrentFunction && AutomaticCurrentFunction;
  // Variable j is tested for reading j + 1 or above, so variable 0 reading variable 2 asks for a
  // second pass, while variable 2 reading variable 0 does not.
  for (int j = 0; j < NV && !secondPass; ++j) secondPass = MayReadVariableFrom(Variables[j].Tree.get(), j + 1);
  if (secondPass) {
    EvaluateVariablesInForce(voltage);
    EvaluateStatesInForce(voltage);
  }
  // Follows the group equilibria alone and does not depend on solve.
  Solved = equilibrated ? 1 : 0;
  return equilibrated;
}

// An unchanged size keeps the storage and its contents. After a change, plane pointers taken
// earlier must be fetched again.
void Model::AllocSpectralTensor(int n) {
  if (n <= 0 || n == SpectralTensorSize) return;
  spectralTensor_ = NumTensor3<double>(0, n - 1, 0, n - 1, 0, n - 1);
  SpectralTensor = spectralTensor_.Planes();
  SpectralTensorSize = n;
}

// Returns 0 for a bad index or a transition not in use. Otherwise the model stays at V afterwards,
// and a prepared jump or autocovariance is lost.
double Model::GetRateValue(double V, int i, int j) {
  if (!IsReady() || i < 0 || i >= NS || j < 0 || j >= NS || !RateInUse(i, j)) return 0.0;
  SetVoltage(V, true);
  return EvaluateRate(i, j, V);
}

double Model::GetEffectiveRateValue(double V, int g, int h) {
  if (!IsReady() || g < 0 || g >= NF || h < 0 || h >= NF || g == h) return 0.0;
  SetVoltage(V, true);
  return GetEffectiveRate(V, g, h);
}

double Model::GetEffectiveStateCurrent(double V, int g) {
  if (!IsReady() || !Solved || g < 0 || g >= NF) return 0.0;
  SetVoltage(V, true);
  return EffectiveStates[g].I;
}

double Model::GetStateCurrent(double V, int k) {
  if (!IsReady() || !Solved || k < 0 || k >= NS) return 0.0;
  SetVoltage(V, true);
  return EvaluateExpression(States[k].CurrentTree.get(), V / ScaleVCurrent);
}

// With setVoltage false, only the parameters are refreshed: the model keeps its voltage, and
// variables in the sigma expression keep their present values even if V differs.
double Model::GetStateSigma(double V, int k, bool setVoltage) {
  if (k < 0 || k >= NS) return 0.0;
  if (setVoltage) {
    if (!IsReady() || !Solved) return 0.0;
    SetVoltage(V, true);
  } else {
    BuildParametersInForce();
  }
  return EvaluateExpression(States[k].SigmaTree.get(), V / ScaleVCurrent);
}
