#include "core/model/Model.h"

#include <algorithm>
#include <span>

#include "core/expr/CompileText.h"
#include "core/util/Alert.h"

namespace {

constexpr int kReferenceGood = 2;

std::span<const int> AllFlags(const int flags[MAXVARIABLES]) { return {flags, MAXVARIABLES}; }

bool TreeChecksOut(const FunctionNode* tree, const int flags[MAXVARIABLES]) {
  return tree->CheckReferences(AllFlags(flags), MAXVARIABLES) == kReferenceGood;
}

}  // namespace

Model::Model() { std::fill(std::begin(StateAuxValue), std::end(StateAuxValue), 0.01); }

Model::~Model() { Clear(); }

void Model::Clear() {
  CurrentFunctionTree.reset();
  Tree.reset();
  for (Reservoir& reservoir : Reservoirs) reservoir.FluxTree.reset();
  for (State& state : States) state.ReleaseTrees();
  for (FunctionEntry& entry : Variables) entry.ReleaseTree();
  for (FunctionEntry& entry : Functions) entry.ReleaseTree();
  for (auto& row : Rates)
    for (auto& rate : row) rate.reset();
  NS = NV = NFUNC = 0;
}

void Model::CopyFrom(const Model& source) {
  if (&source == this) {
    UpdateAfterChange();
    return;
  }
  Clear();
  NS = source.NS;
  InternalVolume = source.InternalVolume;
  ExternalVolume = source.ExternalVolume;
  ReservoirOption = source.ReservoirOption;
  for (int r = 0; r < NRESERVOIRS; ++r) Reservoir::CopyTo(source.Reservoirs[r], Reservoirs[r]);
  Solved = JumpPrepared = AutocovariancePrepared = SubsetsDetermined = 0;
  CurrentFunctionString = source.CurrentFunctionString;
  CurrentFunctionTree = CompileText(CurrentFunctionString);
  UseCurrentFunction = source.UseCurrentFunction;
  AutomaticCurrentFunction = source.AutomaticCurrentFunction;
  UseChannelCurrent = source.UseChannelCurrent;
  for (int i = 0; i < NS; ++i) {
    State::CopyTo(source.States[i], States[i]);
    for (int j = 0; j < NS; ++j) {
      if (i == j || !source.Rates[i][j]) continue;
      Rates[i][j] = std::make_unique<Rate>();
      Rate::CopyTo(*source.Rates[i][j], *Rates[i][j]);
    }
  }
  NV = source.NV;
  for (int k = 0; k < NV; ++k) source.Variables[k].CopyTo(&Variables[k]);
  NFUNC = source.NFUNC;
  for (int k = 0; k < NFUNC; ++k) source.Functions[k].CopyTo(&Functions[k]);
  UpdateAfterChange();
}

void Model::UpdateAfterChange() {
  Tree.reset();
  ChannelSpectrum.Prepared = TransporterSpectrum.Prepared = false;
  VariablesValid = CheckVariables() ? 1 : 0;
  Solved = JumpPrepared = AutocovariancePrepared = SubsetsDetermined = 0;
  NF = 0;
  Connected = 1;
  if (NS < 2) return;

  bool reached[MAXSTATESMODEL] = {};
  int pending[MAXSTATESMODEL];
  int pendingCount = 0;
  reached[0] = true;
  pending[pendingCount++] = 0;
  while (pendingCount > 0) {
    const int i = pending[--pendingCount];
    for (int j = 0; j < NS; ++j) {
      if (reached[j] || j == i) continue;
      const bool joined = (Rates[i][j] && Rates[i][j]->Active) || (Rates[j][i] && Rates[j][i]->Active);
      if (joined) {
        reached[j] = true;
        pending[pendingCount++] = j;
      }
    }
  }
  Connected = std::all_of(reached, reached + NS, [](bool r) { return r; }) ? 1 : 0;

  FindEffectiveStates();
  V = 0.0;
  CalcAutomaticCharges();
}

