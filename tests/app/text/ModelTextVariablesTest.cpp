/*
 * Checks how the variable commands of ModelTextCommands ask for an index and a text, change the
 * model's variable list and report refusals. A test first calls Use to pair a model with a new
 * command object, then queues replies in host, or in pane.showAnswers for ShowValue. The commands
 * share LastVariable, the index offered next time, so several tests follow it from one command to
 * another. The pane's invalidation count and modified flag tell a completed change from a
 * cancelled or refused one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/text/ModelTextCommands.h"
#include "core/model/Model.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/text/FakeModelTextPane.h"
#include "tests/app/text/ModelTextTestModels.h"

namespace {

class VariableCommands : public ::testing::Test {
 protected:
  // Has to run before anything else touches model or commands, which start out null. The new
  // command object is built on the new model, so LastVariable and the voltage start afresh while
  // host and pane carry on.
  void Use(std::unique_ptr<Model> m) {
    model = std::move(m);
    commands = std::make_unique<ModelTextCommands>(pane, *model);
  }
  // A bad index is reported as a failed expectation that names k; the test then goes on with
  // whatever text holds.
  std::string Variable(int k) {
    std::string text;
    EXPECT_TRUE(model->GetVariableString(k, text)) << k;
    return text;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : host->boxes) texts.push_back(box.text);
    return texts;
  }

  ScopedScriptedServices host;
  FakeModelTextPane pane;
  std::unique_ptr<Model> model;
  std::unique_ptr<ModelTextCommands> commands;
};

}  // namespace

TEST_F(VariableCommands, AddAsksForTheNextVariableAndReportsAFailureAfterTheModelsMessage) {
  Use(MakeTwoStateModel());
  // One reply per AddVariable call: an accepted text, a cancelled prompt, and a text the model
  // rejects.
  host->promptAnswers = {"2*V", std::nullopt, "2*("};
  commands->AddVariable();
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "new variable w[0]");
  EXPECT_EQ(host->prompts[0].initialText, "");
  ASSERT_EQ(model->GetNVariables(), 1);
  EXPECT_EQ(Variable(0), "2*V");
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);

  commands->AddVariable();
  EXPECT_EQ(host->prompts[1].prompt, "new variable w[1]");
  EXPECT_EQ(pane.invalidations, 1);

  // Cleared so that the flag left by the first add cannot hide a change made by the failing one. A
  // rejected text still invalidates the pane, whereas the cancelled prompt did not.
  pane.modified = false;
  commands->AddVariable();
  EXPECT_EQ(model->GetNVariables(), 1);
  EXPECT_FALSE(pane.modified);
  EXPECT_EQ(pane.invalidations, 2);
  // The model's own message comes first, then the "Failed" box of the command.
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  EXPECT_EQ(host->boxes[1].text, "Failed");
  EXPECT_EQ(host->boxes[1].caption, "Sorry");
  EXPECT_TRUE(host->boxes[1].hasOwner);
}

TEST_F(VariableCommands, WithoutVariablesOnlyAddAndInsertAskAndInsertAcceptsNoIndex) {
  Use(MakeTwoStateModel());
  commands->EditVariable();
  commands->RemoveVariable();
  commands->RemoveLastVariable();
  EXPECT_TRUE(host->prompts.empty());
  EXPECT_TRUE(host->boxes.empty());

  // Insert asks for an index even with an empty list and offers 0. No reply is queued, so the
  // command stops there without asking for a text.
  commands->InsertVariable();
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "insert variable before");
  EXPECT_EQ(host->prompts[0].initialText, "0");
  EXPECT_EQ(model->GetNVariables(), 0);
  EXPECT_EQ(pane.invalidations, 0);
}

TEST_F(VariableCommands, TheIndexChosenLastIsOfferedClampedToTheVariables) {
  Use(MakeTwoStateModel({"1", "2", "3", "4", "5"}));
  // The first reply picks the index and the second is the new text of w[3], whose old text "4" is
  // offered for editing.
  host->promptAnswers = {"3", "A[0]*3"};
  commands->EditVariable();
  ASSERT_EQ(host->prompts.size(), 2u);
  EXPECT_EQ(host->prompts[0].prompt, "variable to edit");
  EXPECT_EQ(host->prompts[0].initialText, "0");
  EXPECT_EQ(host->prompts[1].prompt, "wariable w[3]");
  EXPECT_EQ(host->prompts[1].initialText, "4");
  EXPECT_EQ(Variable(3), "A[0]*3");
  EXPECT_EQ(commands->LastVariable, 3);
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);

  host->promptAnswers = {std::nullopt};
  commands->RemoveVariable();
  EXPECT_EQ(host->prompts[2].prompt, "variable to remove");
  EXPECT_EQ(host->prompts[2].initialText, "3");

  // Three of five variables go, leaving indices 0 and 1. The remembered 3 is therefore offered as
  // 1, but LastVariable itself stays 3 because the clamping touches only the offered value.
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(model->RemoveLastVariable());
  host->promptAnswers = {std::nullopt};
  commands->RemoveVariable();
  EXPECT_EQ(host->prompts[3].initialText, "1");
  EXPECT_EQ(commands->LastVariable, 3);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(VariableCommands, AnIndexOutsideTheVariablesEndsTheCommandSilently) {
  struct Case {
    const char* what;
    void (ModelTextCommands::*command)();
    const char* index;
  };
  // With three variables the valid indices are 0 to 2. Inserting before 3 is refused as well, so
  // InsertVariable cannot be used to append.
  for (const Case& c :
       {Case{"edit 3", &ModelTextCommands::EditVariable, "3"}, Case{"edit -1", &ModelTextCommands::EditVariable, "-1"},
        Case{"remove 7", &ModelTextCommands::RemoveVariable, "7"},
        Case{"insert before 3", &ModelTextCommands::InsertVariable, "3"}}) {
    // Fresh services for one case, so the prompt and box counts start from zero; replies must be
    // queued in scoped and not in host.
    ScopedScriptedServices scoped;
    Use(MakeTwoStateModel({"1", "2", "3"}));
    // A value that differs from the indices tried, so a command that stored the rejected index
    // would be noticed.
    commands->LastVariable = 1;
    // Assigned in place because commands already refers to this pane object.
    pane = FakeModelTextPane();
    scoped->promptAnswers = {c.index};
    ((*commands).*c.command)();
    EXPECT_EQ(scoped->prompts.size(), 1u) << c.what;
    EXPECT_TRUE(scoped->boxes.empty()) << c.what;
    EXPECT_EQ(model->GetNVariables(), 3) << c.what;
    EXPECT_EQ(commands->LastVariable, 1) << c.what;
    EXPECT_EQ(pane.invalidations, 0) << c.what;
    EXPECT_FALSE(pane.modified) << c.what;
  }
}

TEST_F(VariableCommands, RemoveAsksFirstAndRefusesAVariableThatIsUsed) {
  Use(MakeTwoStateModel({"A[0]", "w[0]*2", "7"}));
  commands->LastVariable = 2;
  // Each RemoveVariable call takes one index and one box reply: 0 with No, 0 with Yes, then 2 with
  // Yes.
  host->promptAnswers = {"0", "0", "2"};
  host->boxAnswers = {MessageResult::No, MessageResult::Yes, MessageResult::Yes};

  commands->RemoveVariable();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Are you sure to delete variable?");
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNo);
  // Answering No leaves the remembered index alone, although 0 had been typed.
  EXPECT_EQ(commands->LastVariable, 2);

  commands->RemoveVariable();
  // The second call adds two boxes, the question and the refusal, because w[1] is "w[0]*2" and
  // still needs w[0].
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[2].text, "Cannot remove. Variable is probably used!!");
  EXPECT_EQ(host->boxes[2].caption, "Sorry");
  // The index is remembered once the question is confirmed, even though the removal is then
  // refused.
  EXPECT_EQ(commands->LastVariable, 0);
  EXPECT_EQ(model->GetNVariables(), 3);
  EXPECT_EQ(pane.invalidations, 0);
  EXPECT_FALSE(pane.modified);

  commands->RemoveVariable();
  EXPECT_EQ(model->GetNVariables(), 2);
  // Index 2 no longer exists after the removal; it is kept as it is and clamped when a later
  // prompt offers it.
  EXPECT_EQ(commands->LastVariable, 2);
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);
}

TEST_F(VariableCommands, InsertPutsTheNewVariableBeforeTheChosenOne) {
  Use(MakeTwoStateModel({"1", "w[0]+1"}));
  commands->LastVariable = 1;
  host->promptAnswers = {"0", "5"};
  commands->InsertVariable();
  ASSERT_EQ(host->prompts.size(), 2u);
  EXPECT_EQ(host->prompts[0].initialText, "1");
  EXPECT_EQ(host->prompts[1].prompt, "new variable w[0]");
  EXPECT_EQ(host->prompts[1].initialText, "");
  ASSERT_EQ(model->GetNVariables(), 3);
  EXPECT_EQ(Variable(0), "5");
  EXPECT_EQ(Variable(1), "1");
  // The old w[0] has moved to w[1], so the reference in the last variable is renumbered from
  // w[0]+1 to w[1]+1 and still means the same variable.
  EXPECT_EQ(Variable(2), "w[1]+1");
  EXPECT_EQ(commands->LastVariable, 0);
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);
}

TEST_F(VariableCommands, RemoveLastAsksAndRemovesTheLastVariable) {
  Use(MakeTwoStateModel({"1", "2"}));
  host->boxAnswers = {MessageResult::No, MessageResult::Yes};
  commands->RemoveLastVariable();
  EXPECT_EQ(model->GetNVariables(), 2);
  EXPECT_EQ(pane.invalidations, 0);
  commands->RemoveLastVariable();
  EXPECT_EQ(model->GetNVariables(), 1);
  // Both calls ask exactly once, and neither the refusal nor the removal adds another box.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Are you sure to remove last variable?",
                                                  "Are you sure to remove last variable?"}));
  EXPECT_TRUE(pane.modified);
  EXPECT_EQ(pane.invalidations, 1);
}

TEST_F(VariableCommands, ShowValueEvaluatesTheVariableAtTheVoltage) {
  Use(MakeTwoStateModel({"1", "2*V", "3"}));
  // The pane supplies index and voltage as a pair: w[1] is 2*V, so -40 gives 2 * -40 = -80, shown
  // with a trailing point.
  pane.showAnswers = {std::pair{1, -40.0}};
  commands->ShowValue();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "-80.");
  EXPECT_EQ(host->boxes[0].caption, "value");
  EXPECT_EQ(commands->LastVariable, 1);
  EXPECT_EQ(commands->ShowValueVoltage, -40.0);
  EXPECT_EQ(pane.showAsked, (std::vector<std::pair<int, double>>{{0, 0.0}}));
}

TEST_F(VariableCommands, ShowValueBeyondTheVariablesAnswersErrorAndANegativeIndexOnlyKeepsTheVoltage) {
  Use(MakeTwoStateModel({"1", "2", "3"}));
  // Three calls: an index past the end, a negative index with a new voltage, and a cancelled
  // dialog.
  pane.showAnswers = {std::pair{5, 10.0}, std::pair{-1, 25.0}, std::nullopt};
  commands->ShowValue();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Error");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_EQ(commands->LastVariable, 5);

  commands->ShowValue();
  EXPECT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(commands->LastVariable, 5);
  EXPECT_EQ(commands->ShowValueVoltage, 25.0);

  commands->ShowValue();
  EXPECT_EQ(commands->ShowValueVoltage, 25.0);
  // Unlike the edit prompt, ShowValue offers the remembered index unclamped, so 5 comes back
  // although the last variable is 2. The third request already carries the 25 kept from the
  // negative index.
  EXPECT_EQ(pane.showAsked, (std::vector<std::pair<int, double>>{{0, 0.0}, {5, 10.0}, {5, 25.0}}));

  host->promptAnswers = {std::nullopt};
  commands->EditVariable();
  // The same remembered 5 is clamped to 2 here.
  EXPECT_EQ(host->prompts[0].initialText, "2");
}

TEST_F(VariableCommands, ShowValueOfAModelThatIsNotReady) {
  // A single state without transitions is not ready, so the valid index 0 still gives no value.
  Use(MakeTextModel(1, {}, {"1"}));
  pane.showAnswers = {std::pair{0, 0.0}};
  commands->ShowValue();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Model not ready");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
}
