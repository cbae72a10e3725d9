/*
 * Keeps a model's structure and what is derived from it in step: it clears and copies the
 * structure, recomputes the derived state after a change, and gives bounds-checked access to the
 * parts. A change ends in UpdateAfterChange, which checks the references of the texts, walks the
 * transitions from state 0, and then rebuilds the effective states and charges. One search for the
 * first bad text serves both CheckVariables, which keeps only a verdict and may show a message,
 * and NotReadyReason, which runs it again for the wording. Readiness is then read from the stored
 * results.
 */
#include "core/model/Model.h"

#include <algorithm>
#include <span>

#include "core/expr/CompileText.h"
#include "core/util/Alert.h"

namespace {

constexpr int kReferenceGood = 2;

std::span<const int> AllFlags(const int flags[MAXVARIABLES]) { return {flags, MAXVARIABLES}; }

// The tree must not be null; callers test that first, because a missing tree is a failure for some
// texts and acceptable for others.
bool TreeChecksOut(const FunctionNode* tree, const int flags[MAXVARIABLES]) {
  return tree->CheckReferences(AllFlags(flags), MAXVARIABLES) == kReferenceGood;
}

// The first text whose references do not check out, and what kind of text it is.
struct ReferenceFailure {
  enum Kind { None, Variables, StateOrRate, Function, CurrentFunction, Flux };
  Kind Where = None;
  std::string Reason;
};

ReferenceFailure Failure(ReferenceFailure::Kind where, const std::string& what, const std::string& text,
                         bool compiled) {
  return {where, what + " \"" + text + "\" " +
                     (compiled ? "refers to a variable, function or state that is not valid" : "does not compile")};
}

std::string OfState(const char* what, int i) { return std::string(what) + " of state " + std::to_string(i); }

// Checks the texts in the order of Model::CheckVariables: the variables, each
// against those before it; the three texts of every state; the transitions;
// the functions; the transporter/gating current function; the fluxes of the
// reservoirs in use.
ReferenceFailure FindReferenceFailure(const Model& m) {
  using Kind = ReferenceFailure::Kind;
  // All zero at the start, so no variable counts as usable until MarkValidVariables has flagged
  // it. The later checks share the finished flags.
  int flags[MAXVARIABLES] = {};
  int failing = 0;
  if (!m.MarkValidVariables(flags, &failing))
    return Failure(Kind::Variables, "the variable w[" + std::to_string(failing) + "]", m.Variables[failing].Text, true);
  for (int i = 0; i < m.NS; ++i) {
    const State& state = m.States[i];
    // The current is mandatory, so a missing tree fails here. Sigma and initial probability are
    // optional: without a tree they are skipped.
    if (!state.CurrentTree || !TreeChecksOut(state.CurrentTree.get(), flags))
      return Failure(Kind::StateOrRate, OfState("the current", i), state.Current, state.CurrentTree != nullptr);
    if (state.SigmaTree && !TreeChecksOut(state.SigmaTree.get(), flags))
      return Failure(Kind::StateOrRate, OfState("the sigma", i), state.SigmaString, true);
    if (state.InitProbTree && !TreeChecksOut(state.InitProbTree.get(), flags))
      return Failure(Kind::StateOrRate, OfState("the initial probability", i), state.InitProbString, true);
  }
  for (int i = 0; i < m.NS; ++i)
    for (int j = 0; j < m.NS; ++j) {
      // Active is not consulted, so a bad text on an inactive transition also makes the model
      // invalid.
      const Rate* rate = i != j ? m.Rates[i][j].get() : nullptr;
      if (rate && (!rate->Tree || !TreeChecksOut(rate->Tree.get(), flags)))
        return Failure(Kind::StateOrRate, "the rate from state " + std::to_string(i) + " to state " + std::to_string(j),
                       rate->Expression, rate->Tree != nullptr);
    }
  for (int k = 0; k < m.NFUNC; ++k) {
    const FunctionEntry& entry = m.Functions[k];
    if (entry.CheckReferences(AllFlags(flags), MAXVARIABLES) != kReferenceGood)
      return Failure(Kind::Function, "the function FUNC[" + std::to_string(k) + "]", entry.Text, entry.Tree != nullptr);
  }
  if (m.CurrentFunctionTree && !TreeChecksOut(m.CurrentFunctionTree.get(), flags))
    return Failure(Kind::CurrentFunction, "the transporter/gating current function", m.CurrentFunctionString, true);
  // Fluxes are compiled only when a reservoir run starts, so their texts are
  // checked; one that does not compile is the run's to report.
  for (int r = 0; r < NRESERVOIRS; ++r) {
    const Reservoir& reservoir = m.Reservoirs[r];
    if (!reservoir.Use) continue;
    // A temporary tree, freed at the end of each pass; the reservoir's own FluxTree is left alone.
    const std::unique_ptr<FunctionNode> flux = CompileText(reservoir.FluxString);
    if (flux && !TreeChecksOut(flux.get(), flags))
      return Failure(Kind::Flux, "the flux of reservoir " + std::to_string(r), reservoir.FluxString, true);
  }
  return {};
}

}  // namespace

// StateAuxValue has no initializer in the class, so it gets its starting values here.
Model::Model() { std::fill(std::begin(StateAuxValue), std::end(StateAuxValue), 0.01); }

