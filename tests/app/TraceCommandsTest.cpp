/*
 * Takes a synthetic channel recording through loading, filtering, idealizing and writing as an
 * event list. The samples are built from the current levels of the document's own model, so the
 * idealized trace can be compared with them exactly. The steps depend on one another: filtering
 * adds a second trace and makes it current, idealizing works on that trace, and the event list is
 * written from the result. The message boxes are counted across the whole sequence.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <cmath>
#include <filesystem>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/CommandBars.h"
#include "core/model/State.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"

namespace {

using TraceCommands = AppFixture;

// These numbers go to Dispatch as they stand, so each has to equal the id by which the frame knows
// its command.
constexpr int kLoadTrace = 32928;
constexpr int kFilterCurrentTrace = 32933;
constexpr int kIdealize = 32931;
constexpr int kWriteEvlFile = 32937;

std::vector<std::string> TraceItems(CMainFrame& frame) {
  std::vector<std::string> items;
  // The menu is taken by its position, so this depends on the order of the menu bar. A checked
  // item gets " *" after its text.
  for (QAction* action : frame.Bars().Menus()[2]->actions())
    if (action->text().startsWith("Trace "))
      items.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
  return items;
}

}  // namespace

TEST_F(TraceCommands, LoadFilterIdealizeAndWriteTheEventList) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod");
  ASSERT_NE(doc, nullptr);
  // The levels of the model's two states at -80 mV, 0.001 pA per sample unit.
  const double gain = 1e-15, vHold = -80;
  Model& model = doc->DocModel();
  // The example's states have no noise of their own; the likelihood needs some.
  ASSERT_TRUE(model.SetStateSigma(0, "0.05"));
  ASSERT_TRUE(model.SetStateSigma(1, "0.05"));
  // The voltage has to be set before the states are read, because their currents depend on it.
  ASSERT_TRUE(model.SetVoltage(vHold, true));
  State closed, open;
  ASSERT_TRUE(model.GetState(0, closed));
  ASSERT_TRUE(model.GetState(1, open));
  // The current in pA becomes sample units: -0.8 pA * 1e-12 / 1e-15 gives -800. The fraction is
  // cut off towards zero.
  const auto closedLevel = static_cast<std::int16_t>(std::trunc(closed.I * 1e-12 / gain));
  const auto openLevel = static_cast<std::int16_t>(std::trunc(open.I * 1e-12 / gain));
  ASSERT_GT(std::abs(openLevel - closedLevel), 100);
  // Closed and open runs of 40 samples, written as the raw little-endian samples of a trace file.
  const int n = 800;
  std::vector<std::int16_t> levels(n);
  std::string bytes;
  for (int i = 0; i < n; ++i) {
    // Samples 0 to 39 are closed, 40 to 79 open and so on, which makes 800 / 40 = 20 runs.
    levels[i] = (i / 40) % 2 ? openLevel : closedLevel;
    bytes += static_cast<char>(levels[i] & 0xff);
    bytes += static_cast<char>((levels[i] >> 8) & 0xff);
  }
  const std::string file = Scratch("channel.bin");
  WriteBytes(file, bytes);

  host->openAnswers.push_back(file);
  // The last two answers repeat gain and vHold; other values would no longer fit the levels
  // computed above.
  host->promptAnswers = {"1e-4", "1e-15", "-80"};
  ASSERT_TRUE(Frame().Dispatch(kLoadTrace));
  ASSERT_EQ(app->NTraces(), 1);
  EXPECT_EQ(TraceItems(Frame()), std::vector<std::string>{"Trace 1 *"});

  ASSERT_TRUE(Frame().Dispatch(kFilterCurrentTrace));
  ASSERT_EQ(app->NTraces(), 2);
  EXPECT_EQ(TraceItems(Frame()), (std::vector<std::string>{"Trace 1", "Trace 2 *"}));
  ASSERT_EQ(host->boxes.size(), 2u);
  EXPECT_EQ(host->boxes[0].caption, "freq");
  EXPECT_EQ(host->boxes[0].text, "1.e-002");
  EXPECT_EQ(host->boxes[1].caption, "NCoeffs");
  EXPECT_EQ(host->boxes[1].text, "3.");

  ASSERT_TRUE(Frame().Dispatch(kIdealize));
  // Still the two boxes of the filter command: idealizing shows none.
  EXPECT_EQ(host->boxes.size(), 2u);
  const Trace& filtered = app->Traces[2];
  ASSERT_TRUE(filtered.Idealised);
  // The comparison is with the unfiltered levels, so each transition must be found at its exact
  // sample although the filter has run over the edges.
  EXPECT_EQ(std::vector<std::int16_t>(filtered.Levels.Data.get(), filtered.Levels.Data.get() + n), levels);

  const std::string evl = Scratch("channel.evl");
  host->saveAnswers.push_back(evl);
  ASSERT_TRUE(Frame().Dispatch(kWriteEvlFile));
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[2].caption, "levels");
  EXPECT_EQ(host->boxes[2].text, "2.");
  // Twenty events, half of them at level index 0 with their baseline.
  EXPECT_EQ(std::filesystem::file_size(evl), 256u + 10 * 26 + 10 * 22);

  CTrellisoriaView* view = Frame().GetPlotView();
  // A pending repaint is carried out here, before the image is examined.
  view->UpdateWindow();
  const QImage& image = view->Image();
  image.save("/tmp/trellisoria_trace_commands.png");
  // The idealised levels are drawn in blue over the filtered samples.
  EXPECT_GT(CountPixels(image, qRgb(0, 0, 255)), image.width());
  EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), image.width() / 2);
}
