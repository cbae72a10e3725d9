#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/ModelBuilders.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::vector<std::string> Labels(const Model& model) {
  std::vector<std::string> labels;
  for (int i = 0; i < model.NS; ++i) labels.push_back(model.States[i].Label);
  return labels;
}

void ExpectNumbersAreIndices(const Model& model) {
  for (int i = 0; i < model.NS; ++i) EXPECT_EQ(model.States[i].Number, i);
}

TEST(ModelEditing, AddStateChecksPositionAndTexts) {
  struct Case {
    const char* name;
    double x;
    double y;
    const char* current;
    const char* sigma;
    const char* initProb;
    int result;
  };
  const Case cases[] = {
      {"corner", 1.0, 0.0, "0", "0", "1", 2},
      {"x beyond 1", 1.01, 0.5, "0", "0", "1", -1},
      {"y below 0", 0.5, -0.01, "0", "0", "1", -1},
      {"bad current", 0.5, 0.5, "A[1", "0", "1", -1},
      {"bad sigma", 0.5, 0.5, "0", "FOO(1)", "1", -1},
      {"empty initial probability", 0.5, 0.5, "0", "0", "", -1},
  };
  for (const Case& c : cases) {
    auto model = MakeChain(2);
    model->Rates[2][0] = std::make_unique<Rate>();
    State s;
    s.Label = "new";
    s.X = c.x;
    s.Y = c.y;
    s.Current = c.current;
    s.SigmaString = c.sigma;
    s.InitProbString = c.initProb;
    EXPECT_EQ(model->AddState(s), c.result) << c.name;
    if (c.result < 0) {
      EXPECT_EQ(model->GetNStates(), 2) << c.name;
      continue;
    }
    EXPECT_EQ(model->GetNStates(), 3);
    EXPECT_EQ(model->States[2].Label, "new");
    EXPECT_EQ(model->States[2].Number, 2);
    EXPECT_NE(model->States[2].InitProbTree, nullptr);
    EXPECT_EQ(model->Rates[2][0], nullptr) << "a stale transition of the slot is released";
    EXPECT_EQ(model->Connected, 0);
  }
}

TEST(ModelEditing, AddStateRefusesTheHundredAndFirst) {
  auto model = MakeModel(MAXSTATESMODEL, {});
  EXPECT_EQ(model->GetNStates(), MAXSTATESMODEL);
  EXPECT_EQ(model->AddState(State()), -1);
  EXPECT_FALSE(model->DuplicateState(0));
  EXPECT_EQ(model->GetNStates(), MAXSTATESMODEL);
}

TEST(ModelEditing, DuplicateStateMovesTheUpperLinksToTheCopy) {
  struct Case {
    int states;
    int duplicated;
    Pairs expected;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {3, 1, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}, {"S0", "S1", "S1", "S2"}},
      {4, 0, {{1, 2}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}}, {"S0", "S0", "S1", "S2", "S3"}},
      {3, 2, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {"S0", "S1", "S2", "S2"}},
  };
  for (const Case& c : cases) {
    auto model = MakeChain(c.states);
    ASSERT_TRUE(model->DuplicateState(c.duplicated));
    EXPECT_EQ(Transitions(*model), c.expected) << c.duplicated;
    EXPECT_EQ(Labels(*model), c.labels);
    ExpectNumbersAreIndices(*model);
    EXPECT_EQ(model->Connected, 0);
    EXPECT_NE(model->States[c.duplicated + 1].CurrentTree, nullptr);
    EXPECT_NE(model->States[c.duplicated + 1].CurrentTree, model->States[c.duplicated].CurrentTree);
  }
}

// A chain 0-1-2-3 whose probability texts refer to states 0, 2 and 3 in both
// letter cases.
std::unique_ptr<Model> MakeChainWithStateReferences() {
  auto model = MakeChain(4);
  model->AddFunction("p[0]+P[2]*x");
  model->AddFunction("p[3]");
  model->Changecurrent("P[3]-p[2]");
  model->Reservoirs[4].FluxString = "p[2]*A[3]";
  return model;
}

