/*
 * Simulates the example's channels twice, from the command and from the tool-bar button, and
 * follows what the answer to the question about keeping the trace changes. The parameters are
 * first set through their dialog, then Yes adds one trace and No leaves the list as it was. The
 * trace list of the application and the checked items of the View menu are compared after each
 * run, since both have to tell the same story.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "app/dialogs/DiagParams.h"
#include "platform/qt/CDialog.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using GoSimulate = AppFixture;

// The checked state of each trace item of the View menu, by its text.
std::vector<std::pair<std::string, bool>> TraceItems(CMainFrame& frame) {
  std::vector<std::pair<std::string, bool>> items;
  for (QMenu* menu : frame.Bars().Menus()) {
    // The title is compared with its mnemonic mark, so the ampersand belongs to the text.
    if (menu->title() != "&View") continue;
    for (QAction* action : menu->actions())
      if (action->text().startsWith("Trace ")) items.emplace_back(action->text().toStdString(), action->isChecked());
  }
  return items;
}
}  // namespace

TEST_F(GoSimulate, DrawsTheChannelsAndAddsTheirTrace) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  // The script has to be in place before the dispatch, which does not return until the dialog has
  // closed.
  WhenModal([](CDialog& dialog) {
    SetText(dialog, DiagParams::NChannelsField, "50");
    SetChecked(dialog, DiagParams::AskAddSimulationAsTraceBox, true);
    SetChecked(dialog, DiagParams::UseFixedScaleBox, false);
    Click(dialog, IDOK);
  });
  ASSERT_TRUE(Frame().Dispatch(Cmd::EditParams));
  ASSERT_EQ(Frame().Runs().Settings.NChannels, 50);
  EXPECT_TRUE(TraceItems(Frame()).empty());

  host->boxAnswers.push_back(MessageResult::Yes);
  ASSERT_TRUE(Frame().IsCommandEnabled(Cmd::Simulate));
  ASSERT_TRUE(Frame().Dispatch(Cmd::Simulate));
  // The question is asked once, by the drawing pass.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Add simulation as trace"});
  CTrellisoriaView* view = Frame().GetPlotView();
  const QImage& image = view->Image();
  image.save("/tmp/trellisoria_simulate.png");
  // 50 + 100 + 100 samples joined by lines across the width.
  EXPECT_GT(NonWhitePixels(image), image.width() / 2);

  // Traces are counted from 1, so this has to hold before Traces[1] is read. Its 250 samples are
  // the 50 + 100 + 100 of the drawing.
  ASSERT_EQ(app->Traces.Count, 1);
  EXPECT_EQ(app->Traces[1].Samples.Count, 250);
  EXPECT_EQ(view->Plot().CurrentTrace, 1);
  EXPECT_EQ(TraceItems(Frame()), (std::vector<std::pair<std::string, bool>>{{"Trace 1", true}}));

  // Tool-bar button "Simulate" does it again; answered No, no trace is added.
  QAction* button = nullptr;
  // Several actions can carry the same command; the tool tip picks out the one wanted here.
  for (QAction* action : Frame().Bars().Actions(Cmd::Simulate))
    if (action->toolTip().toStdString() == "Simulate") button = action;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  host->boxAnswers.push_back(MessageResult::No);
  button->trigger();
  // The list still holds the box of the first run, so 2 means one new question.
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(app->Traces.Count, 1);
  EXPECT_EQ(TraceItems(Frame()), (std::vector<std::pair<std::string, bool>>{{"Trace 1", true}}));
}
