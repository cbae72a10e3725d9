/*
 * Checks how states of equal current are gathered into classes and how a model is then reordered
 * so that its classes stand one after another. Chains with distinct rates and labels let a test
 * follow a state, its transitions and the references to its probability to the new place. A class
 * is passed as a row that starts with the member count, followed by the member states. Refusals
 * are observed through the scripted message boxes, so the services object is created before the
 * call that may show one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Aggregation.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/core/model/KineticModels.h"

namespace {

// A class table with room for n states.
class ClassTable {
 public:
  explicit ClassTable(int n) : cells_(static_cast<std::size_t>((n + 1) * (n + 1))), rows_(n + 1) {
    // Row c points into cells_, so cells_ must keep its size once the rows are set. Column 0 takes
    // the count, which leaves n columns for members: with n = 4 a row has 5 cells.
    for (int c = 0; c <= n; ++c) rows_[c] = cells_.data() + c * (n + 1);
  }
  operator int**() { return rows_.data(); }
  std::vector<int> Members(int c) const { return {rows_[c] + 1, rows_[c] + 1 + rows_[c][0]}; }

 private:
  std::vector<int> cells_;
  std::vector<int*> rows_;
};

// Gives each transition its own rate, so that a misplaced one shows: four states get 10, 20, 30
// forwards and 2, 3, 4 backwards.
std::unique_ptr<Model> Chain(const std::vector<std::string>& currents) {
  std::vector<TransitionText> transitions;
  for (int i = 0; i + 1 < static_cast<int>(currents.size()); ++i)
    for (const TransitionText& t : Link(i, i + 1, std::to_string(10 * (i + 1)), std::to_string(i + 2)))
      transitions.push_back(t);
  auto model = BuildKineticModel(currents, transitions);
  for (int i = 0; i < model->GetNStates(); ++i) model->SetStateLabel(i, std::string(1, char('a' + i)));
  return model;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(AggregationTest, ClassesOfEqualCurrentWithAbsoluteTolerance) {
  struct Case {
    std::vector<std::string> currents;
    std::vector<std::vector<int>> classes;
  };
  // At V = 20 the last case has the currents 2, 3 and 2. The two tiny values bracket the
  // tolerance: 1e-18 still joins 0, while 1e-16 opens a class of its own.
  const std::vector<Case> cases = {
      {{"0", "-1", "0", "-1"}, {{0, 2}, {1, 3}}},
      {{"0", "0", "-1", "-1"}, {{0, 1}, {2, 3}}},
      {{"0", "1e-18"}, {{0, 1}}},
      {{"0", "1e-16"}, {{0}, {1}}},
      {{"V/10", "3", "0.5*V/5"}, {{0, 2}, {1}}},
  };
  for (const Case& c : cases) {
    auto model = Chain(c.currents);
    ClassTable classes(model->GetNStates());
    ASSERT_EQ(model->GetAggregates(20.0, classes), static_cast<int>(c.classes.size())) << c.currents[1];
    for (std::size_t k = 0; k < c.classes.size(); ++k) EXPECT_EQ(classes.Members(static_cast<int>(k)), c.classes[k]);
  }
}

TEST(AggregationTest, ReordersStatesTransitionsAndProbabilityReferences) {
  ScopedScriptedServices services;
  auto model = Chain({"0", "-1", "0", "-1"});
  // Old states 1 and 2 trade places, so p[2] has to become p[1] and P[1] become p[2]. States 0 and
  // 3 stay, which keeps the indices in the function below.
  ASSERT_TRUE(model->Changecurrent("p[2]*3+P[1]"));
  ASSERT_TRUE(model->AddFunction("p[3]-P[0]"));
  model->Reservoirs[0].FluxString = "2*P[2]";

  EXPECT_EQ(model->Aggregate(0.0), 2);
  EXPECT_TRUE(services->boxes.empty());
  ASSERT_EQ(model->GetNStates(), 4);
  // Old states 0, 1, 2, 3 stand at 0, 2, 1, 3.
  const int position[4] = {0, 2, 1, 3};
  const std::string labels[4] = {"a", "c", "b", "d"};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(model->States[s].Label, labels[s]);
    EXPECT_EQ(model->States[s].Number, s);
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const bool linked = i != j && (j == i + 1 || i == j + 1);
      const std::unique_ptr<Rate>& rate = model->Rates[position[i]][position[j]];
      ASSERT_EQ(rate != nullptr, linked) << i << "->" << j;
      if (linked) {
        EXPECT_EQ(rate->Expression, std::to_string(j == i + 1 ? 10 * (i + 1) : j + 2));
      }
    }
  EXPECT_EQ(Lower(model->CurrentFunctionString), "p[1]*3+p[2]");
  EXPECT_EQ(Lower(model->Functions[0].Text), "p[3]-p[0]");
  EXPECT_EQ(Lower(model->Reservoirs[0].FluxString), "2*p[1]");
  EXPECT_TRUE(model->IsReady());
  EXPECT_FALSE(model->Solved);
}

TEST(AggregationTest, RefusalsLeaveTheModelAlone) {
  ScopedScriptedServices services;
  // The classes {0, 1} and {2, 3} already follow each other, so the class count still comes back,
  // but with a message and no reordering.
  auto ordered = Chain({"0", "0", "-1", "-1"});
  EXPECT_EQ(ordered->Aggregate(0.0), 2);
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "already aggregated");
  EXPECT_EQ(ordered->States[1].Label, "b");

  auto empty = std::make_unique<Model>();
  EXPECT_EQ(empty->Aggregate(0.0), 0);
  ASSERT_EQ(services->boxes.size(), 2u);
  EXPECT_EQ(services->boxes[1].text, "not reday");
}

TEST(AggregationTest, PositionInTheConcatenatedClasses) {
  ClassTable classes(4);
  int** rows = classes;
  // The classes {0, 3} and {1} join to 0, 3, 1. State 1 thus stands at 2 + 0 = 2, and state 2,
  // which is in no class, gives -1.
  rows[0][0] = 2, rows[0][1] = 0, rows[0][2] = 3;
  rows[1][0] = 1, rows[1][1] = 1;
  EXPECT_EQ(GetAggregatePosition(0, classes, 2), 0);
  EXPECT_EQ(GetAggregatePosition(3, classes, 2), 1);
  EXPECT_EQ(GetAggregatePosition(1, classes, 2), 2);
  EXPECT_EQ(GetAggregatePosition(2, classes, 2), -1);
}

}  // namespace
