/*
 * Tests the loop analysis of a state model: the tree that unfolds its transitions from state 0,
 * the loops found in it, and the one-way fluxes computed for each loop. LoopModel builds a model
 * from a list of rated edges, evaluates its rates and builds the tree, and most tests then query
 * that tree or call CalculateLoop. Expected fluxes come from closed formulas or from a separately
 * solved steady state, so the solvers are not compared with themselves. Each test holds a scripted
 * services object that records message boxes and progress texts, which lets refusals be checked by
 * their exact wording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/engine/ModelTree.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/engine/ChainReference.h"

namespace {

struct Edge {
  int from;
  int to;
  double rate;
};

// Shortest text that reads back as the same double, so passing a rate through a text expression
// costs no precision. to_chars writes no terminator, hence the string is cut at the returned end;
// 32 characters are enough for any double in this form.
std::string RateText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// A model of n slow states with constant rates, evaluated and with its loop
// tree built.
std::unique_ptr<Model> LoopModel(int n, const std::vector<Edge>& edges) {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < n; ++i) {
    State s;
    s.Label = "S" + std::to_string(i);
    model->AddState(s);
  }
  // A rate of 0 is still set here as a transition, which lets a test keep a loop in the tree while
  // nothing flows through one of its edges.
  for (const Edge& e : edges) model->SetRate(e.from, e.to, RateText(e.rate), 0, 1);
  model->SetVoltage(0.0, true);
  model->BuildModelTree();
  return model;
}

std::vector<Edge> Complete(int n) {
  std::vector<Edge> edges;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) edges.push_back({i, j, 1.0});
  return edges;
}

// Dense table indexed [from][to]; pairs without an edge stay 0, so looking up a missing reverse
// rate gives 0.
Rates RateTable(int n, const std::vector<Edge>& edges) {
  Rates k(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  for (const Edge& e : edges) k[e.from][e.to] = e.rate;
  return k;
}

// The states of a loop in the order they are passed. The buffer must be sized from LoopLength
// before the fill; an index without a loop gives an empty vector.
std::vector<int> LoopStates(Model& model, int loop) {
  const ModelTree* leaf = ModelTree::GetLoop(model.GetModelTree(), loop);
  std::vector<int> states(static_cast<std::size_t>(leaf ? leaf->LoopLength : 0));
  ModelTree::GetLoopStatesByIndex(model.GetModelTree(), loop, states.data());
  return states;
}

// A loop as the rotation that starts at its smallest state.
std::vector<int> Canonical(std::vector<int> states) {
  // Rotation keeps the direction: {1, 2, 0} becomes {0, 1, 2} but {2, 1, 0} becomes {0, 2, 1}, so
  // a loop and its reverse stay distinct.
  std::rotate(states.begin(), std::min_element(states.begin(), states.end()), states.end());
  return states;
}

// The parameter selects the solver handed to CalculateLoop: false for dense, true for sparse. As a
// fixture member, services outlives the models that the test bodies create.
class LoopFluxTest : public ::testing::TestWithParam<bool> {
 protected:
  ScopedScriptedServices services;
};

// Hill's cycle fluxes of a triangle: with D the sum of the King-Altman
// spanning-tree terms, the one-way flux of 0->1->2->0 is k01 k12 k20 / D and
// that of 0->2->1->0 is k02 k21 k10 / D; their difference is the net flux of
// every edge.
TEST_P(LoopFluxTest, TriangleFluxesAreHillCycleFluxes) {
  struct Case {
    double k01, k12, k20, k02, k21, k10;
  };
  // The second case has k21 = 0, so its backward flux is exactly 0 while the transition still
  // exists and both loops remain. The values of k21 differ between the cases, which is why it
  // serves as the trace.
  for (const Case& c : {Case{1, 2, 3, 4, 5, 6}, Case{30, 0.5, 7, 0.2, 0, 11}, Case{1, 1, 1, 1, 1, 1}}) {
    SCOPED_TRACE(c.k21);
    auto model = LoopModel(
        3, {{0, 1, c.k01}, {1, 2, c.k12}, {2, 0, c.k20}, {0, 2, c.k02}, {2, 1, c.k21}, {1, 0, c.k10}});
    // Each term sums the three spanning trees directed into its state. The first case gives 54, 28
    // and 34, so D = 116, forward = 6/116, backward = 120/116 and a net flux of -114/116.
    const double p0 = c.k10 * c.k20 + c.k12 * c.k20 + c.k21 * c.k10;
    const double p1 = c.k01 * c.k21 + c.k02 * c.k21 + c.k20 * c.k01;
    const double p2 = c.k02 * c.k12 + c.k01 * c.k12 + c.k10 * c.k02;
    const double d = p0 + p1 + p2;
    const double forward = c.k01 * c.k12 * c.k20 / d;
    const double backward = c.k02 * c.k21 * c.k10 / d;

    LoopFluxes fluxes;
    ASSERT_TRUE(model->CalculateLoop(0, &fluxes, GetParam()));
    EXPECT_NEAR(fluxes.Forward, forward, 1e-10 * forward);
    // The tolerance is scaled by forward, which is positive in every case; scaled by backward it
    // would shrink to zero in the second case.
    EXPECT_NEAR(fluxes.Backward, backward, 1e-10 * forward);
    EXPECT_NEAR(fluxes.Forward - fluxes.Backward, (p0 * c.k01 - p1 * c.k10) / d, 1e-10 * forward);
    if (backward > 0) {
      EXPECT_NEAR(fluxes.Log10Ratio, std::log10(forward / backward), 1e-9);
    } else {
      // Without a backward flux the logarithm has no finite value, and the ratio is reported as
      // the fixed number 300.
      EXPECT_EQ(fluxes.Log10Ratio, 300.0);
    }

    // Loop 1 is the same triangle run the other way, so the two fluxes change places.
    ASSERT_TRUE(model->CalculateLoop(1, &fluxes, GetParam()));
    EXPECT_NEAR(fluxes.Forward, backward, 1e-10 * forward);
    EXPECT_NEAR(fluxes.Backward, forward, 1e-10 * forward);
  }
  EXPECT_TRUE(services->boxes.empty());
}

TEST_P(LoopFluxTest, IrreversibleTriangleHasOneLoopWithoutReverse) {
  const double a = 2.0, b = 5.0, c = 0.25;
  auto model = LoopModel(3, {{0, 1, a}, {1, 2, b}, {2, 0, c}});
  ASSERT_EQ(ModelTree::GetNumberOfLoops(model->GetModelTree()), 1);
  LoopFluxes fluxes;
  ASSERT_TRUE(model->CalculateLoop(0, &fluxes, GetParam()));
  // Each state is left at its one rate, so the turnover is 1 / (1/a + 1/b + 1/c).
  EXPECT_NEAR(fluxes.Forward, 1.0 / (1.0 / a + 1.0 / b + 1.0 / c), 1e-10);
  // No reverse transitions exist, so the backward flux is exactly 0. With these rates the forward
  // flux is 1 / (0.5 + 0.2 + 4), about 0.213.
  EXPECT_EQ(fluxes.Backward, 0.0);
  EXPECT_EQ(fluxes.Log10Ratio, 300.0);
  EXPECT_FALSE(model->CalculateLoop(1, &fluxes, GetParam()));
}

// In a square 0-1-2-3 with the diagonal 0-2 the net flux of every directed
// edge is the sum of the one-way fluxes of the loops that run along it minus
// those that run against it.
TEST_P(LoopFluxTest, SquareWithDiagonalEdgeFluxesAreLoopSums) {
  const std::vector<Edge> edges = {{0, 1, 3},   {1, 0, 1},   {1, 2, 2},   {2, 1, 0.5}, {2, 3, 4},
                                   {3, 2, 1.5}, {3, 0, 2.5}, {0, 3, 0.7}, {0, 2, 1.2}, {2, 0, 0.9}};
  auto model = LoopModel(4, edges);
  const int loops = ModelTree::GetNumberOfLoops(model->GetModelTree());
  // Two triangles and the outer square, each in both directions.
  ASSERT_EQ(loops, 6);
  const std::vector<double> p = SteadyState(RateTable(4, edges));

  std::map<std::pair<int, int>, double> alongEdge;
  for (int loop = 0; loop < loops; ++loop) {
    LoopFluxes fluxes;
    ASSERT_TRUE(model->CalculateLoop(loop, &fluxes, GetParam()));
    const std::vector<int> states = LoopStates(*model, loop);
    for (std::size_t s = 0; s < states.size(); ++s) {
      const int from = states[s], to = states[(s + 1) % states.size()];
      // Only Forward is added, because the opposite direction is a loop of its own with its own
      // index; adding Backward too would count every flux twice. The modulo above supplies the
      // edge that closes the loop.
      alongEdge[{from, to}] += fluxes.Forward;
      alongEdge[{to, from}] -= fluxes.Forward;
    }
  }
  const Rates k = RateTable(4, edges);
  for (const Edge& e : edges) {
    const double reverse = k[e.to][e.from];
    SCOPED_TRACE(std::to_string(e.from) + "->" + std::to_string(e.to));
    const double loopSum = alongEdge[{e.from, e.to}];
    // The reference is the net flux p[from] * k[from][to] - p[to] * k[to][from] from the steady
    // state of the original four states, whereas the loop fluxes come from the expanded chain.
    EXPECT_NEAR(loopSum, p[e.from] * e.rate - p[e.to] * reverse, 1e-8);
  }
}

INSTANTIATE_TEST_SUITE_P(DenseAndSparse, LoopFluxTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sparse" : "Dense"; });

TEST(LoopTree, TriangleLoopsAreReverseLinked) {
  ScopedScriptedServices services;
  auto model = LoopModel(3, Complete(3));
  ModelTree* root = model->GetModelTree();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ModelTree::GetNumberOfLoops(root), 2);
  // One tree state per path from state 0 that repeats no state: 0, 0-1, 0-1-2, 0-2 and 0-2-1.
  EXPECT_EQ(ModelTree::GetNumberOfTreeStates(root), 5);
  // A loop is listed from the state after its starting point and ends with the state that closes
  // it, here 0.
  EXPECT_EQ(LoopStates(*model, 0), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(LoopStates(*model, 1), (std::vector<int>{2, 1, 0}));
  const ModelTree* first = ModelTree::GetLoop(root, 0);
  const ModelTree* second = ModelTree::GetLoop(root, 1);
  EXPECT_TRUE(first->HasReverseLoop && second->HasReverseLoop);
  EXPECT_EQ(first->ReverseLoopIndex, 1);
  EXPECT_EQ(second->ReverseLoopIndex, 0);
  EXPECT_FALSE(first->ReverseIsFirst);
  EXPECT_TRUE(second->ReverseIsFirst);

  const std::string blanks(27, ' ');
  // The first five texts pair a state with its number in the tree, in depth-first order; the last
  // two count the loops. Each is padded with the same 27 blanks.
  const std::vector<std::string> progress = {"0#0", "1#1", "2#2", "2#3", "1#4", "0", "1"};
  ASSERT_EQ(services->progressTexts.size(), progress.size());
  for (std::size_t i = 0; i < progress.size(); ++i)
    EXPECT_EQ(services->progressTexts[i], progress[i] + blanks);
}

TEST(LoopTree, LoopFromTextNamesOneDirection) {
  ScopedScriptedServices services;
  auto model = LoopModel(3, Complete(3));
  struct Case {
    const char* text;
    int loop;
  };
  // Any starting state, separator or leading word is accepted, but the direction counts. Two
  // states, an unknown state or a repeated closing state name no loop.
  for (const Case& c :
       {Case{"0 1 2", 0}, Case{"2,0,1", 0}, Case{"loop 1-2-0", 0}, Case{"0 2 1", 1}, Case{"1 0 2", 1},
        Case{"0 1", -1}, Case{"abc", -1}, Case{"0 1 3", -1}, Case{"0 1 2 0", -1}}) {
    SCOPED_TRACE(c.text);
    int loop = -1;
    EXPECT_EQ(ModelTree::GetLoopFromString(model->GetModelTree(), c.text, &loop), c.loop >= 0);
    EXPECT_EQ(loop, c.loop);
  }
}

// Every directed cycle of a complete graph is a loop: sum over k >= 3 of
// C(n, k) (k - 1)!.
TEST(LoopTree, CompleteGraphHasEveryDirectedCycle) {
  ScopedScriptedServices services;
  // For n = 4 the sum is 4 * 2 + 1 * 6 = 14, for n = 5 it is 10 * 2 + 5 * 6 + 1 * 24 = 74.
  for (const auto& [n, cycles] : std::vector<std::pair<int, int>>{{3, 2}, {4, 14}, {5, 74}}) {
    auto model = LoopModel(n, Complete(n));
    ModelTree* root = model->GetModelTree();
    ASSERT_EQ(ModelTree::GetNumberOfLoops(root), cycles);
    std::set<std::vector<int>> distinct;
    for (int loop = 0; loop < cycles; ++loop) {
      const ModelTree* leaf = ModelTree::GetLoop(root, loop);
      ASSERT_NE(leaf, nullptr);
      EXPECT_TRUE(leaf->HasReverseLoop);
      distinct.insert(Canonical(LoopStates(*model, loop)));
    }
    // As many distinct canonical forms as loops means that no cycle is numbered twice.
    EXPECT_EQ(static_cast<int>(distinct.size()), cycles);
    int leaves = 0;
    // A cycle that avoids state 0 can be entered at several states and so closes at several
    // leaves. The leaves counted per loop must add up to all leaves of the tree.
    for (int loop = 0; loop < cycles; ++loop) leaves += GetNumberOfSubLoopsForGivenLoop(root, loop);
    const int allLeaves = ModelTree::GetNumberOfLoopLeaves(root);
    EXPECT_EQ(leaves, allLeaves);
    // Every leaf, duplicate or not, closes the loop it names.
    for (int l = 0; l < allLeaves; ++l) {
      const ModelTree* leaf = ModelTree::GetLoopLeaf(root, l);
      std::vector<int> states(static_cast<std::size_t>(leaf->LoopLength));
      ModelTree::GetLoopStates(leaf, states.data());
      EXPECT_EQ(Canonical(states), Canonical(LoopStates(*model, leaf->OriginalLoop)));
      int found = -1;
      // Shifting the start by one state shows that the search recognises a loop from a different
      // starting state.
      std::rotate(states.begin(), states.begin() + 1, states.end());
      EXPECT_TRUE(CheckIfLoopAlreadyPresent(leaf->LoopLength, states.data(), root, &found));
      EXPECT_EQ(found, leaf->OriginalLoop);
    }
  }
}

TEST(LoopTree, LinearChainHasNoLoop) {
  ScopedScriptedServices services;
  auto model = LoopModel(3, {{0, 1, 1}, {1, 0, 2}, {1, 2, 3}, {2, 1, 4}});
  ASSERT_NE(model->GetModelTree(), nullptr);
  EXPECT_EQ(ModelTree::GetNumberOfLoops(model->GetModelTree()), 0);
  EXPECT_EQ(ModelTree::GetNumberOfTreeStates(model->GetModelTree()), 3);
  for (bool sparse : {false, true}) {
    // Starting from 1 shows that a failed calculation resets the result to 0 instead of leaving it
    // untouched.
    LoopFluxes fluxes{1, 1, 1};
    EXPECT_FALSE(model->CalculateLoop(0, &fluxes, sparse));
    EXPECT_EQ(fluxes.Forward, 0.0);
    EXPECT_EQ(fluxes.Backward, 0.0);
    EXPECT_EQ(fluxes.Log10Ratio, 0.0);
  }
}

// The chain 0 <-> 1 has the expanded states 0 (root) and 1: row 1 takes the
// rate 2 from column 0, row 0 the rate 3 from column 1. An occupied position
// in a row stops the fill with its message.
TEST(LoopTree, SparseFillPlacesEachRateOrReportsAFullRow) {
  struct Case {
    const char* what;
    int occupied;  // position set before the fill, or -1
    const char* message;
    std::vector<double> values;
    std::vector<int> indices;
  };
  const Case cases[] = {
      {"free rows", -1, nullptr, {-2, -3, 0, 3, 2}, {3, 4, 5, 1, 0}},
      {"row 1 full", 4, "Error in getting free place in 'DosetSparseMarkovRates'", {0, 0, 0, 0, 0}, {3, 4, 5, -1, 0}},
      {"row 0 full", 3, "Error2 in getting free place in 'DosetSparseMarkovRates'", {-2, 0, 0, 0, 2},
       {3, 4, 5, 0, 0}},
  };
  // Indexed [from][to], as the model above: 0->1 has rate 2 and 1->0 has rate 3.
  double row0[] = {0, 2};
  double row1[] = {3, 0};
  double* k[] = {row0, row1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedScriptedServices services;
    auto model = LoopModel(2, {{0, 1, 2}, {1, 0, 3}});
    ModelTree* tree = model->GetModelTree();
    ASSERT_NE(tree, nullptr);
    // A tree without loops is not numbered by the build.
    int loops = 0, leaves = 0, treeStates = 0;
    ModelTree::AssignIndices(tree, &loops, &leaves, &treeStates);
    std::vector<double> values(5, 0.0);
    // Row-indexed sparse storage for two states: entries 0 to 2 say where the rows' off-diagonal
    // entries start and end, so row 0 owns position 3 and row 1 position 4. An index of -1 marks a
    // free position. In values, positions 0 and 1 hold the diagonal, the negative sum of the rates
    // leaving each state.
    std::vector<int> indices = {3, 4, 5, -1, -1};
    if (c.occupied >= 0) indices[static_cast<std::size_t>(c.occupied)] = 0;
    DosetSparseMarkovRates(tree, k, values.data(), indices.data());
    // The fill places the rate out of state 0 first. A full row 1 therefore leaves all values at
    // 0, while a full row 0 is met only after 2 and the diagonal -2 are stored.
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(indices, c.indices);
    if (c.message) {
      ASSERT_EQ(services->boxes.size(), 1u);
      EXPECT_EQ(services->boxes[0].text, c.message);
    } else {
      EXPECT_TRUE(services->boxes.empty());
    }
  }
}

TEST(LoopTree, StateReachableOnlyAgainstTransitionsGivesNoTree) {
  ScopedScriptedServices services;
  auto model = LoopModel(3, {{0, 1, 1}, {1, 0, 1}, {2, 1, 1}});
  // Connected ignores the direction of transitions, but the tree follows it from state 0, and
  // nothing leads into state 2.
  EXPECT_TRUE(model->Connected);
  EXPECT_EQ(model->GetModelTree(), nullptr);
}

TEST(LoopTree, TooLargeTreeIsRefusedWithMessage) {
  ScopedScriptedServices services;
  // The paths without repetition from one of nine fully linked states number 1 + 8 + 56 + 336 +
  // 1680 + 6720 + 20160 + 40320 + 40320 = 109601, just over the limit.
  auto model = LoopModel(9, Complete(9));
  EXPECT_EQ(model->GetModelTree(), nullptr);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_NE(services->boxes[0].text.find("more than 100000 nodes"), std::string::npos);
}

TEST(LoopTree, FastStatesAreRefusedWithMessage) {
  ScopedScriptedServices services;
  auto model = std::make_unique<Model>();
  for (int i = 0; i < 3; ++i) model->AddState(State{});
  // The fourth argument 1 makes the pair 0-1 fast; one such pair is enough for the whole model to
  // be refused.
  model->SetRate(0, 1, "1", 1, 1);
  model->SetRate(1, 0, "1", 1, 1);
  model->SetRate(1, 2, "1", 0, 1);
  model->SetRate(2, 1, "1", 0, 1);
  model->BuildModelTree();
  EXPECT_EQ(model->GetModelTree(), nullptr);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "loop analysis does not work if there are states in fast equilibrium");
}

TEST(LoopTree, StructuralEditAndClearDropTheTree) {
  ScopedScriptedServices services;
  auto model = LoopModel(3, Complete(3));
  ASSERT_NE(model->GetModelTree(), nullptr);
  model->DeleteRate(2, 1);
  EXPECT_EQ(model->GetModelTree(), nullptr);
  // The rates are evaluated again, so the failure below comes from the missing tree and not from
  // stale rates.
  model->SetVoltage(0.0, true);
  LoopFluxes fluxes;
  EXPECT_FALSE(model->CalculateLoop(0, &fluxes, false));

  model->SetRate(2, 1, "1", 0, 1);
  // Restoring the transition does not stand in for a build; the tree is requested explicitly so
  // that Clear has one to drop.
  model->BuildModelTree();
  ASSERT_NE(model->GetModelTree(), nullptr);
  model->Clear();
  EXPECT_EQ(model->GetModelTree(), nullptr);
}

// An expanded chain without a unique steady state gives no fluxes from either
// solver: states 1 and 2 entered from 0 and never left, or no rate at all
// (the sparse store then refuses its sizing).
TEST(LoopTree, ChainWithoutSteadyStateIsFailure) {
  struct Case {
    std::vector<Edge> edges;
    std::vector<std::string> sparseBoxes;
  };
  // Edges with rate 0 are listed so that both triangle loops exist in the tree. In the first case
  // the chain can end in either 1 or 2, so its steady state is not unique; in the second no state
  // is ever left.
  const std::vector<Case> cases = {{{{0, 1, 1}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}, {1, 0, 0}, {2, 0, 0}}, {}},
                                   {{{0, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 1, 0}, {1, 0, 0}, {2, 0, 0}},
                                    {"NRates < 1 in SparseMarkov::SetNStatesAndNRatesMarkov"}}};
  for (const Case& c : cases) {
    ScopedScriptedServices services;
    auto model = LoopModel(3, c.edges);
    ASSERT_EQ(ModelTree::GetNumberOfLoops(model->GetModelTree()), 2);
    for (bool sparse : {false, true}) {
      SCOPED_TRACE(sparse);
      // Boxes are cleared for each solver so that the message of one is not counted for the other.
      // Only the sparse solver is expected to show one, and only when no rate is positive.
      services->boxes.clear();
      LoopFluxes fluxes{1, 1, 1};
      EXPECT_FALSE(model->CalculateLoop(0, &fluxes, sparse));
      EXPECT_EQ(fluxes.Forward, 0.0);
      EXPECT_EQ(fluxes.Backward, 0.0);
      std::vector<std::string> texts;
      for (const auto& box : services->boxes) texts.push_back(box.text);
      EXPECT_EQ(texts, sparse ? c.sparseBoxes : std::vector<std::string>{});
    }
  }
}

}  // namespace
