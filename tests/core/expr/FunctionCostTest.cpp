#include "core/expr/FunctionCost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/expr/FunctionNode.h"

namespace {

std::vector<FunctionEntry> Entries(const std::vector<std::string>& texts) {
  std::vector<FunctionEntry> entries(texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_TRUE(entries[k].SetText(texts[k])) << texts[k];
  return entries;
}

// FUNC[k] = FUNC[k+1](X) + FUNC[k+1](X) for k < levels - 1, the last one X:
// one evaluation of FUNC[k] visits 6 * 2^(levels - 1 - k) - 5 nodes.
std::vector<std::string> FanOut(int levels) {
  std::vector<std::string> texts;
  for (int k = 0; k + 1 < levels; ++k)
    texts.push_back("FUNC[" + std::to_string(k + 1) + "](X)+FUNC[" + std::to_string(k + 1) + "](X)");
  texts.push_back("X");
  return texts;
}

TEST(FunctionCost, CountsTheNodesOfOneEvaluationWithCallsMultiplied) {
  const auto entries = Entries({"X+1", "FUNC[0](X)*FUNC[0](2)", "FUNC[1](FUNC[0](X))", "FUNC[7](X)"});
  std::vector<double> costs(entries.size());
  CountFunctionCosts(entries, costs);
  EXPECT_EQ(costs[0], 3.0);
  EXPECT_EQ(costs[1], 5.0 + 2 * 3.0);
  EXPECT_EQ(costs[2], 3.0 + 11.0 + 3.0);
  // A function that does not exist costs its call only.
  EXPECT_EQ(costs[3], 2.0);
  EXPECT_EQ(FindCostlyFunction(entries), -1);
}

TEST(FunctionCost, FindsTheFunctionWhereTheFanOutCrossesTheBound) {
  const auto entries = Entries(FanOut(60));
  std::vector<double> costs(entries.size());
  CountFunctionCosts(entries, costs);
  EXPECT_EQ(costs[45], 6.0 * 16384 - 5);
  EXPECT_EQ(costs[44], 6.0 * 32768 - 5);
  EXPECT_GT(costs[0], kMaxFunctionCost);
  EXPECT_EQ(FindCostlyFunction(entries), 44);
  const int one[] = {44};
  EXPECT_EQ(CostlyFunctionMessage(one),
            "FUNC[44] calls functions too often: one evaluation would take more than 100000 steps");
  const int three[] = {44, 29, 14};
  EXPECT_EQ(CostlyFunctionMessage(three),
            "FUNC[44], FUNC[29] and FUNC[14] call functions too often: one evaluation would take more than 100000 "
            "steps");
}

TEST(FunctionCost, CyclesCountAsTheDepthTheEvaluationStopsThem) {
  // The evaluation cuts a cycle off after MaxFunctionDepth bodies.
  const auto cheap = Entries({"FUNC[0](X)+FUNC[0](X)"});
  std::vector<double> costs(1);
  CountFunctionCosts(cheap, costs);
  EXPECT_EQ(costs[0], 1.0 + 2 * (2.0 + FunctionNode::MaxFunctionDepth * 5.0));
  EXPECT_EQ(FindCostlyFunction(cheap), -1);
  // Each one in the cycle above the bound: the first is named.
  std::string group = "X";
  for (int k = 0; k < 99; ++k) group += "+X";
  const std::string big = "(" + group + ")+(" + group + ")+(" + group + ")";
  const auto costly = Entries({"FUNC[1](X)+" + big, "FUNC[0](X)+" + big});
  EXPECT_EQ(FindCostlyFunction(costly), 0);
}

}  // namespace
