/*
 * Checks how often the run helpers call a run, and with which scale, measuring flag and result
 * text. The fixture's run notes the view's state on entry and, while measuring, widens the scanned
 * range, which the autoscaled drawing pass then takes as its y range. The clipboard test uses a
 * run that appends to the frame's result text instead.
 */
#include "runs/TwoPass.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/runs/PlotFakes.h"

namespace {
struct TwoPass : PlotViewFixture, ::testing::Test {
  struct Pass {
    int measuring;
    bool first;
    double yMin;
    double yMax;
  };
  std::vector<Pass> passes;

  // A run that scans the values -2 and 3 while measuring and notes each pass.
  bool Run(bool first) {
    // Noted before any scanning, so the entry shows the range the helper had set up for this pass.
    passes.push_back({view.MeasurePass, first, view.YMin, view.YMax});
    if (view.MeasurePass) {
      for (const double y : {-2.0, 3.0}) {
        view.ScanYMin = std::min(view.ScanYMin, y);
        view.ScanYMax = std::max(view.ScanYMax, y);
      }
    }
    return true;
  }
};
}  // namespace

TEST_F(TwoPass, AFixedScaleRunsOnceOnTheSettingsRange) {
  Settings().UseFixedScale = 1;
  Settings().Ymin = -5.0;
  Settings().Ymax = 7.0;
  EXPECT_TRUE(RunTwoPass(view, Settings(), [this](bool first) { return Run(first); }));
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].measuring, 0);
  EXPECT_TRUE(passes[0].first);
  EXPECT_EQ(passes[0].yMin, -5.0);
  EXPECT_EQ(passes[0].yMax, 7.0);
  // The scanned range was reset and nothing scanned it.
  EXPECT_EQ(view.ScanYMin, 1e200);
  EXPECT_EQ(view.ScanYMax, -1e200);
}

TEST_F(TwoPass, AutoscaleMeasuresThenDrawsOnTheScannedRange) {
  Settings().UseFixedScale = 0;
  // A stale range wider than the scan: if it were not reset, min(-100, -2) would stay -100 and the
  // drawing pass would not get -2 to 3.
  view.ScanYMin = -100.0;
  view.ScanYMax = 100.0;
  EXPECT_TRUE(RunTwoPass(view, Settings(), [this](bool first) { return Run(first); }));
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].measuring, 1);
  EXPECT_TRUE(passes[0].first);
  EXPECT_EQ(passes[1].measuring, 0);
  EXPECT_FALSE(passes[1].first);
  EXPECT_EQ(passes[1].yMin, -2.0);
  EXPECT_EQ(passes[1].yMax, 3.0);
  EXPECT_EQ(view.MeasurePass, 0);
}

TEST_F(TwoPass, AMeasuringPassThatDeclinesSkipsTheDrawing) {
  Settings().UseFixedScale = 0;
  int calls = 0;
  EXPECT_FALSE(RunTwoPass(view, Settings(), [&calls](bool) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(view.MeasurePass, 0);
}

TEST_F(TwoPass, ASinglePassLeavesTheYRange) {
  view.YMin = 4.0;
  view.YMax = 9.0;
  // Both leftovers must be cleared before the run: with the flag still 1, Run would scan 3 into
  // ScanYMax, and without the reset 50 would stay.
  view.MeasurePass = 1;
  view.ScanYMax = 50.0;
  RunSinglePass(view, [this] { Run(true); });
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].measuring, 0);
  EXPECT_EQ(passes[0].yMin, 4.0);
  EXPECT_EQ(passes[0].yMax, 9.0);
  EXPECT_EQ(view.ScanYMax, -1e200);
}

TEST_F(TwoPass, TheResultTextOfTheDrawingPassGoesToTheClipboard) {
  RunFrame& runFrame = frame;
  auto steadyState = [this, &runFrame] {
    runFrame.ResultText += view.MeasurePass ? "measured " : "drawn\r\n";
  };
  // With 0 the measuring pass appends its own text first, which must be dropped along with the
  // last run's; with 1 there is only the drawing pass.
  for (const int fixed : {0, 1}) {
    Settings().UseFixedScale = fixed;
    runFrame.ResultText = "last run\r\n";
    RunTwoPassCopyingResultText(view, runFrame, steadyState);
    EXPECT_EQ(runFrame.ResultText, "drawn\r\n") << fixed;
  }
  EXPECT_EQ(services->clipboardWrites, (std::vector<std::string>{"drawn\r\n", "drawn\r\n"}));

  // A run that writes nothing (a model not ready) leaves the clipboard alone.
  runFrame.ResultText = "last run\r\n";
  RunTwoPassCopyingResultText(view, runFrame, [] {});
  EXPECT_EQ(runFrame.ResultText, "");
  EXPECT_EQ(services->clipboardWrites.size(), 2u);
}
