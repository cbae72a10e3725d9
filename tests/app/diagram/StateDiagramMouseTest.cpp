/*
 * Sends mouse events to the diagram and checks what they lead to. A right click finds a state, a
 * pair or empty space under the cursor, remembers it, opens the matching menu and runs the command
 * chosen there. The left button drags a state from press through move to release, and a double
 * click edits a state or creates one. The fake window records the menus and returns a preset
 * choice, so the whole path from click to changed model runs without a user.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/diagram/DiagramMenus.h"
#include "app/diagram/StateDiagram.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/diagram/FakeDiagramWindow.h"

namespace {

using Items = std::vector<std::pair<int, bool>>;
using namespace DiagramCommand;

class StateDiagramMouse : public ::testing::Test {
 protected:
  // States at pixel centres (100, 150) and (300, 150).
  void Build(const std::vector<TransitionSpec>& transitions) {
    // The boxes span 75..125 and 275..325 in x and 125..175 in y; the band between the centres
    // covers the gap.
    model = MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}}, transitions);
    diagram = std::make_unique<StateDiagram>(window, *model);
    diagram->OnDraw(&window.dc);
    // The first drawing is dropped, so that tests see only the calls made by their own events.
    window.dc.calls.clear();
  }

  ScopedScriptedServices host;
  FakeDiagramWindow window;
  std::unique_ptr<Model> model;
  std::unique_ptr<StateDiagram> diagram;
};

}  // namespace

TEST_F(StateDiagramMouse, RightClicksChooseTheMenuOfWhatLiesUnderTheCursor) {
  Build({});
  diagram->OnRButtonDown(110, 140);
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_EQ(window.menus[0].menu, DiagramMenu::State);
  EXPECT_EQ(window.menus[0].point, (POINT{110, 140}));
  EXPECT_EQ(window.menus[0].items,
            (Items{{EditSelectedState, true}, {DuplicateSelectedState, true}, {RemoveSelectedState, true}}));
  EXPECT_EQ(diagram->SelectedState, 0);

  diagram->OnRButtonDown(310, 280);
  EXPECT_EQ(window.menus[1].menu, DiagramMenu::EmptySpace);
  EXPECT_EQ(window.menus[1].items, (Items{{NewStateAtClick, true}, {OpenTextWindow, false}}));
  EXPECT_EQ(diagram->ClickPoint, (POINT{310, 280}));

  // A selection that fits no state is planted here to prove that the click sets the pair anew.
  diagram->SelectedState = 5;
  diagram->OnRButtonDown(200, 160);
  EXPECT_EQ(window.menus[2].menu, DiagramMenu::Transition);
  EXPECT_EQ(diagram->SelectedState, 0);
  EXPECT_EQ(diagram->SecondState, 1);
  // One repaint for each of the three right clicks, even though no command was chosen.
  EXPECT_EQ(window.invalidations, 3);
  EXPECT_FALSE(window.modified);
}

TEST_F(StateDiagramMouse, TheTransitionMenuEnablesByTheDirectionsPresent) {
  struct Case {
    std::vector<TransitionSpec> transitions;
    Items items;
  };
  // Deleting, editing and toggling the activation need their own direction to be present, and
  // creating needs it to be absent. The fast toggle concerns the pair, so one direction is enough.
  const Case cases[] = {
      {{},
       {{DeleteTransition1, false}, {DeleteTransition2, false}, {EditTransition1, false}, {EditTransition2, false},
        {NewTransition1, true}, {NewTransition2, true}, {ToggleFastSlow, false}, {ToggleActivation1, false},
        {ToggleActivation2, false}}},
      {{{0, 1, "1"}},
       {{DeleteTransition1, true}, {DeleteTransition2, false}, {EditTransition1, true}, {EditTransition2, false},
        {NewTransition1, false}, {NewTransition2, true}, {ToggleFastSlow, true}, {ToggleActivation1, true},
        {ToggleActivation2, false}}},
      {{{1, 0, "1"}},
       {{DeleteTransition1, false}, {DeleteTransition2, true}, {EditTransition1, false}, {EditTransition2, true},
        {NewTransition1, true}, {NewTransition2, false}, {ToggleFastSlow, true}, {ToggleActivation1, false},
        {ToggleActivation2, true}}},
      {{{0, 1, "1"}, {1, 0, "2"}},
       {{DeleteTransition1, true}, {DeleteTransition2, true}, {EditTransition1, true}, {EditTransition2, true},
        {NewTransition1, false}, {NewTransition2, false}, {ToggleFastSlow, true}, {ToggleActivation1, true},
        {ToggleActivation2, true}}},
  };
  for (const Case& c : cases) {
    window.menus.clear();
    Build(c.transitions);
    diagram->OnRButtonDown(200, 150);
    ASSERT_EQ(window.menus.size(), 1u);
    EXPECT_EQ(window.menus[0].items, c.items) << c.transitions.size();
  }
}

TEST_F(StateDiagramMouse, DraggingMovesTheCentreToTheReleasePointWithoutModifying) {
  Build({});
  // The press is 10 pixels off the centre in both directions. This offset is not kept: outline and
  // state are centred on the cursor itself.
  diagram->OnLButtonDown(90, 140);
  EXPECT_EQ(diagram->Dragging, 1);
  EXPECT_EQ(diagram->DraggedState, 0);
  diagram->OnMouseMove(150, 100);
  const auto outlines = window.dc.CallsOf(RecordingDC::Kind::Rectangle);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].rect, (RECT{125, 75, 175, 125}));
  // Moving takes a context outside the normal drawing and has to hand it back each time.
  EXPECT_EQ(window.contextsOut, 0);
  diagram->OnLButtonUp(150, 100);
  EXPECT_EQ(diagram->Dragging, 0);
  // The release gives 150 / 400 = 0.375 and, with y counted upwards, 1 - 100 / 300 = 2 / 3.
  EXPECT_EQ(model->States[0].X, 0.375);
  EXPECT_DOUBLE_EQ(model->States[0].Y, 2.0 / 3.0);
  EXPECT_EQ(window.invalidations, 1);
  EXPECT_FALSE(window.modified);

  // A single click away from the centre moves the centre there.
  diagram->OnDraw(&window.dc);
  diagram->OnLButtonDown(320, 160);
  diagram->OnLButtonUp(320, 160);
  EXPECT_EQ(model->States[1].X, 0.8);
  EXPECT_DOUBLE_EQ(model->States[1].Y, 140.0 / 300.0);

  // A release outside the pane puts the state on its edge.
  diagram->OnLButtonDown(320, 160);
  // The point is limited to the pane, (-30, 400) becoming (0, 300), which is the lower left corner
  // and so 0, 0 in the model.
  diagram->OnLButtonUp(-30, 400);
  EXPECT_EQ(model->States[1].X, 0.0);
  EXPECT_EQ(model->States[1].Y, 0.0);

  // Moves and releases without a drag do nothing.
  window.dc.calls.clear();
  diagram->OnMouseMove(10, 10);
  diagram->OnLButtonUp(10, 10);
  EXPECT_TRUE(window.dc.calls.empty());
  // Three drags were finished and requested one repaint each; the stray release adds none.
  EXPECT_EQ(window.invalidations, 3);
}

TEST_F(StateDiagramMouse, ARemovedDraggedStateReportsTheFailedMove) {
  Build({});
  diagram->OnLButtonDown(300, 150);
  // The state vanishes between press and release, so the index remembered by the drag no longer
  // exists when the move is stored.
  model->RemoveState(1);
  diagram->OnLButtonUp(200, 200);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "failed changing position");
  EXPECT_EQ(host->boxes[0].caption, "Sorry");
  EXPECT_TRUE(host->boxes[0].hasOwner);
  EXPECT_EQ(window.invalidations, 1);
}

TEST_F(StateDiagramMouse, DoubleClicksEditAStateOrCreateOneButIgnoreBands) {
  Build({});
  // The point lies on the band between the states, where a new state would be easy to create by
  // mistake.
  diagram->OnLButtonDblClk(200, 150);
  EXPECT_TRUE(host->prompts.empty());
  EXPECT_EQ(window.invalidations, 0);

  host->promptAnswers = {std::nullopt};
  diagram->OnLButtonDblClk(100, 150);
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "label");
  EXPECT_EQ(host->prompts[0].initialText, "S0");
  // The repaint follows even though the edit was cancelled at its first prompt.
  EXPECT_EQ(window.invalidations, 1);

  host->promptAnswers = {"C", "0", "0", "1"};
  diagram->OnLButtonDblClk(0, 0);
  ASSERT_EQ(model->GetNStates(), 3);
  EXPECT_EQ(model->States[2].X, 0.0);
  // The upper left pixel is the top of the model's range, hence 1 for y.
  EXPECT_EQ(model->States[2].Y, 1.0);
  EXPECT_EQ(model->States[2].Label, "C");
}

TEST_F(StateDiagramMouse, MenuCommandsActOnTheSelection) {
  Build({});
  // The window returns this choice for the next menu, so the right click both selects the state
  // and runs the command on it.
  window.menuChoice = DuplicateSelectedState;
  diagram->OnRButtonDown(300, 150);
  EXPECT_EQ(model->GetNStates(), 3);
  EXPECT_EQ(model->States[2].Label, "S1");
  EXPECT_TRUE(window.modified);

  host->promptAnswers = {"New", "0", "0", "1"};
  window.menuChoice = NewStateAtClick;
  diagram->OnRButtonDown(200, 60);
  ASSERT_EQ(model->GetNStates(), 4);
  EXPECT_EQ(model->States[3].X, 0.5);
  // The new state goes to the clicked point: 200 / 400 = 0.5 and 1 - 60 / 300 = 0.8.
  EXPECT_EQ(model->States[3].Y, 0.8);

  window.menuChoice = NewTransition2;
  host->promptAnswers = {"3*V"};
  diagram->OnRButtonDown(200, 160);
  std::string expression;
  int fast = -1, active = -1;
  // The click selects states 0 and 1, so the second of the two creation commands makes the
  // transition from 1 to 0.
  ASSERT_TRUE(model->GetRate(1, 0, expression, fast, active));
  EXPECT_EQ(expression, "3*V");
  EXPECT_EQ(host->prompts.back().prompt, "Function from state 1 to 0");

  // False tells the caller that the diagram does not handle the command itself.
  EXPECT_FALSE(diagram->OnCommand(DiagramCommand::EditParams));
  EXPECT_FALSE(diagram->OnCommand(0));
}
