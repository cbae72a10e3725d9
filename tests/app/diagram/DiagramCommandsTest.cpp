/*
 * Checks that a window's diagram pane works on the model of its document, and that the scale
 * commands store prompt answers in that model. A second window on the same document hands out the
 * first window's pane, so both lead to one diagram.
 */
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/diagram/EditStates.h"
#include "core/model/Model.h"
#include "tests/app/AppFixture.h"

namespace {
using DiagramCommands = AppFixture;
}  // namespace

TEST_F(DiagramCommands, TheLowerPaneIsTheDocumentsDiagram) {
  ASSERT_TRUE(Start());
  Splitt* window = Frame().ActiveSplitt();
  ASSERT_NE(window, nullptr);
  EditStates* pane = window->GetStatesView();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane, window->OwnStatesView());
  EXPECT_EQ(pane->Diagram().pModel, &window->Document().DocModel());
}

TEST_F(DiagramCommands, ScaleCommandsAskThroughTheFirstWindowsDiagram) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc& doc = *Frame().ActiveDocument();
  Splitt* first = Frame().ActiveSplitt();
  Splitt* second = Documents().NewWindow(doc);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetStatesView(), first->OwnStatesView());

  // The answers are used up in the order of the commands: 0 is stored like any other number, 2.5
  // likewise, and nullopt stands for a cancelled prompt, which leaves ScaleVRates at 1.
  host->promptAnswers = {"0", "2.5", std::nullopt};
  ASSERT_TRUE(Frame().Dispatch(Cmd::ScaleCurrent));
  ASSERT_TRUE(Frame().Dispatch(Cmd::ScaleVCurrent));
  ASSERT_TRUE(Frame().Dispatch(Cmd::ScaleVRates));
  ASSERT_EQ(host->prompts.size(), 3u);
  EXPECT_EQ(host->prompts[0].prompt, "scale current");
  EXPECT_EQ(doc.DocModel().ScaleCurrent, 0.0);
  EXPECT_EQ(doc.DocModel().ScaleVCurrent, 2.5);
  EXPECT_EQ(doc.DocModel().ScaleVRates, 1.0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(Frame().Dispatch(Cmd::ShowDifferentThickness));
}
