/*
 * Drives the main frame mostly through Dispatch, while the scripted host answers prompts and
 * records message boxes. A test queues its answers, gives the command and then reads the recorded
 * prompts and boxes together with the frame's state. Other tests check that views share the
 * frame's objects and that the transporter dialog is bound to the active document's model.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/pgf/PgfDiag.h"
#include "app/transporter/TransportDiag.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "tests/app/AppFixture.h"

namespace {
using MainFrame = AppFixture;

// One command with one typed answer. The field is read after the command, so for a refused answer
// expected is the value from before it.
struct ValueCase {
  int id;
  std::string prompt;
  std::string answer;
  std::string refusal;  // empty: accepted
  std::function<double(CMainFrame&)> field;
  double expected;
};

TEST_F(MainFrame, ValueCommandsAcceptTheirLimitsAndRefuseBeyond) {
  ASSERT_TRUE(Start());
  auto compression = [](CMainFrame& f) { return f.CompressionFactor; };
  auto maxIter = [](CMainFrame& f) { return double(f.Runs().Settings.MaxIter); };
  auto scale = [](CMainFrame& f) { return f.Runs().Settings.ScaleCond1; };
  // The order matters: each accepted limit comes just before a refused value of the same command.
  // CompressionFactor is set to 1, then 0.99 is refused and the field must still be 1.
  const std::vector<ValueCase> cases = {
      {Cmd::CompressionFactor, "CompressionFactor", "1", "", compression, 1.0},
      {Cmd::CompressionFactor, "CompressionFactor", "0.99", "Has to be >=1.0", compression, 1.0},
      {Cmd::EditMaxIter, "MaxIter", "0", "", maxIter, 0.0},
      {Cmd::EditMaxIter, "MaxIter", "-1", "Has to be >= 0", maxIter, 0.0},
      {Cmd::ScaleCond1, "Scale Cond 1", "0", "", scale, 0.0},
      {Cmd::ScaleCond1, "Scale Cond 1", "-0.5", "Has to be >=0.0", scale, 0.0},
  };
  for (const ValueCase& c : cases) {
    // Cleared for each case, so that the counts of one prompt and at most one box below belong to
    // this case alone.
    host->boxes.clear();
    host->prompts.clear();
    host->promptAnswers.push_back(c.answer);
    ASSERT_TRUE(Frame().Dispatch(c.id)) << c.prompt;
    ASSERT_EQ(host->prompts.size(), 1u);
    EXPECT_EQ(host->prompts[0].prompt, c.prompt);
    EXPECT_EQ(c.field(Frame()), c.expected) << c.prompt << " " << c.answer;
    if (c.refusal.empty()) {
      EXPECT_TRUE(host->boxes.empty()) << c.prompt;
    } else {
      ASSERT_EQ(host->boxes.size(), 1u) << c.prompt;
      EXPECT_EQ(host->boxes[0].text, c.refusal);
      EXPECT_EQ(host->boxes[0].caption, "Sorry");
    }
  }
}

TEST_F(MainFrame, CancelledValueCommandsChangeNothing) {
  ASSERT_TRUE(Start());
  Frame().CompressionFactor = 1.23456789012345;
  host->promptAnswers.push_back(std::nullopt);
  ASSERT_TRUE(Frame().Dispatch(Cmd::CompressionFactor));
  EXPECT_EQ(Frame().CompressionFactor, 1.23456789012345);
  // The prompt shows fewer digits than the field holds. Writing the shown text back on cancel
  // would lose the rest, which the exact comparison above would catch.
  EXPECT_EQ(host->prompts[0].initialText, "1.23456789");
}

TEST_F(MainFrame, HandsItsSharedStateToTheViewsItOpens) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Frame().GetPlotView(), nullptr);
  const PlotView& plot = Frame().GetPlotView()->Plot();
  // Addresses are compared, not contents: the view has to work on the frame's own objects, so that
  // a changed setting reaches both.
  EXPECT_EQ(&plot.Frame(), &Frame().Runs());
  EXPECT_EQ(&plot.Program(), &Frame().Program());
  EXPECT_EQ(Frame().CompressionFactor, 1.05);
  EXPECT_EQ(Frame().pTransportDiag->pModel, &Frame().ActiveDocument()->DocModel());
}

TEST_F(MainFrame, TheTransporterBindingFollowsTheActiveWindowAndGoesWithItsDocument) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* first = Frame().ActiveDocument();
  ASSERT_TRUE(Frame().Dispatch(Cmd::FileNew));
  CTrellisoriaDoc* second = Frame().ActiveDocument();
  EXPECT_EQ(Frame().pTransportDiag->pModel, &second->DocModel());

  Frame().MdiArea().setActiveSubWindow(Documents().Windows(*first).front());
  EXPECT_EQ(Frame().pTransportDiag->pModel, &first->DocModel());

  // Kept only for comparison, since the model is not to be used once its document is closed.
  const Model* firstModel = &first->DocModel();
  Documents().CloseDocument(*first);
  EXPECT_NE(Frame().pTransportDiag->pModel, firstModel);
  // With the last document closed there is no model left to bind, so the pointer must be null and
  // not stay on the old one.
  Documents().CloseDocument(*second);
  EXPECT_EQ(Frame().pTransportDiag->pModel, nullptr);
}

TEST_F(MainFrame, ACommandOutOfMemoryEndsWithAMessageAndTheProgramGoesOn) {
  ASSERT_TRUE(Start());
  Command command;
  // A handler that throws stands for any command running out of memory. It goes straight to
  // RunHandler, which has to turn the exception into a box; the Dispatch at the end shows that
  // commands still work.
  command.handler = [](CMainFrame&, int) { throw std::bad_alloc(); };
  Frame().RunHandler(command, 1);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].caption, "Error in nrutils");
  EXPECT_EQ(host->boxes[0].text, "Not enough memory: the command has been stopped.");
  EXPECT_TRUE(Frame().Dispatch(Cmd::FileNew));
}

TEST_F(MainFrame, ToolBarAndStatusBarToggle) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame().ToolBarShown());
  ASSERT_TRUE(Frame().Dispatch(Cmd::ViewToolBar));
  EXPECT_FALSE(Frame().ToolBarShown());
  ASSERT_TRUE(Frame().Dispatch(Cmd::ViewStatusBar));
  EXPECT_FALSE(Frame().StatusBarShown());
  ASSERT_TRUE(Frame().Dispatch(Cmd::ViewStatusBar));
  EXPECT_TRUE(Frame().StatusBarShown());
}
}  // namespace

TEST_F(MainFrame, F9OpensThePulseGeneratorOnTheStimulationList) {
  ASSERT_TRUE(Start());
  bool opened = false;
  // Dispatch blocks while the dialog is open, so the timer is set first and fires in the dialog's
  // own event loop. Escape closes the dialog and lets Dispatch return. A failed assertion leaves
  // only the lambda, with opened still false for the check below.
  QTimer::singleShot(0, [&opened] {
    auto* dialog = qobject_cast<PgfDiag*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = true;
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditStimulation));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_EQ(Frame().Runs().pStimList->Name, "IV");
}
