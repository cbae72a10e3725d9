#include <gtest/gtest.h>

#include <string>

#include "runs/SweepSteps.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/TwoStateChannel.h"

namespace {
struct Budgeted {
  const char* name;
  void (PlotView::*run)();
};

// The runs over time: a time axis of 5 time units (t0 + t1 + t2), or t2 = 2
// and t0 + t2 = 3 for those that sweep only pulse 2.
constexpr Budgeted kTimeRuns[] = {{"Time Course", &PlotView::TimeCourse},
                                  {"Variance", &PlotView::Variance},
                                  {"Autocovariance", &PlotView::Autocovariance},
                                  {"Variance-Mean", &PlotView::VarianceMean}};

struct StepBudget : PlotViewFixture, ::testing::Test {
  TwoStateChannel channel;

  StepBudget() {
    document.model = channel.Build();
    Params& s = Settings();
    SetJumpProtocol(s);
    s.PCode[0] = 2;
    s.PCode[1] = s.PCode[2] = s.PCode[3] = 0;
  }
};

TEST_F(StepBudget, TimeRunsRefuseMoreStepsThanASweepTakes) {
  for (const Budgeted& r : kTimeRuns) {
    SCOPED_TRACE(r.name);
    // Just over a million steps of the shortest axis, 2, and a step that would stall the program.
    for (double dt : {1e-9, 1.9 / kMaxSweepValues}) {
      services->boxes.clear();
      window.contexts.clear();
      Settings().dt = dt;
      (view.*r.run)();
      ASSERT_EQ(services->boxes.size(), 1u) << dt;
      EXPECT_EQ(services->boxes[0].text, "dt too small");
      EXPECT_EQ(services->boxes[0].caption, "Sorry");
      EXPECT_TRUE(window.contexts.empty());
    }
    services->boxes.clear();
    Settings().dt = 0.125;
    (view.*r.run)();
    EXPECT_TRUE(services->boxes.empty());
  }
}

TEST_F(StepBudget, SteadyStateRefusesMoreVoltagesThanASweepTakes) {
  Params& s = Settings();
  s.VLeft = -100.0;
  s.Vright = 100.0;
  s.dV = 1e-6;
  view.SteadyState();
  ASSERT_EQ(services->boxes.size(), 1u);
  EXPECT_EQ(services->boxes[0].text, "Too many voltage steps");
  EXPECT_EQ(services->boxes[0].caption, "Sorry");
  EXPECT_TRUE(window.contexts.empty());
}
}  // namespace
