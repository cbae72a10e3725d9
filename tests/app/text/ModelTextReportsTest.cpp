#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/text/ModelTextCommands.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/text/FakeModelTextPane.h"
#include "tests/app/text/ModelTextTestModels.h"

namespace {

class ModelReports : public ::testing::Test {
 protected:
  void Use(std::unique_ptr<Model> m) {
    model = std::move(m);
    commands = std::make_unique<ModelTextCommands>(pane, *model);
  }
  // The progress texts that building the model's loop tree shows by itself.
  std::vector<std::string> BuildProgress() {
    ScopedScriptedServices build;
    model->BuildModelTree();
    return build->progressTexts;
  }

  ScopedScriptedServices host;
  FakeModelTextPane pane;
  std::unique_ptr<Model> model;
  std::unique_ptr<ModelTextCommands> commands;
};

}  // namespace

// States 0..3 with 0->1, 0->2, 0->3, 1->0, 1->2, 2->3 and 3->1. The simple
// paths from 0 that do not step straight back close five loops: 0-1-2-3
// back to 1; 0-2-3-1 back to 0 and to 2; 0-3-1 back to 0; 0-3-1-2 back to 3.
// They are three distinct loops: 1-2-3, 0-2-3-1 and 0-3-1. The expanded
// chain has one state per path that is not a loop leaf: 0, 01, 012, 0123,
// 02, 023, 0231, 03, 031 and 0312, ten.
TEST_F(ModelReports, TheLoopCountsOfAModelWithThreeLoopsAndFiveLeaves) {
  Use(MakeTextModel(4, {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {2, 3}, {3, 1}}));
  std::vector<std::string> progress = BuildProgress();
  commands->ShowNumberOfLoops();
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].text, "3 loops; 5 subloops.");
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  EXPECT_EQ(host->boxes[1].text, "10.");
  EXPECT_EQ(host->boxes[1].caption, "nstates");
  const std::string blanks(27, ' ');
  for (const char* index : {"0", "1", "2"}) progress.push_back(index + blanks);
  EXPECT_EQ(host->progressTexts, progress);
  EXPECT_EQ(host->waitCursorDepth, 0);
}

// Every ordered pair of five states: 20 loops of three states, 30 of four
// and 24 of five.
TEST_F(ModelReports, TwentyLoopsOrMoreAreCountedWithoutListingTheirIndices) {
  std::vector<std::pair<int, int>> all;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (i != j) all.emplace_back(i, j);
  Use(MakeTextModel(5, all));
  const std::vector<std::string> progress = BuildProgress();
  commands->ShowNumberOfLoops();
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].text.rfind("74 loops; ", 0), 0u) << host->boxes[0].text;
  EXPECT_EQ(host->boxes[1].caption, "nstates");
  EXPECT_EQ(host->progressTexts, progress);
}

TEST_F(ModelReports, AModelWithAStateOutOfReachHasNoTree) {
  Use(MakeTextModel(3, {{0, 1}, {1, 0}}));
  commands->ShowNumberOfLoops();
  ASSERT_FALSE(host->boxes.empty());
  EXPECT_EQ(host->boxes.back().text, "no tree");
  EXPECT_EQ(host->boxes.back().caption, "Alert");
}

TEST_F(ModelReports, TheCurrentFunctionTreeIsAutomaticAbsentOrShownNodeByNode) {
  Use(MakeTwoStateModel());
  commands->ShowCurrentFunctionTree();
  ASSERT_TRUE(model->Changecurrent("A[3]"));
  commands->ShowCurrentFunctionTree();
  model->UseCurrentFunction = 1;
  ASSERT_TRUE(model->Changecurrent("AUTO"));
  commands->ShowCurrentFunctionTree();
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[0].text, "not present");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_EQ(host->boxes[1].text, "level 0; a[3]");
  EXPECT_EQ(host->boxes[2].text, "AUTOMATIC CALCULATION");
  EXPECT_EQ(host->boxes[2].caption, "Alert");
}

TEST_F(ModelReports, AFunctionTreeIsShownForTheChosenFunction) {
  Use(MakeTwoStateModel());
  commands->ShowFunctionTree();
  EXPECT_TRUE(host->prompts.empty());
  ASSERT_TRUE(model->AddFunction("A[1]"));
  ASSERT_TRUE(model->AddFunction("A[2]*x"));
  commands->LastFunction = 7;
  host->promptAnswers = {"1"};
  commands->ShowFunctionTree();
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "function to edit");
  EXPECT_EQ(host->prompts[0].initialText, "1");
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[1].text, "level 1; a[2]");
  EXPECT_EQ(host->boxes[2].text, "level 1; x ");
  EXPECT_EQ(commands->LastFunction, 1);
}
