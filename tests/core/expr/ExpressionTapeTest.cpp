#include "core/expr/ExpressionTape.h"

#include <gtest/gtest.h>

#include <cmath>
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
  for (std::size_t k = 0; k < trees.size(); ++k) {
    const TapeCase& c = cases[k];
    const double value = tape.Eval(static_cast<int>(k), c.x, A, W);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    EXPECT_EQ(value, trees[k]->Eval(c.x, A, {}, W, {})) << c.text;
  }
}

TEST(ExpressionTape, LeavesUserFunctionsProbabilitiesAndTallTreesToTheirTrees) {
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
  ASSERT_EQ(tape.Append(tree.get()), 0);
  EXPECT_EQ(tape.Eval(0, 0.0, {}, {}), 10.0);
  tape.Clear();
  const auto other = CompileText("V*V");
  ASSERT_EQ(tape.Append(other.get()), 0);
  EXPECT_EQ(tape.Eval(0, 3.0, {}, {}), 9.0);
}

}  // namespace