bool Model::MarkValidVariables(int flags[MAXVARIABLES]) {
  for (int k = 0; k < NV; ++k) {
    const int result = Variables[k].CheckReferences(AllFlags(flags), MAXVARIABLES);
    if (result == 0) return false;
    if (result == kReferenceGood) flags[k] = 1;
  }
  return true;
}

bool Model::CheckVariables() {
  int flags[MAXVARIABLES] = {};
  if (!MarkValidVariables(flags)) {
    ShowError("Check variables only failed");
    return false;
  }
  for (int i = 0; i < NS; ++i) {
    const State& state = States[i];
    if (!state.CurrentTree || !TreeChecksOut(state.CurrentTree.get(), flags)) return false;
    if (state.SigmaTree && !TreeChecksOut(state.SigmaTree.get(), flags)) return false;
    if (state.InitProbTree && !TreeChecksOut(state.InitProbTree.get(), flags)) return false;
  }
  for (int i = 0; i < NS; ++i)
    for (int j = 0; j < NS; ++j)
      if (i != j && Rates[i][j] && !TreeChecksOut(Rates[i][j]->Tree.get(), flags)) return false;
  for (int k = 0; k < NFUNC; ++k) {
    if (Functions[k].CheckReferences(AllFlags(flags), MAXVARIABLES) != kReferenceGood) {
      ShowError("Function uses bad variable");
      return false;
    }
  }
  if (CurrentFunctionTree && !TreeChecksOut(CurrentFunctionTree.get(), flags)) {
    ShowError("TRANSPORTER-GATING Current Function uses bad variable");
    return false;
  }
  // Fluxes are compiled only when a reservoir run starts, so check their texts.
  for (const Reservoir& reservoir : Reservoirs) {
    const std::unique_ptr<FunctionNode> flux = CompileText(reservoir.FluxString);
    if (flux && !TreeChecksOut(flux.get(), flags)) return false;
  }
  return true;
}

void Model::ShowError(const std::string& text) {
  if (!Silent) Alert(text);
}

bool Model::IsReady() const { return NS >= 2 && VariablesValid && Connected; }

bool Model::SetStatePosition(int i, double x, double y) {
  if (i < 0 || i >= NS) return false;
  States[i].X = x;
  States[i].Y = y;
  return true;
}

bool Model::SetParameter(double value, int i) {
  if (i < 0 || i >= MAXPARAMETERS) return false;
  A[i] = value;
  return true;
}

bool Model::SetAltParameter(double value, int i) {
  if (i < 0 || i >= NALTPARAMETERS) return false;
  A[NALTPARAMETERS + i] = value;
  return true;
}

bool Model::GetState(int i, State& out) const {
  if (i < 0 || i >= NS) return false;
  out = States[i];
  return true;
}

bool Model::GetRate(int i, int j, std::string& expression, int& fast, int& active) const {
  if (i < 0 || i >= NS || j < 0 || j >= NS || i == j || !Rates[i][j]) return false;
  expression = Rates[i][j]->Expression;
  fast = Rates[i][j]->FastEquilibrium;
  active = Rates[i][j]->Active;
  return true;
}

bool Model::GetVariableString(int k, std::string& text) const {
  if (k < 0 || k >= NV) return false;
  text = Variables[k].Text;
  return true;
}

bool Model::GetFunctionString(int k, std::string& text) const {
  if (k < 0 || k >= NFUNC) return false;
  text = Functions[k].Text;
  return true;
}

bool Model::GetCurrentFunctionString(std::string& text) const {
  text = CurrentFunctionString;
  return true;
}

bool Model::GetVariableValue(int k, double& value) const {
  if (k < 0 || k >= NV || !Solved) return false;
  value = w[k];
  return true;
}

bool Model::UsesCurrentFunction() const {
  return UseCurrentFunction && (AutomaticCurrentFunction || CurrentFunctionTree);
}

void Model::GetParametersInForce(double params[MAXPARAMETERS]) const {
  std::copy(std::begin(A), std::end(A), params);
  if (!UseAltArray) return;
  for (int i = 0; i < NALTPARAMETERS; ++i)
    if (UseAltParam[i]) params[i] = A[NALTPARAMETERS + i];
}