TEST(ModelEditing, DuplicateStateRenumbersTheLaterProbabilities) {
  auto model = MakeChainWithStateReferences();
  ASSERT_TRUE(model->DuplicateState(1));
  EXPECT_EQ(model->Functions[0].Text, "p[0]+P[3]*x");
  EXPECT_EQ(model->Functions[1].Text, "p[4]");
  EXPECT_EQ(model->CurrentFunctionString, "P[4]-p[3]");
  EXPECT_NE(model->CurrentFunctionTree, nullptr);
  EXPECT_EQ(model->Reservoirs[4].FluxString, "p[3]*A[3]");
}

TEST(ModelEditing, RemoveStateRenumbersStatesTransitionsAndEveryProbabilityText) {
  auto model = MakeChainWithStateReferences();
  model->SetRate(3, 1, "2", 0, 1);
  ASSERT_TRUE(model->RemoveState(1));
  EXPECT_EQ(model->GetNStates(), 3);
  EXPECT_EQ(Labels(*model), (std::vector<std::string>{"S0", "S2", "S3"}));
  ExpectNumbersAreIndices(*model);
  EXPECT_EQ(Transitions(*model), (Pairs{{1, 2}, {2, 1}}));
  EXPECT_EQ(model->States[3].CurrentTree, nullptr);
  EXPECT_EQ(model->Functions[0].Text, "p[0]+P[1]*x");
  EXPECT_EQ(model->Functions[1].Text, "p[2]");
  EXPECT_NE(model->Functions[1].Tree, nullptr);
  EXPECT_EQ(model->CurrentFunctionString, "P[2]-p[1]");
  EXPECT_NE(model->CurrentFunctionTree, nullptr);
  EXPECT_EQ(model->Reservoirs[4].FluxString, "p[1]*A[3]");
  EXPECT_EQ(model->Connected, 0);
}

TEST(ModelEditing, RemovingStateZeroShiftsTheCurrentFunction) {
  auto model = MakeChain(3);
  model->Changecurrent("p[2]*2");
  ASSERT_TRUE(model->RemoveState(0));
  EXPECT_EQ(model->CurrentFunctionString, "p[1]*2");
  EXPECT_TRUE(model->IsReady());
}

