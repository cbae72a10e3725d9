/*
 * Exercises compiled expression trees: evaluation with user functions, reference checks, bracket
 * decisions, deep copies and the tree display. Texts are compiled by FunctionParser and the
 * results are compared with values worked out by hand. User functions are looked up by index in a
 * table passed to each evaluation, so a tree holds only the number of the function it calls. The
 * display tests read the message boxes recorded by the scripted services, which must be in place
 * before ShowTree runs.
 */
#include "core/expr/FunctionNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/expr/FunctionParser.h"
#include "platform/testing/ScriptedServices.h"

namespace {
struct Tree {
  // root is null when the text does not compile, so tests looping over many texts assert on it
  // before use.
  explicit Tree(const std::string& text) : root(FunctionParser().Compile(text)) {}
  std::unique_ptr<FunctionNode> root;
};

// A table of user functions compiled from texts.
std::vector<FunctionEntry> Functions(const std::vector<std::string>& texts) {
  std::vector<FunctionEntry> table(texts.size());
  // A text that fails to compile keeps its slot without a tree, so the indices of the others do
  // not move.
  for (std::size_t k = 0; k < texts.size(); ++k) table[k].SetText(texts[k]);
  return table;
}

TEST(FunctionNode, UserFunctionsChainWithTheirArguments) {
  const std::vector<FunctionEntry> functions = Functions({"X * X", "FUNC[0](X)+1", "FUNC[1](FUNC[0](X))*2"});
  // The argument is evaluated first and becomes the X of the called body: (2 + 1) squared is 9.
  Tree rate("FUNC[0](X+1)");
  EXPECT_EQ(rate.root->Eval(2, {}, {}, {}, functions), 9);
  Tree second("FUNC[1](3)");
  EXPECT_EQ(second.root->Eval(0, {}, {}, {}, functions), 10);
  // FUNC[2](2) = (FUNC[0](2*2) + 1) * 2 = (16 + 1) * 2
  Tree third("FUNC[2](X)");
  EXPECT_EQ(third.root->Eval(2, {}, {}, {}, functions), 34);
}

TEST(FunctionNode, ALongAcyclicChainOfUserFunctionsIsNotCutShort) {
  std::vector<std::string> texts = {"X"};
  // Each function adds 1 to the one before it, so FUNC[99] nests 100 bodies and gives 0.5 + 99.
  // The depth limit that stops cycles must lie above this chain.
  for (int k = 1; k < 100; ++k) texts.push_back("FUNC[" + std::to_string(k - 1) + "](X)+1");
  const std::vector<FunctionEntry> functions = Functions(texts);
  Tree call("FUNC[99](X)");
  EXPECT_EQ(call.root->Eval(0.5, {}, {}, {}, functions), 99.5);
}

TEST(FunctionNode, ReferencesOutsideTheSuppliedDataGiveZero) {
  const std::vector<double> A(500, 1.0);
  const std::vector<double> W = {2.0, 3.0};
  const double row0[] = {0.0, 7.0};
  const double row1[] = {5.0, 0.0};
  const double* rows[] = {row0, row1};
  const RateMatrixRef R(rows, 2, 2);
  const std::vector<FunctionEntry> none;
  const std::vector<FunctionEntry> cyclic = Functions({"FUNC[0](X)"});
  const std::vector<FunctionEntry> branching = Functions({"FUNC[0](X)+FUNC[0](X)*FUNC[0](X+1)"});
  const std::vector<FunctionEntry> mutual = Functions({"FUNC[1](X)+1", "FUNC[0](X)*2", "X+1"});
  const std::vector<FunctionEntry> noTree = Functions({"X", "2*("});
  // A cycle through a body nearly as tall as the compiler allows.
  std::string tallBody = "FUNC[0](X)";
  // Each round wraps the body in one more addition, so every turn of the cycle descends about 900
  // more levels. The assertion on the tree shows that the expected 0 comes from the evaluation,
  // not from a failed compilation.
  for (int k = 0; k < 900; ++k) tallBody = "1+(" + tallBody + ")";
  const std::vector<FunctionEntry> tallCyclic = Functions({tallBody});
  ASSERT_NE(tallCyclic[0].Tree, nullptr);
  struct Case {
    const char* text;
    const std::vector<FunctionEntry>& functions;
    bool withP;
    double expected;
  };
  const double P[] = {0.25, 0.75};
  // A missing reference counts as 0 and the rest still adds up: W[1]+W[2]+W[-5] is 3 + 0 + 0. A
  // cycle is different, as it makes the whole result 0: "1+FUNC[0](X)" gives 0, not 1. A cycle
  // elsewhere in the table does no harm, so FUNC[2] of the same table gives 3 + 1.
  const Case cases[] = {
      {"P[0]", none, false, 0},
      {"P[1]", none, true, 0.75},
      {"P[2]", none, true, 0},
      {"R[1][0]", none, true, 5},
      {"R[1][0]", none, false, 0},
      {"R[2][0]+R[0][-1]", none, true, 0},
      {"A[600]", none, false, 0},
      {"A[99999999999]+W[-99999999999]", none, false, 0},
      {"A[-1]+A[499]", none, false, 1},
      {"W[1]+W[2]+W[-5]", none, false, 3},
      {"FUNC[5](X)", none, false, 0},
      {"FUNC[-1](X)", cyclic, false, 0},
      {"FUNC[0](X)", cyclic, false, 0},
      {"FUNC[0](X)", branching, false, 0},
      {"1+FUNC[0](X)", mutual, false, 0},
      {"FUNC[0](X)", tallCyclic, false, 0},
      {"FUNC[2](X)", mutual, false, 4},
      {"FUNC[1](X)+FUNC[0](X)", noTree, false, 3},
  };
  for (const Case& c : cases) {
    Tree tree(c.text);
    ASSERT_NE(tree.root, nullptr) << c.text;
    const RateMatrixRef noR;
    // P and R are supplied together or both left empty, so withP also decides whether R[1][0] is 5
    // or 0.
    EXPECT_EQ(tree.root->Eval(3, A, c.withP ? std::span<const double>(P) : std::span<const double>(), W, c.functions,
                              c.withP ? R : noR),
              c.expected)
        << c.text;
  }
}

TEST(FunctionNode, CheckReferencesGuardsVariablesFunctionsAndProbabilitySigns) {
  std::vector<int> valid(100, 0);
  valid[5] = 1;
  // W needs an index within the limit and a nonzero entry in valid, FUNC an index from 0 to 99,
  // and P only an index that is not negative. A and R pass with any index here. One bad reference
  // anywhere, even in the argument of a function, turns the result from 2 to 0.
  const std::pair<const char*, int> cases[] = {
      {"W[5]", 2},           {"W[6]", 0},          {"W[100]", 0},       {"W[-1]", 0},
      {"FUNC[100](X)", 0},   {"FUNC[-1](X)", 0},   {"FUNC[7](X)", 2},   {"FUNC[7](W[6])", 0},
      {"P[-1]", 0},          {"P[500]", 2},        {"A[9999]", 2},      {"R[-3][900]", 2},
      {"X+W[6]", 0},         {"W[6]+X", 0},        {"EXP(W[6])", 0},    {"-W[5]*2", 2},
      {"3", 2},              {"SQRT(P[-2])", 0},
  };
  for (const auto& [text, expected] : cases) {
    Tree tree(text);
    ASSERT_NE(tree.root, nullptr) << text;
    EXPECT_EQ(tree.root->CheckReferences(valid, 100), expected) << text;
  }
  Tree limited("W[5]");
  // valid[5] is set, but the limit of 5 admits only indices 0 to 4.
  EXPECT_EQ(limited.root->CheckReferences(valid, 5), 0);
}

TEST(FunctionNode, OnlyNonMultiplyingBinaryOperatorsNeedBrackets) {
  // Only the operator at the top of the tree counts: "(A[0]+1)*2" has a product there and needs no
  // brackets, whatever lies below it.
  const std::pair<const char*, bool> cases[] = {
      {"A[0]+A[1]", true}, {"A[0]/2", true},   {"A[0]-1", true},  {"A[0]^2", true},
      {"A[0] * A[1]", false}, {"A[0]", false}, {"-A[0]", false}, {"EXP(X)", false},
      {"(A[0]+1)*2", false},
  };
  for (const auto& [text, expected] : cases) {
    Tree tree(text);
    ASSERT_NE(tree.root, nullptr) << text;
    EXPECT_EQ(tree.root->NeedsBrackets(), expected) << text;
  }
}

TEST(FunctionNode, AnUnknownKindIsInertEverywhere) {
  ScopedScriptedServices services;
  FunctionNode node;
  // 9 matches none of the node kinds, so each operation has to take its fallback path.
  node.Kind = 9;
  EXPECT_EQ(node.Eval(1, {}, {}, {}, {}), 0);
  EXPECT_EQ(node.CheckReferences({}, 100), 0);
  node.ShowTree(0);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "level 0; ERROR");
}

