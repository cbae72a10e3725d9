/*
 * Runs the function commands of ModelTextCommands on a two-state model, with scripted answers
 * instead of a user. A test queues answers in host, calls commands, then compares the recorded
 * prompts and boxes, the model, and the pane's modified flag and invalidation count. Answers are
 * taken in order, so one queue spans several commands and the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/text/ModelTextCommands.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/text/FakeModelTextPane.h"
#include "tests/app/text/ModelTextTestModels.h"

namespace {

class FunctionCommands : public ::testing::Test {
 protected:
  ScopedScriptedServices host;
  FakeModelTextPane pane;
  // Must stay above commands, which is initialized from *model in declaration order.
  std::unique_ptr<Model> model = MakeTwoStateModel();
  ModelTextCommands commands{pane, *model};
};

}  // namespace

TEST_F(FunctionCommands, AddAndEditAskForTheFunctionsText) {
  host->promptAnswers = {"x*2", "1", "0", "x*3"};
  // No function exists yet, so this returns without asking and "x*2" is left for the first
  // AddFunction.
  commands.EditFunction();
  EXPECT_TRUE(host->prompts.empty());

  commands.AddFunction();
  commands.AddFunction();
  ASSERT_EQ(host->prompts.size(), 2u);
  EXPECT_EQ(host->prompts[0].prompt, "new function func[0]");
  EXPECT_EQ(host->prompts[0].initialText, "");
  EXPECT_EQ(host->prompts[1].prompt, "new function func[1]");
  ASSERT_EQ(model->GetNFunctions(), 2);
  EXPECT_EQ(pane.invalidations, 2);

  // Index 4 is past the two functions, so the prompt offers 1, the highest index.
  commands.LastFunction = 4;
  commands.EditFunction();
  ASSERT_EQ(host->prompts.size(), 4u);
  EXPECT_EQ(host->prompts[2].prompt, "function to edit");
  EXPECT_EQ(host->prompts[2].initialText, "1");
  EXPECT_EQ(host->prompts[3].prompt, "function f[0]");
  EXPECT_EQ(host->prompts[3].initialText, "x*2");
  std::string text;
  ASSERT_TRUE(model->GetFunctionString(0, text));
  EXPECT_EQ(text, "x*3");
  EXPECT_EQ(commands.LastFunction, 0);
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 3);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(FunctionCommands, RemovingTheLastFunctionIsRefusedWhileAnExpressionCallsIt) {
  ASSERT_TRUE(model->AddFunction("x*2"));
  ASSERT_TRUE(model->AddVariable("FUNC[0](V)"));
  host->boxAnswers = {MessageResult::Yes};
  commands.RemoveLastFunction();
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[0].text, "Are you sure to remove last function?");
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[1].text, "Function used in variable string 0. The expression FUNC[0] refers to this function.");
  EXPECT_EQ(host->boxes[2].text, "Failed");
  EXPECT_EQ(model->GetNFunctions(), 1);
  EXPECT_EQ(pane.invalidations, 0);
  EXPECT_FALSE(pane.modified);

  ASSERT_TRUE(model->RemoveLastVariable());
  // With the variable gone nothing calls the function. The one scripted Yes is used up, so the
  // default reply of the scripted services has to let the removal through.
  commands.RemoveLastFunction();
  EXPECT_EQ(model->GetNFunctions(), 0);
  EXPECT_EQ(pane.invalidations, 1);
  EXPECT_TRUE(pane.modified);
  // Nothing is left to remove, so no question is added to the 3 + 1 boxes.
  commands.RemoveLastFunction();
  EXPECT_EQ(host->boxes.size(), 4u);
}

TEST_F(FunctionCommands, TheCurrentFunctionIsEditedFromItsTextAndAutoSelectsTheAutomaticForm) {
  ASSERT_TRUE(model->Changecurrent("A[0]*p[1]"));
  host->promptAnswers = {"AUTO", "2*("};
  commands.EditCurrentFunction();
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "transporter/gating current function ");
  EXPECT_EQ(host->prompts[0].initialText, "A[0]*p[1]");
  EXPECT_EQ(model->AutomaticCurrentFunction, 1);
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);

  // "2*(" is refused, yet the pane is invalidated again and the count goes from 1 to 2.
  commands.EditCurrentFunction();
  EXPECT_EQ(host->prompts[1].initialText, "AUTO");
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Failed");
  EXPECT_EQ(pane.invalidations, 2);
}