TEST(ModelEditing, RemoveStateIsRefusedWhileAProbabilityTextUsesIt) {
  struct Case {
    const char* name;
    void (*use)(Model&);
    const char* message;
  };
  const Case cases[] = {
      {"function", [](Model& m) { m.AddFunction("x"); m.AddFunction("x*p[1]"); },
       "State used in function string 1. The expression p[1] refers to this state."},
      {"current function in upper case", [](Model& m) { m.Changecurrent("2*P[1]"); },
       "State used in special function string. The expression p[1] refers to this state."},
      {"reservoir flux", [](Model& m) { m.Reservoirs[2].FluxString = "p[1]"; },
       "State used in reservoir flux string 2. The expression p[1] refers to this state."},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeChain(3);
    c.use(*model);
    model->Silent = 1;
    services->boxes.clear();
    EXPECT_FALSE(model->RemoveState(1)) << c.name;
    ASSERT_EQ(services->boxes.size(), 1u) << c.name;
    EXPECT_EQ(services->boxes[0].text, c.message);
    EXPECT_EQ(services->boxes[0].caption, "Alert");
    EXPECT_EQ(model->GetNStates(), 3);
    EXPECT_EQ(Transitions(*model), (Pairs{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
  }
}

TEST(ModelEditing, StateFieldSettersKeepTheOldTextOnFailure) {
  auto model = MakeChain(2);
  model->Solved = 1;
  EXPECT_TRUE(model->SetStateCurrent(1, "x-A[0]"));
  EXPECT_FALSE(model->SetStateCurrent(1, "x-("));
  EXPECT_FALSE(model->SetStateSigma(1, "SIN("));
  EXPECT_FALSE(model->SetStateInitProb(2, "1"));
  EXPECT_TRUE(model->SetStateLabel(0, "closed"));
  EXPECT_FALSE(model->SetStateLabel(2, "x"));
  EXPECT_EQ(model->States[1].Current, "x-A[0]");
  EXPECT_EQ(model->States[1].SigmaString, "0");
  EXPECT_EQ(model->States[0].Label, "closed");
  EXPECT_EQ(model->Solved, 1) << "the field setters leave the derived state alone";
}

TEST(ModelEditing, SetRateKeepsTheFastFlagEqualInBothDirections) {
  auto model = MakeModel(2, {});
  ASSERT_TRUE(model->SetRate(1, 0, "2", 0, 0));
  ASSERT_TRUE(model->SetRate(0, 1, "3", 1, 1));
  EXPECT_EQ(model->Rates[1][0]->FastEquilibrium, 1);
  EXPECT_EQ(model->Rates[1][0]->Active, 0);
  EXPECT_EQ(model->Rates[1][0]->Expression, "2");

  ASSERT_TRUE(model->DeleteRate(0, 1));
  EXPECT_EQ(model->Rates[0][1], nullptr);
  EXPECT_EQ(model->Rates[1][0]->FastEquilibrium, 1);
  EXPECT_FALSE(model->DeleteRate(0, 1));

  EXPECT_FALSE(model->SetRate(0, 0, "1", 0, 1));
  EXPECT_FALSE(model->SetRate(0, 2, "1", 0, 1));
  EXPECT_FALSE(model->SetRate(0, 1, "EXP(", 0, 1));
  EXPECT_EQ(model->Rates[0][1], nullptr);
}

// Two states whose texts of every kind refer to w[1] and W[2].
std::unique_ptr<Model> MakeModelWithVariableReferences() {
  auto model = MakeChain(2);
  model->AddVariable("1");
  model->AddVariable("w[0]+1");
  model->AddVariable("W[1]*2");
  model->SetStateCurrent(0, "w[1]");
  model->SetStateSigma(1, "W[2]");
  model->SetStateInitProb(1, "w[2]");
  model->SetRate(0, 1, "w[1]*W[2]", 0, 1);
  model->AddFunction("x*w[2]");
  model->Changecurrent("w[1]+FUNC[0](1)");
  model->Reservoirs[3].FluxString = "W[2]*p[0]";
  model->Reservoirs[3].Compile();
  return model;
}

TEST(ModelEditing, InsertVariableRenumbersEveryTextAndRevalidates) {
  auto model = MakeModelWithVariableReferences();
  ASSERT_TRUE(model->IsReady());
  model->Solved = 1;
  ASSERT_TRUE(model->InsertVariable("5", 0));
  EXPECT_EQ(model->GetNVariables(), 4);
  EXPECT_EQ(model->Variables[0].Text, "5");
  EXPECT_EQ(model->Variables[2].Text, "w[1]+1");
  EXPECT_EQ(model->Variables[3].Text, "W[2]*2");
  EXPECT_EQ(model->States[0].Current, "w[2]");
  EXPECT_EQ(model->States[1].SigmaString, "W[3]");
  EXPECT_EQ(model->States[1].InitProbString, "w[3]");
  EXPECT_EQ(model->Rates[0][1]->Expression, "w[2]*W[3]");
  EXPECT_EQ(model->Functions[0].Text, "x*w[3]");
  EXPECT_EQ(model->CurrentFunctionString, "w[2]+FUNC[0](1)");
  EXPECT_EQ(model->Reservoirs[3].FluxString, "W[3]*p[0]");
  EXPECT_NE(model->Reservoirs[3].FluxTree, nullptr);
  EXPECT_NE(model->Variables[3].Tree, nullptr);
  EXPECT_EQ(model->Solved, 0);
  EXPECT_TRUE(model->IsReady());
}

TEST(ModelEditing, AnInsertedVariableIsRenumberedAndChecked) {
  ScopedScriptedServices services;
  auto model = MakeChain(2);
  model->AddVariable("1");
  model->AddVariable("w[0]*2");
  ASSERT_TRUE(model->InsertVariable("w[0]+w[1]", 1));
  EXPECT_EQ(model->Variables[1].Text, "w[0]+w[2]");
  EXPECT_FALSE(model->IsReady()) << "w[1] now uses the later w[2]";
  ASSERT_FALSE(services->boxes.empty());
  EXPECT_EQ(services->boxes.back().text, "Check variables only failed");
}

TEST(ModelEditing, InsertVariableRefusals) {
  auto model = MakeModelWithVariableReferences();
  EXPECT_FALSE(model->InsertVariable("1", -1));
  EXPECT_FALSE(model->InsertVariable("1", 4));
  EXPECT_FALSE(model->InsertVariable("1+(", 1));
  EXPECT_EQ(model->GetNVariables(), 3);
  EXPECT_EQ(model->States[0].Current, "w[1]");
  ASSERT_TRUE(model->InsertVariable("w[2]", 3));
  EXPECT_EQ(model->GetNVariables(), 4);
  EXPECT_EQ(model->Variables[3].Text, "w[2]");
}

TEST(ModelEditing, RemovingAVariableThatIsUsedChangesNothing) {
  auto model = MakeModelWithVariableReferences();
  model->Solved = 1;
  EXPECT_FALSE(model->RemoveVariable(1));
  EXPECT_EQ(model->GetNVariables(), 3);
  EXPECT_EQ(model->Variables[2].Text, "W[1]*2");
  EXPECT_EQ(model->Rates[0][1]->Expression, "w[1]*W[2]");
  EXPECT_EQ(model->States[1].SigmaString, "W[2]");
  EXPECT_EQ(model->Reservoirs[3].FluxString, "W[2]*p[0]");
  EXPECT_EQ(model->Solved, 1);
}

TEST(ModelEditing, RemovingAnUnusedVariableRenumbersTheLaterOnes) {
  struct Case {
    const char* name;
    void (*release)(Model&);  // leaves w[1] unused
  };
  const Case cases[] = {
      {"text", [](Model&) {}},
      {"automatic current function", [](Model& m) { m.Changecurrent("AUTO"); }},
  };
  for (const Case& c : cases) {
    auto model = MakeModelWithVariableReferences();
    model->SetStateCurrent(0, "0");
    model->SetRate(0, 1, "W[2]", 0, 1);
    model->Changecurrent("FUNC[0](1)");
    model->ChangeVariable(2, "2");
    c.release(*model);
    model->Solved = 1;
    ASSERT_TRUE(model->RemoveVariable(1)) << c.name;
    EXPECT_EQ(model->GetNVariables(), 2);
    EXPECT_EQ(model->Variables[1].Text, "2");
    EXPECT_EQ(model->Variables[2].Text, "");
    EXPECT_EQ(model->Variables[2].Tree, nullptr);
    EXPECT_EQ(model->States[1].SigmaString, "W[1]");
    EXPECT_EQ(model->Rates[0][1]->Expression, "W[1]");
    EXPECT_EQ(model->Functions[0].Text, "x*w[1]");
    EXPECT_EQ(model->Reservoirs[3].FluxString, "W[1]*p[0]");
    EXPECT_EQ(model->Solved, 0);
    EXPECT_TRUE(model->IsReady()) << c.name;
  }
}

TEST(ModelEditing, RemovingTheLastVariableIgnoresItsUsers) {
  ScopedScriptedServices services;
  auto model = MakeModelWithVariableReferences();
  ASSERT_TRUE(model->RemoveVariable(2));
  EXPECT_EQ(model->GetNVariables(), 2);
  EXPECT_EQ(model->Variables[2].Text, "W[1]*2");
  EXPECT_EQ(model->Variables[2].Tree, nullptr);
  EXPECT_FALSE(model->IsReady());
  EXPECT_FALSE(model->RemoveVariable(2));
}

TEST(ModelEditing, AddVariableReportsAParseErrorEvenWhenSilent) {
  ScopedScriptedServices services;
  auto model = MakeChain(2);
  model->Silent = 1;
  EXPECT_FALSE(model->AddVariable("(1"));
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Error parsing the function string. (Model::Changecurrent)");
  EXPECT_EQ(model->GetNVariables(), 0);
}

TEST(ModelEditing, RemoveLastFunctionIsRefusedWhileATextCallsIt) {
  struct Case {
    const char* name;
    void (*use)(Model&);
    const char* message;  // nullptr: removed
  };
  const Case cases[] = {
      {"unused", [](Model& m) { m.SetStateCurrent(0, "FUNC[0](x)"); }, nullptr},
      {"only in a comment", [](Model& m) { m.SetStateCurrent(0, "1 'FUNC[1](x)"); }, nullptr},
      {"variable", [](Model& m) { m.AddVariable("func[1](2)"); },
       "Function used in variable string 0. The expression FUNC[1] refers to this function."},
      {"state", [](Model& m) { m.SetStateSigma(1, "FUNC[1](x)"); },
       "Function used in state string 1. The expression FUNC[1] refers to this function."},
      {"transition", [](Model& m) { m.SetRate(1, 0, "FUNC[1](x)", 0, 1); },
       "Function used in rate string 1->0. The expression FUNC[1] refers to this function."},
      {"other function", [](Model& m) { m.ChangeFunction(0, "FUNC[1](x)+1"); },
       "Function used in function string 0. The expression FUNC[1] refers to this function."},
      {"current function", [](Model& m) { m.Changecurrent("FUNC[1](0)"); },
       "Function used in special function string. The expression FUNC[1] refers to this function."},
      {"reservoir flux", [](Model& m) { m.Reservoirs[7].FluxString = "FUNC[1](0)"; },
       "Function used in reservoir flux string 7. The expression FUNC[1] refers to this function."},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    auto model = MakeChain(2);
    model->AddFunction("x");
    model->AddFunction("x*x");
    c.use(*model);
    services->boxes.clear();
    const bool removed = model->RemoveLastFunction();
    EXPECT_EQ(removed, c.message == nullptr) << c.name;
    if (c.message) {
      ASSERT_EQ(services->boxes.size(), 1u) << c.name;
      EXPECT_EQ(services->boxes[0].text, c.message);
      EXPECT_EQ(model->GetNFunctions(), 2);
      EXPECT_NE(model->Functions[1].Tree, nullptr);
    } else {
      EXPECT_TRUE(services->boxes.empty()) << c.name;
      EXPECT_EQ(model->GetNFunctions(), 1);
      EXPECT_EQ(model->Functions[1].Text, "x*x");
      EXPECT_EQ(model->Functions[1].Tree, nullptr);
    }
  }
}

TEST(ModelEditing, FunctionEditsRefuseBadTextsAndIndices) {
  auto model = MakeChain(2);
  EXPECT_FALSE(model->RemoveLastFunction());
  EXPECT_FALSE(model->AddFunction("x+("));
  EXPECT_TRUE(model->AddFunction("x"));
  EXPECT_FALSE(model->ChangeFunction(1, "x"));
  EXPECT_FALSE(model->ChangeFunction(0, "SIN"));
  std::string text;
  ASSERT_TRUE(model->GetFunctionString(0, text));
  EXPECT_EQ(text, "x");
}

TEST(ModelEditing, FunctionsTooCostlyToEvaluateAreRefusedByName) {
  ScopedScriptedServices services;
  auto model = MakeChain(2);
  // FUNC[k] = FUNC[k+1](x) + FUNC[k+1](x) down to FUNC[13] = x: one
  // evaluation of FUNC[0] visits 6 * 2^13 - 5 = 49147 nodes.
  for (int k = 0; k < 13; ++k)
    ASSERT_TRUE(model->AddFunction("FUNC[" + std::to_string(k + 1) + "](x)+FUNC[" + std::to_string(k + 1) + "](x)"));
  ASSERT_TRUE(model->AddFunction("x"));
  ASSERT_TRUE(model->SetRate(0, 1, "FUNC[0](V)", 0, 1));
  // Nine nodes at the bottom make FUNC[0] visit more than 100000.
  EXPECT_FALSE(model->ChangeFunction(13, "x+x+x+x+x"));
  std::string text;
  ASSERT_TRUE(model->GetFunctionString(13, text));
  EXPECT_EQ(text, "x");
  EXPECT_NE(model->Functions[13].Tree, nullptr);
  EXPECT_FALSE(model->AddFunction("FUNC[0](x)+FUNC[0](x)+FUNC[0](x)"));
  EXPECT_EQ(model->GetNFunctions(), 14);
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[0].text,
            "FUNC[0] calls functions too often: one evaluation would take more than 100000 steps.");
  EXPECT_EQ(services->boxes[1].text,
            "FUNC[14] calls functions too often: one evaluation would take more than 100000 steps.");
  EXPECT_TRUE(model->ChangeFunction(13, "x+x+x+x"));
}

TEST(ModelEditing, AutomaticCurrentFunctionTexts) {
  struct Case {
    const char* text;
    bool automatic;
  };
  const Case cases[] = {
      {"", true},           {"AUTO", true},        {"auto", true},       {"AUTO + 1", true},
      {"x 'AUTO", false},   {"'auto", false},      {"Auto 'x", true},    {"p[0]*2", false},
      {"AUT O", false},     {"1 'a' AUTO", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAutoFunctionString(c.text), c.automatic) << c.text;
}

TEST(ModelEditing, CurrentFunctionOperations) {
  auto model = MakeChain(2);
  ASSERT_TRUE(model->Changecurrent("p[1]*2"));
  EXPECT_EQ(model->AutomaticCurrentFunction, 0);
  EXPECT_NE(model->CurrentFunctionTree, nullptr);

  EXPECT_FALSE(model->Changecurrent("p[1]*("));
  EXPECT_EQ(model->CurrentFunctionString, "p[1]*2");
  EXPECT_NE(model->CurrentFunctionTree, nullptr);

  ASSERT_TRUE(model->Changecurrent(""));
  EXPECT_EQ(model->AutomaticCurrentFunction, 1);
  EXPECT_EQ(model->CurrentFunctionTree, nullptr);

  model->UseCurrentFunction = 1;
  EXPECT_TRUE(model->UsesCurrentFunction());
  model->AutomaticCurrentFunction = 0;
  EXPECT_FALSE(model->UsesCurrentFunction());

  model->Changecurrent("x");
  model->ClearCurrentFunction();
  EXPECT_EQ(model->CurrentFunctionString, "");
  EXPECT_EQ(model->CurrentFunctionTree, nullptr);
  EXPECT_EQ(model->AutomaticCurrentFunction, 0);

  model->CompileCurrentFunction();
  EXPECT_EQ(model->AutomaticCurrentFunction, 1);
  model->CurrentFunctionString = "2*(";
  model->CompileCurrentFunction();
  EXPECT_EQ(model->AutomaticCurrentFunction, 1);
  EXPECT_EQ(model->CurrentFunctionTree, nullptr);
  model->CurrentFunctionString = "2*x";
  model->CompileCurrentFunction();
  EXPECT_EQ(model->AutomaticCurrentFunction, 0);
  EXPECT_NE(model->CurrentFunctionTree, nullptr);
}

TEST(ModelEditing, ExplicitAutomaticFunctionShowsOneBoxPerPair) {
  ScopedScriptedServices services;
  auto model = MakeChain(3);
  model->Changecurrent("AUTO");
  model->ShowExplicitAutoFunction();
  EXPECT_TRUE(services->boxes.empty()) << "only while the current function is in use";
  model->UseCurrentFunction = 1;
  model->Charge[2][1] = 0.5;
  model->ShowExplicitAutoFunction();
  ASSERT_EQ(services->boxes.size(), 3u);
  EXPECT_EQ(services->boxes[0].text.rfind("States 1 and 0", 0), 0u);
  EXPECT_EQ(services->boxes[1].text.rfind("States 2 and 0", 0), 0u);
  EXPECT_NE(services->boxes[2].text.find("0.5 * "), std::string::npos);
}

}  // namespace