TEST(FunctionNode, CopyToMakesAnIndependentDeepCopy) {
  const double A[] = {2.0, 5.0};
  const double W[] = {7.0};
  auto copy = std::make_unique<FunctionNode>();
  {
    // The original dies at the end of this block, so the evaluation below would read freed nodes
    // if the copy shared any. With X = 2 it gives 5 * 100 - 7 / 2, and R[0][0] adds 0 because no
    // matrix is supplied.
    Tree original("A[1]*EXP10(X)-W[0]/2+R[0][0]");
    original.root->CopyTo(copy.get());
    EXPECT_NE(copy->Left, original.root->Left);
  }
  EXPECT_EQ(copy->Eval(2, A, {}, W, {}), 5 * 100 - 3.5);
}

TEST(FunctionNode, ShowTreeShowsEachNodeBeforeItsChildren) {
  ScopedScriptedServices services;
  Tree product("2 * X");
  product.root->ShowTree(0);
  Tree mixed("FUNC[1](-A[2])+W[3]*P[4]-R[5][6]/EXP10(3.14159265)");
  mixed.root->ShowTree(0);
  // The first three lines belong to "2 * X", the rest to the longer text. There the minus sits at
  // level 1 below the plus, since a + b - c is grouped as a + (b - c).
  const std::vector<std::string> expected = {
      "level 0; binary func: *. Follows argument1, then 2",
      "level 1; value = 2",
      "level 1; x ",
      "level 0; binary func: +. Follows argument1, then 2",
      "level 1; func[1]; follows arg",
      "level 2; unary func: neg. Follows argument",
      "level 3; a[2]",
      "level 1; binary func: -. Follows argument1, then 2",
      "level 2; binary func: *. Follows argument1, then 2",
      "level 3; w[3]",
      "level 3; p[4]",
      "level 2; binary func: /. Follows argument1, then 2",
      "level 3; r[5][6]",
      "level 3; unary func: exp10. Follows argument",
      "level 4; value = 3.14159",
  };
  ASSERT_EQ(services->boxes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(services->boxes[i].text, expected[i]) << i;
    EXPECT_EQ(services->boxes[i].caption, "Alert");
  }
}
}  // namespace
