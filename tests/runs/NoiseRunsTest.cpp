/*
 * Starts each of three noise runs with one setting spoiled and checks that it refuses with a
 * single message box. Every combination gets a fresh fixture with a working two-state model, so
 * the spoiled setting is the only reason to stop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

TEST(NoiseRuns, RefusedSettingsStopEachRunBeforeItDraws) {
  struct Case {
    const char* what;
    void (*spoil)(Params&, FakePlotDocument&);
    std::string message;
  };
  const Case cases[] = {
      {"empty model", [](Params&, FakePlotDocument& d) { d.model = std::make_unique<Model>(); }, "Model not ready"},
      {"no pulse", [](Params& s, FakePlotDocument&) { s.NPulses = 0; }, "less than 1 pulse "},
      {"no time step", [](Params& s, FakePlotDocument&) { s.dt = 0.0; }, "dt too small"},
  };
  for (void (PlotView::*run)() : {&PlotView::Autocovariance, &PlotView::Variance, &PlotView::VarianceMean}) {
    for (const Case& c : cases) {
      PlotViewFixture fixture;
      // The model is built before the spoiling, since one case replaces it by an empty one.
      fixture.document.model = TwoStateChannel().Build();
      c.spoil(fixture.Settings(), fixture.document);
      (fixture.view.*run)();
      ASSERT_EQ(fixture.services->boxes.size(), 1u) << c.what;
      EXPECT_EQ(fixture.services->boxes[0].text, c.message) << c.what;
      EXPECT_EQ(fixture.services->boxes[0].caption, "Sorry") << c.what;
      // No device context requested and no message pumped: the run ended before its loop.
      EXPECT_TRUE(fixture.window.contexts.empty()) << c.what;
      EXPECT_EQ(fixture.services->pumpCount, 0) << c.what;
    }
  }
}
