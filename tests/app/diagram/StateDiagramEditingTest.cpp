/*
 * Runs the editing commands of the diagram against scripted answers to prompts and message boxes.
 * A test builds a model, queues the answers, selects one or two states, calls the command and then
 * compares the prompts and boxes shown, the model's contents, the modified mark and the number of
 * repaints requested. The order matters, because answers are used up in the order in which they
 * were queued. Window and services live through the whole test, also when it builds a second
 * model, so tests reset the marks and lists they want to check again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/diagram/StateDiagram.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/diagram/FakeDiagramWindow.h"

namespace {

// The diagram refers to the window and the model, so it is declared after both and destroyed
// before them.
class StateDiagramEditing : public ::testing::Test {
 protected:
  void Build(int n, const std::vector<TransitionSpec>& transitions) {
    std::vector<std::pair<double, double>> positions;
    // Spreads the states evenly along the middle of the pane: for n = 3 they lie at x = 0.25, 0.5
    // and 0.75.
    for (int k = 0; k < n; ++k) positions.emplace_back((k + 1.0) / (n + 1.0), 0.5);
    model = MakeDiagramModel(positions, transitions);
    diagram = std::make_unique<StateDiagram>(window, *model);
  }

  // Joins each prompt with the text it offers, as in "label|S1", so that one comparison covers
  // wording, defaults, order and count.
  std::vector<std::string> Prompts() {
    std::vector<std::string> texts;
    for (const auto& p : host->prompts) texts.push_back(p.prompt + "|" + p.initialText);
    return texts;
  }

  struct RateFlags {
    bool present;
    std::string expression;
    int fast;
    int active;
  };
  // Reads one direction, i to j. The flags start at -1, which is neither on nor off, so a value
  // that was never filled in cannot pass for a real one.
  RateFlags Rate(int i, int j) const {
    RateFlags flags{false, "", -1, -1};
    flags.present = model->GetRate(i, j, flags.expression, flags.fast, flags.active);
    return flags;
  }

  ScopedScriptedServices host;
  FakeDiagramWindow window;
  std::unique_ptr<Model> model;
  std::unique_ptr<StateDiagram> diagram;
};

}  // namespace

TEST_F(StateDiagramEditing, EditStateAsksFourTextsAndMarksModifiedFromTheFirstOk) {
  const std::vector<std::string> all = {"label|S1", "current|0", "sigma|0", "Initial popen function|1"};
  // The index counts the prompts confirmed before the cancel. With 2, label and current are
  // stored, the third prompt is cancelled, sigma keeps "0" and the fourth prompt does not appear.
  for (int cancelled = 0; cancelled < 4; ++cancelled) {
    Build(2, {{0, 1, "1"}, {1, 0, "1"}});
    window.modified = false;
    host->prompts.clear();
    host->promptAnswers.clear();
    const std::vector<std::optional<std::string>> answers = {"Open", "A[3]*(V-A[4])", "0.1", "0"};
    for (int k = 0; k < cancelled; ++k) host->promptAnswers.push_back(answers[k]);
    host->promptAnswers.push_back(std::nullopt);
    diagram->EditState(1);
    EXPECT_EQ(Prompts(), std::vector<std::string>(all.begin(), all.begin() + cancelled + 1)) << cancelled;
    // Every OK stores its text at once, so cancelling later does not undo the earlier ones and the
    // model counts as modified from the first.
    EXPECT_EQ(window.modified, cancelled > 0) << cancelled;
    EXPECT_EQ(model->States[1].Label, cancelled > 0 ? "Open" : "S1");
    EXPECT_EQ(model->States[1].Current, cancelled > 1 ? "A[3]*(V-A[4])" : "0");
    EXPECT_EQ(model->States[1].SigmaString, cancelled > 2 ? "0.1" : "0");
    EXPECT_TRUE(host->boxes.empty());
  }
}

TEST_F(StateDiagramEditing, ATextThatDoesNotCompileIsReportedAndTheNextPromptFollows) {
  Build(2, {});
  // Only the label is taken. Each of the other three fails on the open bracket, gets a message of
  // its own and leaves the old text in the model.
  host->promptAnswers = {"Open", "2*(", "2*(", "2*("};
  diagram->EditState(0);
  EXPECT_EQ(host->prompts.size(), 4u);
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[0].text, "failed changing current");
  EXPECT_EQ(host->boxes[1].text, "failed changing sigma");
  EXPECT_EQ(host->boxes[2].text, "failed changing Initial popen function");
  for (const auto& box : host->boxes) {
    EXPECT_EQ(box.caption, "Sorry");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_TRUE(box.hasOwner);
  }
  EXPECT_EQ(model->States[0].Current, "0");
  EXPECT_EQ(model->States[0].InitProbString, "1");

  host->boxes.clear();
  // With two states, 2 is the first index that does not exist.
  diagram->EditState(2);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "could not get state");
}

TEST_F(StateDiagramEditing, NewStateAsksWithTheDefaultsAndCreatesOnlyAfterTheFourthOk) {
  Build(2, {});
  // Unlike editing, creation collects the four texts first, so a cancel at the third prompt leaves
  // no half-made state behind.
  host->promptAnswers = {"C", "0", std::nullopt};
  diagram->NewState(100, 75);
  EXPECT_EQ(model->GetNStates(), 2);
  EXPECT_FALSE(window.modified);
  EXPECT_EQ(window.invalidations, 0);

  host->prompts.clear();
  host->promptAnswers = {"C", "A[3]", "0.5", "0"};
  diagram->NewState(100, 75);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"label|0", "current|0", "sigma|0", "Initial probability function|1"}));
  ASSERT_EQ(model->GetNStates(), 3);
  EXPECT_EQ(model->States[2].Label, "C");
  EXPECT_EQ(model->States[2].Current, "A[3]");
  EXPECT_EQ(model->States[2].SigmaString, "0.5");
  EXPECT_EQ(model->States[2].InitProbString, "0");
  EXPECT_EQ(model->States[2].X, 0.25);
  // Pixels count downwards and model positions upwards: 1 - 75 / 300 = 0.75, while x is simply 100
  // / 400.
  EXPECT_EQ(model->States[2].Y, 0.75);
  EXPECT_TRUE(window.modified);
  EXPECT_EQ(window.invalidations, 1);

  window.modified = false;
  host->promptAnswers = {"D", "2*(", "0", "1"};
  diagram->NewState(10, 10);
  EXPECT_EQ(model->GetNStates(), 3);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Creation of state failed; probably bad function string");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  // The mark follows the fourth OK, not the success of the creation.
  EXPECT_TRUE(window.modified);
}

TEST_F(StateDiagramEditing, ANewTransitionTakesTheFlagsOfItsReverse) {
  // The reverse is fast and inactive, the opposite of what a transition gets without a reverse, so
  // copied flags cannot be mistaken for defaults.
  Build(2, {{1, 0, "A[0]", 1, 0}});
  diagram->SelectedState = 0;
  diagram->SecondState = 1;
  host->promptAnswers = {"2*V"};
  diagram->NewTransition1();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Function from state 0 to 1|"});
  const RateFlags created = Rate(0, 1);
  ASSERT_TRUE(created.present);
  EXPECT_EQ(created.expression, "2*V");
  EXPECT_EQ(created.fast, 1);
  EXPECT_EQ(created.active, 0);
  EXPECT_TRUE(window.modified);
  EXPECT_EQ(window.invalidations, 1);

  // Without a reverse: slow and active; a text that does not compile creates nothing.
  Build(3, {});
  diagram->SelectedState = 1;
  diagram->SecondState = 2;
  window.modified = false;
  host->promptAnswers = {"5"};
  // The commands ending in 1 act from SelectedState to SecondState, those ending in 2 the other
  // way, here from 2 to 1.
  diagram->NewTransition2();
  EXPECT_EQ(Rate(2, 1).fast, 0);
  EXPECT_EQ(Rate(2, 1).active, 1);
  window.modified = false;
  host->promptAnswers = {"5*("};
  diagram->NewTransition1();
  EXPECT_FALSE(Rate(1, 2).present);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Failed");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_FALSE(window.modified);
  host->promptAnswers = {std::nullopt};
  diagram->NewTransition1();
  EXPECT_FALSE(Rate(1, 2).present);
}

TEST_F(StateDiagramEditing, EditTransitionTwoEditsTheReverseOfThePair) {
  // Both directions exist with different expressions, so a mix-up of the two would show in the
  // offered text.
  Build(4, {{3, 0, "A[30]", 1, 1}, {0, 3, "A[3]", 1, 1}});
  diagram->SelectedState = 0;
  diagram->SecondState = 3;
  host->promptAnswers = {"A[7]"};
  diagram->EditTransition2();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Function from state 3 to 0|A[30]"});
  EXPECT_EQ(Rate(3, 0).expression, "A[7]");
  // Only the expression is replaced; the transition stays fast.
  EXPECT_EQ(Rate(3, 0).fast, 1);
  EXPECT_TRUE(window.modified);

  window.modified = false;
  host->promptAnswers = {"A[7]*("};
  diagram->EditTransition1();
  EXPECT_EQ(Rate(0, 3).expression, "A[3]");
  EXPECT_EQ(host->boxes.size(), 1u);
  // A text that does not compile leaves both the old expression and the modified mark untouched.
  EXPECT_FALSE(window.modified);

  // No transition: no prompt.
  host->prompts.clear();
  diagram->SecondState = 2;
  diagram->EditTransition1();
  EXPECT_TRUE(host->prompts.empty());
}

TEST_F(StateDiagramEditing, DeletingATransitionAsksFirst) {
  Build(2, {{0, 1, "1"}, {1, 0, "1"}});
  diagram->SelectedState = 0;
  diagram->SecondState = 1;
  host->boxAnswers = {MessageResult::No};
  diagram->DeleteTransition2();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "delete transition from state 1 to 0");
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(host->boxes[0].icon, MessageIcon::Question);
  EXPECT_TRUE(host->boxes[0].hasOwner);
  EXPECT_TRUE(Rate(1, 0).present);
  EXPECT_FALSE(window.modified);
  // The pane is repainted even after a No, though nothing was deleted.
  EXPECT_EQ(window.invalidations, 1);
  host->boxAnswers = {MessageResult::Yes};
  diagram->DeleteTransition2();
  EXPECT_FALSE(Rate(1, 0).present);
  // Only the direction named in the question goes; its reverse stays.
  EXPECT_TRUE(Rate(0, 1).present);
  EXPECT_TRUE(window.modified);
}

TEST_F(StateDiagramEditing, TogglesSwitchActivationOfOneDirectionAndFastEquilibriumOfThePair) {
  Build(2, {{0, 1, "1"}, {1, 0, "2"}});
  diagram->SelectedState = 0;
  diagram->SecondState = 1;
  diagram->ToggleActivation1();
  EXPECT_EQ(Rate(0, 1).active, 0);
  EXPECT_EQ(Rate(1, 0).active, 1);
  EXPECT_TRUE(window.modified);
  diagram->ToggleFastSlow();
  EXPECT_EQ(Rate(0, 1).fast, 1);
  EXPECT_EQ(Rate(1, 0).fast, 1);
  // Switching the pair to fast must keep the activation set before, although both flags belong to
  // the same transition.
  EXPECT_EQ(Rate(0, 1).active, 0);
  diagram->ToggleFastSlow();
  EXPECT_EQ(Rate(1, 0).fast, 0);

  // With only the reverse present, the toggles of the absent direction do
  // nothing and the fast toggle switches the reverse.
  Build(2, {{1, 0, "2"}});
  diagram->SelectedState = 0;
  diagram->SecondState = 1;
  window.invalidations = 0;
  diagram->ToggleActivation1();
  EXPECT_EQ(window.invalidations, 0);
  diagram->ToggleFastSlow();
  EXPECT_EQ(Rate(1, 0).fast, 1);
  EXPECT_EQ(window.invalidations, 1);
}

TEST_F(StateDiagramEditing, ScalePromptsStoreAnyNumberOnOkAndNothingOnCancel) {
  Build(2, {});
  // Member pointers let one loop body check three commands, each with the model field it must
  // change.
  struct Case {
    void (StateDiagram::*edit)();
    double Model::*field;
    const char* prompt;
  };
  const Case cases[] = {{&StateDiagram::EditScaleCurrent, &Model::ScaleCurrent, "scale current"},
                        {&StateDiagram::EditScaleVCurrent, &Model::ScaleVCurrent, "Scale VCurrent"},
                        {&StateDiagram::EditScaleVRates, &Model::ScaleVRates, "Scale VRates"}};
  for (const Case& c : cases) {
    (*model).*c.field = 1.23456789012345;
    window.modified = false;
    host->prompts.clear();
    host->promptAnswers = {std::nullopt};
    ((*diagram).*c.edit)();
    // The prompt offers only nine significant digits, so a cancel must not write that text back,
    // or the remaining digits would be lost.
    EXPECT_EQ((*model).*c.field, 1.23456789012345) << c.prompt;
    EXPECT_FALSE(window.modified);
    ASSERT_EQ(host->prompts.size(), 1u);
    EXPECT_EQ(host->prompts[0].prompt, c.prompt);
    EXPECT_EQ(host->prompts[0].initialText, "1.23456789");
    host->promptAnswers = {"0"};
    ((*diagram).*c.edit)();
    // Zero is accepted like any other number.
    EXPECT_EQ((*model).*c.field, 0.0) << c.prompt;
    EXPECT_TRUE(window.modified);
  }
  // The scales do not appear in the drawing, so no repaint is requested.
  EXPECT_EQ(window.invalidations, 0);
}

TEST_F(StateDiagramEditing, RemovingAndDuplicatingTheSelectedState) {
  Build(3, {{0, 1, "1"}, {1, 2, "1"}});
  // This function uses state 2 and thereby blocks the removal of that state further down.
  ASSERT_TRUE(model->AddFunction("P[2]*2"));
  diagram->SelectedState = 1;
  host->boxAnswers = {MessageResult::No};
  diagram->RemoveSelectedState();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "remove state");
  EXPECT_EQ(host->boxes[0].caption, "Please confirm");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(model->GetNStates(), 3);
  EXPECT_FALSE(window.modified);
  EXPECT_EQ(window.invalidations, 1);

  // The function refers to state 2: the model says why, then the pane.
  diagram->SelectedState = 2;
  host->boxes.clear();
  diagram->RemoveSelectedState();
  // The three boxes are the question, the model's reason and the pane's own message. No answer is
  // queued for the question, and the removal goes ahead as after a Yes.
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[1].caption, "Alert");
  EXPECT_EQ(host->boxes[2].text, "Removal failed");
  EXPECT_EQ(host->boxes[2].caption, "Sorry");
  EXPECT_FALSE(window.modified);

  diagram->SelectedState = 0;
  diagram->RemoveSelectedState();
  EXPECT_EQ(model->GetNStates(), 2);
  EXPECT_TRUE(window.modified);

  window.modified = false;
  diagram->DuplicateSelectedState();
  EXPECT_EQ(model->GetNStates(), 3);
  EXPECT_TRUE(window.modified);
  while (model->GetNStates() < MAXSTATESMODEL) model->AddState(State());
  host->boxes.clear();
  window.modified = false;
  // The model is full at MAXSTATESMODEL states, so one more copy must be refused and must not
  // count as a change.
  diagram->DuplicateSelectedState();
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Duplication failed");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_FALSE(window.modified);
}
