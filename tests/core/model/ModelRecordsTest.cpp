/*
 * Exercises the model's record keeping: which edits leave it ready to be solved, how variables and
 * functions may refer to one another, and what copying, clearing and querying do. Most tests build
 * a model with a builder, change it through setters or by writing fields directly, then read
 * IsReady, NotReadyReason or the raw records. Direct field writes are followed by
 * UpdateAfterChange wherever a test depends on the check being run again, while the setters are
 * expected to bring the state up to date themselves. ScopedScriptedServices collects message
 * boxes, so tests can tell an announced failure from a silent one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/expr/CompileText.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/ModelBuilders.h"

namespace {

// Keeps the order of the recorded boxes, so back() on the result is the text of the last one
// recorded.
std::vector<std::string> BoxTexts(ScopedScriptedServices& services) {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
  return texts;
}

// Pins the defaults a fresh model starts with. Entries 31 and 99 are sampled as well as entry 0,
// so a default set for just the first elements would be noticed.
TEST(ModelRecords, NewModelIsEmptyAndNotReady) {
  auto model = std::make_unique<Model>();
  EXPECT_EQ(model->GetNStates(), 0);
  EXPECT_EQ(model->Connected, 0);
  EXPECT_FALSE(model->IsReady());
  EXPECT_EQ(model->ScaleVRates, 1.0);
  EXPECT_EQ(model->UseScaleCurrent, 1);
  EXPECT_EQ(model->UseChannelCurrent, 1);
  EXPECT_EQ(model->InternalVolume, 1e-6);
  EXPECT_EQ(model->Reservoirs[31].FluxString, "0");
  EXPECT_EQ(model->StateAuxValue[0], 0.01);
  EXPECT_EQ(model->StateAuxValue[99], 0.01);
  EXPECT_EQ(model->StateAuxFlag[99], 0);
  EXPECT_EQ(model->States[99].InitProbString, "1");
}

// One directed transition. The active flag is handed to SetRate as its last argument, so an
// inactive link still exists as a record but should not connect anything.
struct Link {
  int from;
  int to;
  int active;
};

// The connected field is the expected value of Model::Connected, not of IsReady, which also
// demands two states.
struct ConnectivityCase {
  const char* name;
  int states;
  std::vector<Link> links;
  int connected;
};

// Connected treats an active transition as a two-way link. In "reached through reverse links" only
// 1->0 and 2->1 exist, yet all three states count as joined to state 0. With 0<->1 alone, state 2
// is left out and the result is 0.
TEST(ModelRecords, ConnectivityFollowsActiveTransitionsInEitherDirection) {
  const ConnectivityCase cases[] = {
      {"one state", 1, {}, 1},
      {"two states, none", 2, {}, 0},
      {"only an inactive transition", 2, {{0, 1, 0}}, 0},
      {"one active direction from 0", 2, {{0, 1, 1}}, 1},
      {"one active direction towards 0", 2, {{1, 0, 1}}, 1},
      {"inactive one way, active the other", 2, {{0, 1, 0}, {1, 0, 1}}, 1},
      {"third state isolated", 3, {{0, 1, 1}, {1, 0, 1}}, 0},
      {"reached through reverse links", 3, {{1, 0, 1}, {2, 1, 1}}, 1},
      {"state 0 isolated", 3, {{1, 2, 1}, {2, 1, 1}}, 0},
  };
  for (const ConnectivityCase& c : cases) {
    auto model = MakeModel(c.states, {});
    // No UpdateAfterChange follows, so SetRate itself has to refresh Connected before it is read
    // below.
    for (const Link& link : c.links) model->SetRate(link.from, link.to, "1", 0, link.active);
    EXPECT_EQ(model->Connected, c.connected) << c.name;
    // The single-state row is what separates the two flags: Connected is 1 there, but the model is
    // not ready because it has fewer than two states.
    EXPECT_EQ(model->IsReady(), c.states >= 2 && c.connected == 1) << c.name;
  }
}

// With no fast pairs to merge, NF equals the number of states and effective state s holds just
// state s.
TEST(ModelRecords, WithoutFastTransitionsEachStateIsItsOwnEffectiveState) {
  auto model = MakeChain(3);
  ASSERT_TRUE(model->IsReady());
  EXPECT_EQ(model->NF, 3);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(model->EffectiveStates[s].NMembers, 1);
    EXPECT_EQ(model->EffectiveStates[s].Member[0], s);
  }
  // Both directions have to go, because one active direction would still connect state 2. Once it
  // is isolated, NF drops to 0 rather than to a count for the part that remains connected.
  model->DeleteRate(1, 2);
  model->DeleteRate(2, 1);
  EXPECT_EQ(model->NF, 0);
}

// A null message means that no box may appear at all; otherwise it is the exact text of the last
// box.
struct VariableCase {
  const char* name;
  std::vector<const char*> variables;
  bool valid;
  const char* message;
};

// Variable k may read w[0] to w[k-1] only. The row {"w[1]", "2"} stays invalid even after w[1] has
// been added, because position in the table decides and not mere existence.
TEST(ModelRecords, VariablesMayUseOnlyEarlierOnes) {
  const VariableCase cases[] = {
      {"w[1] uses w[0]", {"2", "w[0]*3"}, true, nullptr},
      {"w[0] uses w[1]", {"w[1]", "2"}, false, "Check variables only failed"},
      {"w[0] uses itself", {"W[0]+1"}, false, "Check variables only failed"},
      {"beyond the table", {"w[100]"}, false, "Check variables only failed"},
  };
  for (const VariableCase& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeChain(2);
    // AddVariable returns true even for a reference that is not allowed: the text compiles and is
    // stored, and the failure shows up in VariablesValid and IsReady instead.
    for (const char* text : c.variables) ASSERT_TRUE(model->AddVariable(text)) << c.name;
    EXPECT_EQ(model->VariablesValid, c.valid ? 1 : 0) << c.name;
    EXPECT_EQ(model->IsReady(), c.valid) << c.name;
    const std::vector<std::string> texts = BoxTexts(services);
    if (c.message) {
      ASSERT_FALSE(texts.empty()) << c.name;
      // Only the last box is compared, which leaves open how many were raised while several
      // variables were added one after another.
      EXPECT_EQ(texts.back(), c.message) << c.name;
      EXPECT_EQ(services->boxes.back().caption, "Alert");
    } else {
      EXPECT_TRUE(texts.empty()) << c.name;
    }
  }
}

// Each case starts from a ready two-state chain with the single variable w[0], spoils one text or
// tree, and expects the model to stop being ready with a reason naming that place. Only the
// function and current function cases are expected to raise a box as well.
TEST(ModelRecords, EveryKindOfTextTakesPartInTheVariableCheck) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(Model&);
    const char* message;  // nullptr: invalid without a box
    // What the text refers to: "w[3]", a variable beyond the one there is.
    const char* reason;
  };
  const std::string bad = " refers to a variable, function or state that is not valid";
  const Case cases[] = {
      {"state current", [](Model& m) { m.SetStateCurrent(1, "w[3]"); }, nullptr, "the current of state 1 \"w[3]\""},
      {"state sigma", [](Model& m) { m.SetStateSigma(1, "w[3]"); }, nullptr, "the sigma of state 1 \"w[3]\""},
      {"initial probability", [](Model& m) { m.SetStateInitProb(0, "w[3]"); }, nullptr,
       "the initial probability of state 0 \"w[3]\""},
      {"current without a tree", [](Model& m) { m.States[0].CurrentTree.reset(); }, nullptr, nullptr},
      {"transition", [](Model& m) { m.SetRate(0, 1, "w[3]", 0, 1); }, nullptr,
       "the rate from state 0 to state 1 \"w[3]\""},
      {"flux of a reservoir in use",
       [](Model& m) {
         // Use has to be set, since the flux of a reservoir that is not in use is left out of the
         // check.
         m.Reservoirs[5].Use = 1;
         m.Reservoirs[5].FluxString = "w[3]*p[0]";
       },
       nullptr, "the flux of reservoir 5 \"w[3]*p[0]\""},
      {"function", [](Model& m) { m.AddFunction("x*w[3]"); }, "Function uses bad variable",
       "the function FUNC[0] \"x*w[3]\""},
      {"current function", [](Model& m) { m.Changecurrent("w[3]"); },
       "TRANSPORTER-GATING Current Function uses bad variable", "the transporter/gating current function \"w[3]\""},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeChain(2);
    model->AddVariable("1");
    // Proves that the model was ready beforehand, so that the later failure can be put down to
    // spoil alone.
    ASSERT_TRUE(model->IsReady()) << c.name;
    EXPECT_EQ(model->NotReadyReason(), "") << c.name;
    c.spoil(*model);
    // Needed for the cases that write fields directly, such as resetting a tree or setting a
    // reservoir's flux text; those bypass the setters and would otherwise leave the old verdict
    // standing.
    model->UpdateAfterChange();
    EXPECT_FALSE(model->IsReady()) << c.name;
    // The row with a null reason removes the tree but leaves the text "0", so the expected reason
    // is that the current does not compile, not that it refers to something invalid.
    EXPECT_EQ(model->NotReadyReason(), c.reason ? c.reason + bad : "the current of state 0 \"0\" does not compile")
        << c.name;
    const std::vector<std::string> texts = BoxTexts(services);
    if (c.message) {
      ASSERT_FALSE(texts.empty()) << c.name;
      EXPECT_EQ(texts.back(), c.message) << c.name;
    } else {
      EXPECT_TRUE(texts.empty()) << c.name;
    }
  }
}

// Uses the same flux text that makes the model unready when reservoir 5 is in use. Here Use keeps
// its default, so neither the verdict nor the boxes may change.
TEST(ModelRecords, TheFluxOfAReservoirNotInUseIsNotChecked) {
  ScopedScriptedServices services;
  auto model = MakeChain(2);
  model->Reservoirs[5].FluxString = "w[3]*p[0]";
  model->UpdateAfterChange();
  EXPECT_TRUE(model->IsReady());
  EXPECT_TRUE(services->boxes.empty());
}

TEST(ModelRecords, AModelThatIsNotReadySaysWhy) {
  auto model = std::make_unique<Model>();
  EXPECT_EQ(model->NotReadyReason(), "the model has fewer than two states");
  model = MakeChain(2);
  // Active is changed in the records themselves, so UpdateAfterChange must run before the reason
  // reflects it.
  model->Rates[1][0]->Active = 0;
  model->Rates[0][1]->Active = 0;
  model->UpdateAfterChange();
  EXPECT_EQ(model->NotReadyReason(), "not every state can be reached through active transitions");
  model = MakeChain(2);
  // w[1] exists by the time the reason is read, but w[0] still may not look ahead to it, and the
  // reason quotes w[0] as the culprit.
  model->AddVariable("2*w[1]");
  model->AddVariable("1");
  EXPECT_EQ(model->NotReadyReason(),
            "the variable w[0] \"2*w[1]\" refers to a variable, function or state that is not valid");
}

TEST(ModelRecords, SilentSuppressesTheCheckMessages) {
  ScopedScriptedServices services;
  auto model = MakeChain(2);
  // Must be set before AddVariable, which runs the check. Silent holds back the box but not the
  // verdict.
  model->Silent = 1;
  model->AddVariable("w[1]");
  EXPECT_FALSE(model->IsReady());
  EXPECT_TRUE(services->boxes.empty());
}

// Parameter i below 64 has its alternative in A[64+i]: A[3] pairs with A[67]. By the same sum
// A[70] would pair with A[134], but it lies outside the first 64, so its flag has no effect and
// 7.0 is expected rather than 9.0.
TEST(ModelRecords, AlternativeParametersReplaceOnlyTheFirst64WhileSwitchedOn) {
  auto model = std::make_unique<Model>();
  model->A[3] = 1.5;
  model->A[67] = 4.25;
  model->A[70] = 7.0;
  model->A[134] = 9.0;
  model->UseAltParam[3] = 1;
  model->UseAltParam[70] = 1;
  const std::unique_ptr<FunctionNode> a3 = CompileText("A[3]");
  const std::unique_ptr<FunctionNode> a70 = CompileText("a[70]");
  double params[MAXPARAMETERS];

  // UseAltArray is still off, so the flag set for parameter 3 alone must not switch in its
  // alternative.
  model->GetParametersInForce(params);
  EXPECT_EQ(a3->Eval(0.0, params, {}, model->w, {}), 1.5);

  model->UseAltArray = 1;
  model->GetParametersInForce(params);
  EXPECT_EQ(a3->Eval(0.0, params, {}, model->w, {}), 4.25);
  EXPECT_EQ(a70->Eval(0.0, params, {}, model->w, {}), 7.0);
  // The replacement happens in the caller's params array; the model's own A keeps its first value.
  EXPECT_EQ(model->A[3], 1.5);
}

// SetAltParameter takes an index from 0 to 63 and writes A[64+index], so 63 lands in A[127].
// SetParameter accepts 0 to 499.
TEST(ModelRecords, ParameterSettersCheckTheirIndex) {
  struct Case {
    bool alternative;
    int index;
    bool accepted;
    int written;
  };
  const Case cases[] = {
      {false, 0, true, 0},   {false, 499, true, 499}, {false, 500, false, -1}, {false, -1, false, -1},
      {true, 0, true, 64},   {true, 63, true, 127},   {true, 64, false, -1},   {true, -1, false, -1},
  };
  for (const Case& c : cases) {
    auto model = std::make_unique<Model>();
    const bool accepted =
        c.alternative ? model->SetAltParameter(2.5, c.index) : model->SetParameter(2.5, c.index);
    EXPECT_EQ(accepted, c.accepted) << c.alternative << " " << c.index;
    // Scans the whole array to catch stray writes. For refused indices written is -1, which
    // matches no i, so every entry must still be 0.
    for (int i = 0; i < MAXPARAMETERS; ++i)
      EXPECT_EQ(model->A[i], i == c.written ? 2.5 : 0.0) << c.alternative << " " << c.index << " A[" << i << "]";
  }
}

// Fills in each kind of record that the copy, clear and query tests look at: a fast rate, a state
// current, a variable, a function, the current function and a reservoir.
std::unique_ptr<Model> MakeRichModel() {
  auto model = MakeChain(3);
  model->SetRate(0, 1, "A[0]*exp(x/25)", 1, 1);
  // Refers to w[0] before it exists. The model can only become ready once AddVariable below has
  // supplied it.
  model->SetStateCurrent(2, "w[0]*(x-A[1])");
  model->AddVariable("A[2]+1");
  model->AddFunction("p[1]*x");
  model->Changecurrent("FUNC[0](2)");
  model->UseCurrentFunction = 1;
  model->Reservoirs[1].Use = 1;
  model->Reservoirs[1].InsideIndex = 31;
  model->Reservoirs[1].FluxString = "p[2]*R[2][1]";
  model->InternalVolume = 2e-6;
  model->ReservoirOption = 1;
  return model;
}

// CopyFrom takes over the structure, texts and reservoir settings, while the target keeps its own
// A, dofit and ScaleCurrent.
TEST(ModelRecords, CopyFromIsDeepAndKeepsTheTargetsParameters) {
  auto source = MakeRichModel();
  auto copy = std::make_unique<Model>();
  // These three differ from the source on purpose, so a copy that overwrote them would show.
  copy->A[0] = 42.0;
  copy->dofit[0] = 1;
  copy->ScaleCurrent = 3.0;
  copy->CopyFrom(*source);

  ASSERT_EQ(copy->GetNStates(), 3);
  EXPECT_TRUE(copy->IsReady());
  EXPECT_EQ(copy->A[0], 42.0);
  EXPECT_EQ(copy->dofit[0], 1);
  EXPECT_EQ(copy->ScaleCurrent, 3.0);
  EXPECT_EQ(copy->Rates[0][1]->Expression, "A[0]*exp(x/25)");
  EXPECT_EQ(copy->Rates[0][1]->FastEquilibrium, 1);
  EXPECT_NE(copy->Rates[0][1]->Tree.get(), source->Rates[0][1]->Tree.get());
  // The null test comes along with the inequality because a missing tree would also differ from
  // the source's tree.
  EXPECT_NE(copy->States[2].CurrentTree.get(), nullptr);
  EXPECT_NE(copy->States[2].CurrentTree.get(), source->States[2].CurrentTree.get());
  EXPECT_NE(copy->Variables[0].Tree, source->Variables[0].Tree);
  EXPECT_NE(copy->CurrentFunctionTree.get(), nullptr);
  EXPECT_EQ(copy->UseCurrentFunction, 1);
  EXPECT_EQ(copy->Reservoirs[1].FluxString, "p[2]*R[2][1]");
  EXPECT_NE(copy->Reservoirs[1].FluxTree.get(), nullptr);
  EXPECT_EQ(copy->Reservoirs[1].InsideIndex, 31);
  EXPECT_EQ(copy->InternalVolume, 2e-6);
  EXPECT_EQ(copy->ReservoirOption, 1);

  // From here on each edit hits a different kind of record in the copy. If any storage were
  // shared, the checks on the source below would see the change.
  copy->SetRate(0, 1, "5", 0, 0);
  copy->SetStateLabel(0, "changed");
  copy->ChangeVariable(0, "7");
  copy->ChangeFunction(0, "x");
  copy->Reservoirs[1].FluxString = "0";
  copy->RemoveState(2);

  EXPECT_EQ(source->GetNStates(), 3);
  EXPECT_EQ(source->Rates[0][1]->Expression, "A[0]*exp(x/25)");
  EXPECT_EQ(source->Rates[0][1]->Active, 1);
  EXPECT_EQ(source->States[0].Label, "S0");
  EXPECT_EQ(source->Variables[0].Text, "A[2]+1");
  EXPECT_EQ(source->Functions[0].Text, "p[1]*x");
  EXPECT_EQ(source->Reservoirs[1].FluxString, "p[2]*R[2][1]");
  EXPECT_TRUE(source->Rates[1][2] != nullptr);
  EXPECT_TRUE(source->IsReady());
}

// Clear drops states, transitions, variables, functions and compiled trees, but keeps parameters,
// reservoir indices and the current function's text and flag. The text still names FUNC[0], which
// no longer exists, so it has no tree.
TEST(ModelRecords, ClearKeepsTheCurrentFunctionTextAndFlags) {
  auto model = MakeRichModel();
  model->A[7] = 3.0;
  model->Clear();
  EXPECT_EQ(model->GetNStates(), 0);
  EXPECT_EQ(model->GetNVariables(), 0);
  EXPECT_EQ(model->GetNFunctions(), 0);
  EXPECT_TRUE(Transitions(*model).empty());
  EXPECT_EQ(model->CurrentFunctionString, "FUNC[0](2)");
  EXPECT_EQ(model->CurrentFunctionTree, nullptr);
  EXPECT_EQ(model->UseCurrentFunction, 1);
  EXPECT_EQ(model->A[7], 3.0);
  EXPECT_EQ(model->Reservoirs[1].FluxTree, nullptr);
  EXPECT_EQ(model->Reservoirs[1].InsideIndex, 31);
}

// The rich model has three states, one variable and one function, so 3 and 1 are the first indices
// past the end. GetRate also refuses the diagonal and a pair without a transition, as 0 to 2 in
// the chain.
TEST(ModelRecords, QueriesRefuseIndicesOutOfRange) {
  auto model = MakeRichModel();
  State state;
  std::string text;
  int fast = -1;
  int active = -1;
  double value = 0.0;
  EXPECT_FALSE(model->GetState(3, state));
  EXPECT_FALSE(model->GetState(-1, state));
  EXPECT_FALSE(model->GetRate(0, 0, text, fast, active));
  EXPECT_FALSE(model->GetRate(0, 2, text, fast, active));
  EXPECT_FALSE(model->GetRate(0, 3, text, fast, active));
  // A refused query leaves its output arguments as they were.
  EXPECT_EQ(fast, -1);
  EXPECT_FALSE(model->GetVariableString(1, text));
  EXPECT_FALSE(model->GetFunctionString(1, text));
  EXPECT_FALSE(model->SetStatePosition(3, 0.0, 0.0));

  ASSERT_TRUE(model->GetState(2, state));
  EXPECT_EQ(state.Current, "w[0]*(x-A[1])");
  // GetState hands out the text without the compiled tree, so the returned State cannot be
  // evaluated as it stands.
  EXPECT_EQ(state.CurrentTree, nullptr);
  ASSERT_TRUE(model->GetRate(0, 1, text, fast, active));
  EXPECT_EQ(text, "A[0]*exp(x/25)");
  EXPECT_EQ(fast, 1);
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(model->SetStatePosition(2, 1.5, -0.5));
  EXPECT_EQ(model->States[2].X, 1.5);

  // Values of variables are available only while Solved is set. The SetRate call at the end
  // withdraws them again, although w[0] and the index are unchanged.
  EXPECT_FALSE(model->GetVariableValue(0, value));
  model->Solved = 1;
  model->w[0] = 6.0;
  ASSERT_TRUE(model->GetVariableValue(0, value));
  EXPECT_EQ(value, 6.0);
  model->SetRate(2, 0, "1", 0, 1);
  EXPECT_FALSE(model->GetVariableValue(0, value));
}

}  // namespace
