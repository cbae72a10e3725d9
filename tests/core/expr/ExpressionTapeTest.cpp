/*
 * Tests a tape that turns expression trees into numbered programs and evaluates them one at a time
 * or all together. Append returns the next program number, or -1 for a tree the tape does not
 * take, which then has to be evaluated through the tree itself. The trees serve as the reference:
 * tape results must equal theirs exactly, even where programs share work. Clear empties the tape
 * and restarts the numbering at 0.
 */
#include "core/expr/ExpressionTape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "core/expr/CompileText.h"

namespace {

struct TapeCase {
  const char* text;
  double x;
  double expected;
};

TEST(ExpressionTape, ProgramsGiveTheValuesOfTheirTreesBitForBit) {
  std::vector<double> A(500, 0.0);
  A[0] = 200.0;
  A[2] = 0.7;
  A[3] = -1.25;
  std::vector<double> W(100, 0.0);
  W[1] = 3.5;
  // In the last case both indices lie beyond their arrays, A having 500 entries and W 100. Such
  // reads must give 0, leaving 7.
  const TapeCase cases[] = {
      {"2.5*EXP(0.04*V)", -30.0, 2.5 * std::exp(0.04 * -30.0)},
      {"A[0]*EXP(-A[2]*V/25)", 42.0, 200.0 * std::exp(-0.7 * 42.0 / 25.0)},
      {"W[1]+A[3]-V", 2.0, 3.5 + -1.25 - 2.0},
      {"(V-1)/(1-EXP(-(V-1)/9))", 10.0, 9.0 / (1.0 - std::exp(-1.0))},
      {"A[600]+W[200]+7", 0.0, 7.0},
  };
  ExpressionTape tape;
  std::vector<std::unique_ptr<FunctionNode>> trees;
  for (const TapeCase& c : cases) {
    trees.push_back(CompileText(c.text));
    ASSERT_TRUE(trees.back()) << c.text;
    EXPECT_EQ(tape.Append(trees.back().get()), static_cast<int>(trees.size()) - 1) << c.text;
  }
  // The hand-written value may differ in the last bits through a different order of rounding, so
  // it is compared within a few units in the last place; the tree's value must match exactly.
  for (std::size_t k = 0; k < trees.size(); ++k) {
    const TapeCase& c = cases[k];
    const double value = tape.Eval(static_cast<int>(k), c.x, A, W);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    EXPECT_EQ(value, trees[k]->Eval(c.x, A, {}, W, {})) << c.text;
  }
}

TEST(ExpressionTape, LeavesUserFunctionsProbabilitiesAndTallTreesToTheirTrees) {
  // Forty ones joined by 39 additions make a tree too tall for the tape, while ten ones still fit
  // and give 10.
  std::string tall = "1";
  for (int k = 0; k < 39; ++k) tall += "+1";
  std::string low = "1";
  for (int k = 0; k < 9; ++k) low += "+1";
  ExpressionTape tape;
  for (const char* text : {"FUNC[0](V)", "2*P[0]", "R[0][1]+1", tall.c_str()}) {
    const auto tree = CompileText(text);
    ASSERT_TRUE(tree) << text;
    EXPECT_EQ(tape.Append(tree.get()), -1) << text;
  }
  EXPECT_EQ(tape.Append(nullptr), -1);
  const auto tree = CompileText(low);
  // Number 0 shows that the refused trees above used up no program numbers.
  ASSERT_EQ(tape.Append(tree.get()), 0);
  EXPECT_EQ(tape.Eval(0, 0.0, {}, {}), 10.0);
  tape.Clear();
  const auto other = CompileText("V*V");
  ASSERT_EQ(tape.Append(other.get()), 0);
  EXPECT_EQ(tape.Eval(0, 3.0, {}, {}), 9.0);
}

// EvalAll gives what Eval and the trees give, at each of several arguments,
// for programs that share subtrees with each other and within themselves,
// next to ones that share only leaves or nothing.
TEST(ExpressionTape, EvalAllGivesTheValuesOfEval) {
  std::vector<double> A(500, 0.0);
  A[1] = 3.0;
  A[2] = -0.02;
  A[3] = 0.5;
  std::vector<double> W(100, 0.0);
  W[1] = 1.5;
  // The mix holds an exact duplicate, a subtree used twice in one program, exponentials under
  // different factors and one text the tape refuses. That leaves 12 programs from 13 texts.
  const char* texts[] = {
      "2*EXP(0.01*V)",    "EXP(0.01*V)",      "3*EXP(0.01*V)",
      "EXP(0.02*V)",      "0.01*V+A[1]",      "FUNC[0](V)",
      "A[1]*EXP(A[2]*V)", "A[3]*EXP(A[2]*V)", "W[1]*W[1]",
      "(V-1)/(1-EXP(-(V-1)/9))", "V", "EXP(0.01*V)*EXP(0.01*V)",
      "A[3]*EXP(A[2]*V)",
  };
  ExpressionTape tape;
  std::vector<std::unique_ptr<FunctionNode>> trees;
  std::vector<int> programs;
  for (const char* text : texts) {
    trees.push_back(CompileText(text));
    ASSERT_TRUE(trees.back()) << text;
    const int program = tape.Append(trees.back().get());
    if (program >= 0) programs.push_back(program);
    EXPECT_EQ(program >= 0, std::string(text) != "FUNC[0](V)") << text;
  }
  // Changing the argument between calls would expose a shared value carried over from the previous
  // one.
  for (double x : {-80.0, 0.0, 37.5}) {
    const std::span<const double> values = tape.EvalAll(x, A, W);
    ASSERT_EQ(values.size(), programs.size());
    // t counts texts and k counts programs. They part at the refused text: t = 5 is skipped, so t
    // = 6 is compared with program 5.
    for (std::size_t k = 0, t = 0; t < trees.size(); ++t) {
      if (std::string(texts[t]) == "FUNC[0](V)") continue;
      EXPECT_EQ(values[k], tape.Eval(static_cast<int>(k), x, A, W)) << texts[t] << " at " << x;
      EXPECT_EQ(values[k], trees[t]->Eval(x, A, {}, W, {})) << texts[t] << " at " << x;
      ++k;
    }
  }
}

// The counter lives outside CountedSquare because the node holds just the function, with no state
// of its own.
int countedCalls = 0;
double CountedSquare(double x) {
  ++countedCalls;
  return x * x;
}

// A node whose function counts its calls, applied to 2 V.
std::unique_ptr<FunctionNode> CountedOfTwiceV() {
  auto product = std::make_unique<FunctionNode>();
  product->Kind = FunctionNode::KindBinary;
  product->Binary = MultiplyFunction;
  product->Left = std::make_unique<FunctionNode>();
  // Only Value is set here, so the node relies on its default Kind being a constant; the results
  // below, such as (2 * 3)^2 = 36, depend on it.
  product->Left->Value = 2.0;
  product->Right = std::make_unique<FunctionNode>();
  product->Right->Kind = FunctionNode::KindArgument;
  auto node = std::make_unique<FunctionNode>();
  node->Kind = FunctionNode::KindUnary;
  node->Unary = CountedSquare;
  node->Left = std::move(product);
  return node;
}

// A subtree that several programs hold is computed once per EvalAll.
TEST(ExpressionTape, EvalAllComputesASharedSubtreeOnce) {
  ExpressionTape tape;
  std::vector<std::unique_ptr<FunctionNode>> trees;
  // The three trees are built separately and share no nodes, so the tape has to recognise equal
  // subtrees by their content.
  for (int k = 0; k < 3; ++k) {
    trees.push_back(CountedOfTwiceV());
    ASSERT_EQ(tape.Append(trees.back().get()), k);
  }
  // Reset after the programs are appended, so that only evaluation is counted.
  countedCalls = 0;
  const std::span<const double> values = tape.EvalAll(3.0, {}, {});
  EXPECT_EQ(countedCalls, 1);
  for (double v : values) EXPECT_EQ(v, 36.0);
  // Eval runs its program afresh for the new argument, giving (2 * 1.5)^2 = 9 and raising the
  // count to 2.
  EXPECT_EQ(tape.Eval(2, 1.5, {}, {}), 9.0);
  EXPECT_EQ(countedCalls, 2);
  // After Clear the same tree is accepted again as program 0, and EvalAll must give (2 * 1)^2 = 4
  // rather than a value kept from before.
  tape.Clear();
  ASSERT_EQ(tape.Append(trees[0].get()), 0);
  EXPECT_EQ(tape.EvalAll(1.0, {}, {})[0], 4.0);
}

}  // namespace