Model::~Model() { Clear(); }

// Goes through whole arrays rather than up to the counts, so slots beyond NS, NV and NFUNC give up
// their trees too. ratePrograms_ may still point at trees released here; UpdateAfterChange must
// run before rates are evaluated again.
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
  // Clear would destroy the source when a model is copied onto itself, so only the derived state
  // is refreshed.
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
  // The tree has a single owner, so the copy compiles its own from the text.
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
  // Must come last, since it reads the states, rates, variables and functions copied above.
  UpdateAfterChange();
}

void Model::UpdateAfterChange() {
  Tree.reset();
  // The rate programs can borrow tree pointers from Rates, which the edit may have replaced.
  rateProgramsCurrent_ = false;
  ChannelSpectrum.Prepared = TransporterSpectrum.Prepared = false;
  VariablesValid = CheckVariables() ? 1 : 0;
  Solved = JumpPrepared = AutocovariancePrepared = SubsetsDetermined = 0;
  NF = 0;
  // Stands for fewer than two states, where the walk is skipped; IsReady still refuses such a
  // model by its count.
  Connected = 1;
  if (NS < 2) return;

  bool reached[MAXSTATESMODEL] = {};
  int pending[MAXSTATESMODEL];
  int pendingCount = 0;
  reached[0] = true;
  pending[pendingCount++] = 0;
  // Depth-first walk from state 0. A state is marked when pushed, so it enters pending at most
  // once and the array cannot overflow.
  while (pendingCount > 0) {
    const int i = pending[--pendingCount];
    for (int j = 0; j < NS; ++j) {
      if (reached[j] || j == i) continue;
      // One active rate in either direction joins two states. With active rates 0 to 1 and 2 to 1
      // only, the walk goes from 0 to 1, then finds 2 through Rates[2][1], and Connected becomes
      // 1.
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

// Expects flags zeroed by the caller. A result of 0 stops the search, while a nonzero result other
// than kReferenceGood leaves the variable unflagged and goes on. Results 2, 1, 2 give flags 1, 0,
// 1 and true; results 2, 0 give false with *failing at 1.
bool Model::MarkValidVariables(int flags[MAXVARIABLES], int* failing) const {
  for (int k = 0; k < NV; ++k) {
    const int result = Variables[k].CheckReferences(AllFlags(flags), MAXVARIABLES);
    if (result == 0) {
      if (failing) *failing = k;
      return false;
    }
    if (result == kReferenceGood) flags[k] = 1;
  }
  return true;
}

bool Model::CheckVariables() {
  switch (FindReferenceFailure(*this).Where) {
    case ReferenceFailure::None:
      return true;
    case ReferenceFailure::Variables:
      ShowError("Check variables only failed");
      return false;
    case ReferenceFailure::Function:
      ShowError("Function uses bad variable");
      return false;
    case ReferenceFailure::CurrentFunction:
      ShowError("TRANSPORTER-GATING Current Function uses bad variable");
      return false;
    // These failures show no message; NotReadyReason can still name the text.
    case ReferenceFailure::StateOrRate:
    case ReferenceFailure::Flux:
      return false;
  }
  return false;
}

std::string Model::NotReadyReason() const {
  if (NS < 2) return "the model has fewer than two states";
  if (!VariablesValid) {
    // Only the verdict was stored, so the search is repeated to get the text. Finding nothing
    // means the stored verdict is older than the texts.
    const ReferenceFailure failure = FindReferenceFailure(*this);
    return failure.Where != ReferenceFailure::None ? failure.Reason
                                                   : "the model has not been checked since its last change";
  }
  if (!Connected) return "not every state can be reached through active transitions";
  return "";
}

void Model::ShowError(const std::string& text) {
  if (!Silent) Alert(text);
}

bool Model::IsReady() const { return NS >= 2 && VariablesValid && Connected; }

// Resets nothing derived, as the position enters neither the reference check nor the walk over
// transitions.
bool Model::SetStatePosition(int i, double x, double y) {
  if (i < 0 || i >= NS) return false;
  States[i].X = x;
  States[i].Y = y;
  return true;
}

// Leaves Solved as it is, so values from the last evaluation remain until the model is evaluated
// again.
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

// The bounds are tested before Rates is indexed, and on false the outputs stay untouched.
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

// Refuses while the model is unsolved, since w then need not belong to the present texts.
bool Model::GetVariableValue(int k, double& value) const {
  if (k < 0 || k >= NV || !Solved) return false;
  value = w[k];
  return true;
}

// The flag alone is not enough: a function that is not automatic also needs a compiled tree.
bool Model::UsesCurrentFunction() const {
  return UseCurrentFunction && (AutomaticCurrentFunction || CurrentFunctionTree);
}

// Copies all of A first, so the alternatives also stay visible at their own indices. With
// UseAltArray and UseAltParam[3] set, params[3] receives A[NALTPARAMETERS + 3], while A itself is
// unchanged.
void Model::GetParametersInForce(double params[MAXPARAMETERS]) const {
  std::copy(std::begin(A), std::end(A), params);
  if (!UseAltArray) return;
  for (int i = 0; i < NALTPARAMETERS; ++i)
    if (UseAltParam[i]) params[i] = A[NALTPARAMETERS + i];
}
