#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fit/ParameterSearch.h"

namespace {
// A search over one parameter whose objective hands out the scripted
// values in turn, whatever the point; it records the points evaluated and
// every call of the hooks.
struct ScriptedSearch {
  std::vector<double> values;
  int stopAfterPolls = 1000;
  // Improved answers false from this improvement on (counting from 1).
  int refuseImprovement = 0;

  int polls = 0;
  std::vector<double> evaluated;
  int improvements = 0;
  std::vector<std::pair<int, double>> progress;
  std::vector<double> best;

  bool Run(double start, int limit = 1000, double step = 0.1) {
    ParameterSearchHooks hooks;
    hooks.Stop = [this] { return ++polls > stopAfterPolls; };
    hooks.Objective = [this](const double* x) {
      const double value = values[evaluated.size() % values.size()];
      evaluated.push_back(x[0]);
      return value;
    };
    hooks.Improved = [this] { return refuseImprovement == 0 || ++improvements < refuseImprovement; };
    hooks.Progress = [this](int iteration, double value) { progress.emplace_back(iteration, value); };
    return SearchParameters(&start, 1, limit, step, hooks, best);
  }
};
}  // namespace

TEST(ParameterSearch, TheStopTestEndsItWithTheBestPoint) {
  ScriptedSearch search;
  search.values = {5.0, 7.0, 4.0, 4.0, 9.0};
  search.stopAfterPolls = 5;
  EXPECT_TRUE(search.Run(2.0));
  // Asked before every evaluation and once more, which ends it.
  EXPECT_EQ(search.polls, 6);
  ASSERT_EQ(search.evaluated.size(), 5u);
  EXPECT_EQ(search.evaluated[0], 2.0);
  EXPECT_EQ(search.best, std::vector<double>{search.evaluated[2]});

  ScriptedSearch stopped;
  stopped.values = {1.0};
  stopped.stopAfterPolls = 0;
  EXPECT_TRUE(stopped.Run(2.0));
  EXPECT_TRUE(stopped.evaluated.empty());
  EXPECT_TRUE(stopped.progress.empty());
  EXPECT_EQ(stopped.best, std::vector<double>{2.0});
}

TEST(ParameterSearch, ProgressIsToldOnlyOfImprovements) {
  ScriptedSearch search;
  // An equal value is no improvement.
  search.values = {5.0, 7.0, 4.0, 4.0, 9.0, 1.0, 3.0};
  search.stopAfterPolls = 7;
  EXPECT_TRUE(search.Run(2.0));
  EXPECT_EQ(search.progress, (std::vector<std::pair<int, double>>{{0, 5.0}, {2, 4.0}, {5, 1.0}}));
  EXPECT_EQ(search.best, std::vector<double>{search.evaluated[5]});
}

TEST(ParameterSearch, ARestartAfterTheLimitStartsAgainFromTheBestPoint) {
  ScriptedSearch search;
  search.values = {5.0, 4.0, 6.0, 8.0};
  search.stopAfterPolls = 4;
  EXPECT_TRUE(search.Run(2.0, 2));
  ASSERT_EQ(search.evaluated.size(), 4u);
  // Step 3 exceeds the limit 2: the search starts anew at the best point,
  // whose value is then the best of the new round.
  EXPECT_EQ(search.evaluated[3], search.evaluated[1]);
  EXPECT_EQ(search.progress, (std::vector<std::pair<int, double>>{{0, 5.0}, {1, 4.0}, {0, 8.0}}));
}

TEST(ParameterSearch, ARefusedImprovementEndsItWithFalse) {
  ScriptedSearch search;
  search.values = {5.0, 7.0, 4.0, 1.0};
  search.refuseImprovement = 2;
  EXPECT_FALSE(search.Run(2.0));
  // It ended at the second improvement, before its progress, with the best
  // point still the first one.
  EXPECT_EQ(search.evaluated.size(), 3u);
  EXPECT_EQ(search.progress, (std::vector<std::pair<int, double>>{{0, 5.0}}));
  EXPECT_EQ(search.best, std::vector<double>{2.0});
}

TEST(ParameterSearch, APointThatChangesTheSignIsNeverEvaluated) {
  ScriptedSearch search;
  search.values = {5.0};
  search.stopAfterPolls = 6;
  // With one parameter and the step -2 the simplex's second point is -130.
  EXPECT_TRUE(search.Run(130.0, 1000, -2.0));
  EXPECT_LT(search.evaluated.size(), 6u);
  for (double x : search.evaluated) EXPECT_GT(x, 0.0);
  EXPECT_EQ(search.progress, (std::vector<std::pair<int, double>>{{0, 5.0}}));
}
